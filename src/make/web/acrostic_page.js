// The acrostic page: the list of a puzzle file's acrostics and the board of
// the one chosen, played by keys, clicks and taps with the rules of
// acrostic_rules.js, which the page's script holds before this. Every text
// of the puzzle file arrives in the JSON data element and goes into the page
// as text (textContent), never as markup. Each acrostic's position is kept
// in the browser's localStorage under its key, after every move.
(() => {
  const data = JSON.parse(document.getElementById("acrostics").textContent);
  const byNumber = new Map(data.acrostics.map((a) => [a.number, a]));
  const root = document.getElementById("page");

  const NAMES = {
    " ": "space", "'": "apostrophe", "-": "hyphen", ".": "full stop", "!": "exclamation mark",
    "?": "question mark", "\u0000": "space",
  };

  // Builds an element: el("p", {class: "x"}, "text", child...).
  function el(tag, attributes, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, value);
    for (const child of children) node.append(child);
    return node;
  }

  // A cell's character as the screen shows it (byte 0 shows as a space).
  function glyph(ch) {
    return ch === "\u0000" ? " " : ch;
  }

  function spoken(ch) {
    return NAMES[ch] || ch;
  }

  // localStorage can be missing or refused (a private window, a browser that
  // keeps nothing for pages opened from the disk): the page still plays.
  const store = {
    get(key) {
      try {
        return window.localStorage.getItem(key);
      } catch {
        return null;
      }
    },
    set(key, value) {
      try {
        window.localStorage.setItem(key, value);
        return true;
      } catch {
        return false;
      }
    },
    remove(key) {
      try {
        window.localStorage.removeItem(key);
      } catch {
        // Nothing was kept, then.
      }
    },
  };

  function gameOf(acrostic) {
    const game = AcrosticRules.newGame(acrostic.columns, acrostic.grid, acrostic.pools);
    AcrosticRules.restore(game, store.get(acrostic.key));
    return game;
  }

  // The practice mode's refusal, as the game's beep: 220 Hz for 200 ms.
  let audio = null;
  function beep() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.type = "square";
      tone.frequency.value = 220;
      volume.gain.value = 0.05;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.2);
    } catch {
      // No sound here: the message says it.
    }
  }

  document.title = `${data.title}: acrostics by ${data.author}`;

  const titleFrame = el("h1", { class: "title-frame" }, `This ACROSTIC was created by ${data.author}`);

  // --- The list ---

  const listView = el("section", { "aria-labelledby": "list-heading" });
  const entries = el("ol", { class: "list", "aria-labelledby": "list-title" });
  const count = data.acrostics.length;
  listView.append(
    el("h2", { class: "on-blue heading", id: "list-heading" }, "Choose an Acrostic"),
    el("p", { class: "on-blue" }, `${data.title} holds ${count} ${count === 1 ? "acrostic" : "acrostics"} by ${data.author}.`),
    el("div", { class: "list-box" }, el("h3", { class: "list-title", id: "list-title" }, "Oquilane"), entries),
    el("p", { class: "help-line" }, "Use the arrow keys, Home, End, PgUp or PgDn to move, and Enter or a click to choose."),
  );

  function progressOf(acrostic) {
    const game = gameOf(acrostic);
    if (AcrosticRules.solved(game)) return "solved";
    return /[1-9]/.test(AcrosticRules.position(game)) ? "begun" : "";
  }

  function fillList() {
    entries.replaceChildren();
    for (const acrostic of data.acrostics) {
      const progress = progressOf(acrostic);
      const button = el(
        "button",
        { type: "button", "data-number": String(acrostic.number) },
        el("span", { class: "number" }, String(acrostic.number)),
        el("span", { class: "clue" }, acrostic.clue),
      );
      if (progress) button.append(el("span", { class: "progress" }, progress));
      button.addEventListener("click", () => {
        location.hash = String(acrostic.number);
      });
      entries.append(el("li", {}, button));
    }
  }

  function listKey(event) {
    const buttons = Array.from(entries.querySelectorAll("button"));
    let at = buttons.indexOf(document.activeElement);
    const steps = { ArrowDown: 1, ArrowUp: -1, PageDown: 11, PageUp: -11 };
    if (event.key in steps) at = at < 0 ? 0 : at + steps[event.key];
    else if (event.key === "Home") at = 0;
    else if (event.key === "End") at = buttons.length - 1;
    else return;
    event.preventDefault();
    buttons[Math.max(0, Math.min(buttons.length - 1, at))].focus();
  }

  // --- The board ---

  const boardView = el("section", { "aria-labelledby": "clue" });
  const where = el("p", { class: "on-blue" });
  const clue = el("h2", { class: "on-blue heading", id: "clue" });
  const board = el("table", { class: "board", role: "grid", "aria-labelledby": "clue", "aria-describedby": "how" });
  const sentence = el("p");
  const status = el("p", { class: "status", role: "status", "aria-live": "polite" });
  const solvedBox = el("p", { class: "solved", hidden: "" });
  const how = el(
    "p",
    { class: "note", id: "how" },
    "Arrow keys move, Space or Enter picks a letter up and puts it down; F1 or H for help.",
  );
  const keep = el("p", { class: "note" });
  const trainWord = el("span", { class: "word" }, "Train");
  const trainState = el("span", {}, " off");
  const keyButtons = {
    help: el("button", { type: "button", "aria-keyshortcuts": "F1 H" }, "F1-Help"),
    reset: el("button", { type: "button", "aria-keyshortcuts": "F2 R" }, "F2-Reset"),
    train: el("button", { type: "button", class: "train", "aria-pressed": "false", "aria-keyshortcuts": "F5 T" }, "F5-", trainWord, trainState),
    cheat: el("button", { type: "button", "aria-keyshortcuts": "F6 C" }, "F6-Cheat"),
    list: el("button", { type: "button", "aria-keyshortcuts": "Escape" }, "Esc-List"),
  };
  boardView.append(
    where,
    clue,
    el("div", { class: "board-scroll" }, board),
    el(
      "div",
      { class: "completion" },
      el(
        "p",
        {},
        el("span", { class: "line" }, "Complete the Acrostic by choosing letters from the columns"),
        " ",
        el("span", { class: "line" }, "directly underneath. The letters which are left over will"),
      ),
      sentence,
    ),
    solvedBox,
    status,
    el("nav", { class: "keys", "aria-label": "Keys" }, ...Object.values(keyButtons)),
    how,
    keep,
  );

  const help = el(
    "dialog",
    { "aria-labelledby": "help-title" },
    el("h2", { id: "help-title" }, "Help"),
    el(
      "ul",
      {},
      el("li", {}, "Use the arrow keys, or click or tap, to move the highlight."),
      el("li", {}, "Space, Enter, a click or a tap picks up a letter and puts it down in a square above its pool."),
      el("li", {}, "A letter on a square goes back to its pool the same way."),
      el("li", {}, "F2 or R clears the acrostic to let you start again."),
      el("li", {}, "F5 or T is practice mode, which refuses a wrong letter. It can be toggled on and off."),
      el("li", {}, "F6 or C fills in one letter for you."),
      el("li", {}, "Esc goes back to the list. This browser keeps your position for next time."),
    ),
    el("form", { method: "dialog" }, el("button", {}, "Close")),
  );

  let acrostic = null;
  let game = null;
  let cells = [];  // cells[c][r]: the board's td of each cell in use

  function buildBoard() {
    board.replaceChildren();
    // The cells' size follows the number of columns (acrostic_page.css).
    document.documentElement.style.setProperty("--columns", String(game.columns));
    cells = [null];
    for (let c = 1; c <= game.columns; ++c) cells.push([]);
    const body = el("tbody");
    const rows = [];
    for (let r = 1; r <= game.rows; ++r) rows.push(r);
    for (let r = 1; r <= game.rows; ++r) rows.push(4 + r);
    for (const r of rows) {
      const tr = el("tr", r === AcrosticRules.FIRST_POOL_ROW ? { class: "first-pool" } : {});
      for (let c = 1; c <= game.columns; ++c) {
        const td = el("td", { role: "gridcell", tabindex: "-1", "data-column": String(c), "data-row": String(r) });
        cells[c][r] = td;
        tr.append(td);
      }
      body.append(tr);
    }
    board.append(body);
  }

  function describe(c, r) {
    const cell = AcrosticRules.cell(game, c, r);
    if (r <= 4) {
      const what = cell.shown === AcrosticRules.BLANK ? "blank square" : cell.shown === AcrosticRules.EMPTY ? "empty" : spoken(cell.shown);
      return `row ${r}, column ${c}, ${what}`;
    }
    const what = cell.shown === AcrosticRules.EMPTY ? "empty" : spoken(cell.shown);
    return `pool row ${r - 4}, column ${c}, ${what}${leftOver(c, r) ? ", left over" : ""}`;
  }

  function leftOver(c, r) {
    return r > 4 && solved && AcrosticRules.cell(game, c, r).shown !== AcrosticRules.EMPTY;
  }

  let solved = false;

  function render() {
    solved = AcrosticRules.solved(game);
    for (let c = 1; c <= game.columns; ++c)
      for (const td of cells[c]) {
        if (!td) continue;
        const r = Number(td.dataset.row);
        const cell = AcrosticRules.cell(game, c, r);
        const here = c === game.column && r === game.row;
        const blank = cell.shown === AcrosticRules.BLANK;
        td.textContent = blank ? "" : glyph(cell.shown);
        td.className = [blank && "blank", here && "cursor", here && AcrosticRules.holding(game) && "carrying", leftOver(c, r) && "left-over"]
          .filter(Boolean)
          .join(" ");
        if (here && AcrosticRules.holding(game)) td.dataset.held = glyph(game.held);
        else delete td.dataset.held;
        td.setAttribute("aria-label", describe(c, r));
        td.setAttribute("aria-selected", here ? "true" : "false");
        td.tabIndex = here ? 0 : -1;
      }
    keyButtons.train.setAttribute("aria-pressed", game.practice ? "true" : "false");
    trainState.textContent = game.practice ? " on" : " off";
    solvedBox.hidden = !solved;
    if (solved) {
      solvedBox.replaceChildren(
        "The quotation is complete!",
        ...(acrostic.phrase ? [" The letters left over spell the hidden phrase: ", el("strong", {}, acrostic.phrase)] : []),
      );
    }
  }

  function cursorCell() {
    return cells[game.column][game.row];
  }

  function focusCursor() {
    const td = cursorCell();
    td.focus({ preventScroll: true });
    td.scrollIntoView({ block: "nearest", inline: "nearest" });
  }

  function save() {
    if (store.set(acrostic.key, AcrosticRules.position(game))) return;
    keep.textContent = "This browser keeps nothing for this page: the position will not be here next time.";
  }

  function say(text) {
    status.textContent = text;
  }

  // What a step did, in words for the status line (and a screen reader).
  function tell(before, refused) {
    const held = AcrosticRules.holding(game) ? game.held : "";
    const square = AcrosticRules.cell(game, game.column, game.row);
    const wasSolved = before.solved;
    if (refused) {
      const td = cursorCell();
      td.classList.remove("refused");
      void td.offsetWidth;  // so that the shake starts again
      td.classList.add("refused");
      beep();
      say(before.held && square.shown !== before.held
        ? `Practice mode: ${spoken(before.held)} does not go there.`
        : "Practice mode: that letter is right and stays.");
      return;
    }
    if (solved && !wasSolved) {
      say(acrostic.phrase ? `The quotation is complete! The letters left over spell ${acrostic.phrase}.` : "The quotation is complete!");
    } else if (held && held !== before.held) {
      say(`Carrying ${spoken(held)}: put it in a square of column ${game.column}.`);
    } else if (!held && before.held && square.shown === before.held && game.row <= 4) {
      say(`${spoken(before.held)} put in row ${game.row}, column ${game.column}.`);
    } else if (before.square !== square.shown && game.row <= 4 && square.shown === AcrosticRules.EMPTY) {
      say(`${spoken(before.square)} went back to its pool.`);
    } else if (!held && before.held) {
      say(`${spoken(before.held)} went back to its pool.`);
    }
  }

  function snapshot() {
    return {
      held: AcrosticRules.holding(game) ? game.held : "",
      square: AcrosticRules.cell(game, game.column, game.row).shown,
      solved,
      position: AcrosticRules.position(game),
    };
  }

  // Runs one step of play, then draws, keeps and tells what it did.
  function step(action) {
    const before = snapshot();
    const refused = action();
    render();
    if (AcrosticRules.position(game) !== before.position) save();
    tell(before, refused);
    focusCursor();
  }

  function hint() {
    const before = snapshot();
    const column = AcrosticRules.hint(game);
    render();
    if (column === 0) {
      say("No square can be filled in from its pool now.");
    } else {
      save();
      if (solved && !before.solved) tell(before, false);
      else say(`Filled in one letter in column ${column}.`);
    }
    focusCursor();
  }

  function reset() {
    AcrosticRules.reset(game);
    store.remove(acrostic.key);
    render();
    say("The acrostic is cleared: start again.");
    focusCursor();
  }

  function togglePractice() {
    game.practice = !game.practice;
    render();
    say(game.practice ? "Practice mode is on: a wrong letter is refused." : "Practice mode is off.");
    focusCursor();
  }

  function openHelp() {
    if (!help.open) help.showModal();
  }

  help.addEventListener("close", () => {
    if (game && !boardView.hidden) focusCursor();
  });

  keyButtons.help.addEventListener("click", openHelp);
  keyButtons.reset.addEventListener("click", reset);
  keyButtons.train.addEventListener("click", togglePractice);
  keyButtons.cheat.addEventListener("click", hint);
  keyButtons.list.addEventListener("click", () => showList());

  board.addEventListener("click", (event) => {
    const td = event.target.closest("td");
    if (!td || !board.contains(td)) return;
    step(() => AcrosticRules.click(game, Number(td.dataset.column), Number(td.dataset.row)));
  });

  // Function keys where the browser lets a page have them, and a letter for
  // each where it does not (or where a keyboard has none).
  const commands = {
    F1: openHelp, h: openHelp, "?": openHelp,
    F2: reset, r: reset,
    F5: togglePractice, t: togglePractice,
    F6: hint, c: hint,
    Escape: () => showList(), F10: () => showList(),
  };
  const moves = { ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right" };

  function boardKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const onButton = document.activeElement && document.activeElement.tagName === "BUTTON";
    if (moves[key]) {
      event.preventDefault();
      step(() => {
        AcrosticRules.move(game, moves[key]);
        return false;
      });
    } else if ((key === " " || key === "Enter") && !onButton) {
      event.preventDefault();
      step(() => AcrosticRules.pickOrPut(game));
    } else if (commands[key]) {
      event.preventDefault();
      commands[key]();
    }
  }

  document.addEventListener("keydown", (event) => {
    if (help.open) return;
    if (!boardView.hidden) boardKey(event);
    else listKey(event);
  });

  // --- Which view: the hash names the acrostic being played ---

  function showBoard(number) {
    acrostic = byNumber.get(number);
    game = gameOf(acrostic);
    buildBoard();
    where.textContent = `Acrostic ${acrostic.number} of ${data.title}`;
    clue.textContent = acrostic.clue;
    sentence.textContent = acrostic.sentence;
    status.textContent = "";
    keep.textContent = "";
    listView.hidden = true;
    boardView.hidden = false;
    render();
    focusCursor();
  }

  function showList() {
    const from = acrostic ? acrostic.number : data.acrostics[0].number;
    if (location.hash) {
      // Back to the page's own address, without a "#" left on it where the
      // browser allows it.
      try {
        history.pushState(null, "", location.pathname + location.search);
      } catch {
        location.hash = "";
      }
    }
    acrostic = null;
    game = null;
    boardView.hidden = true;
    listView.hidden = false;
    fillList();
    const button = entries.querySelector(`button[data-number="${from}"]`) || entries.querySelector("button");
    if (button) button.focus();
  }

  // A change of the hash may come as both a popstate and a hashchange.
  function route() {
    const number = Number(location.hash.slice(1));
    if (byNumber.has(number)) {
      if (!acrostic || acrostic.number !== number) showBoard(number);
    } else if (acrostic) {
      showList();
    }
  }

  boardView.hidden = true;
  root.append(titleFrame, listView, boardView, help);
  window.addEventListener("hashchange", route);
  window.addEventListener("popstate", route);
  if (byNumber.has(Number(location.hash.slice(1)))) route();
  else showList();
})();
