// The rules of play of an acrostic page, as the game's board has them: the
// cursor's moves, picking a letter up from a pool, carrying it in its column,
// putting it down, taking it back and swapping, practice mode's refusals, the
// hint and the reset. Nothing here touches the page; acrostic_page.js draws
// what these leave and node runs the same cases over them as over the game's
// own rules (tests/support/letter_moves_cases.json).
//
// A game holds its cells as the game's record does: cells[c][r] for column c
// from 1, grid rows 1 to rows and pool rows 5 to 4 + rows. Each cell has the
// character it must hold (answer), the one it shows, and for a grid square
// the pool row its letter came from (origin, 0 when none).
"use strict";

const AcrosticRules = (() => {
  const BLANK = "\u2588";  // what a blank square shows: the solid block
  const EMPTY = " ";
  const FIRST_POOL_ROW = 5;

  function isGridSquare(game, column, row) {
    return column >= 1 && column <= game.columns && row >= 1 && row <= game.rows;
  }

  function isPoolCell(game, column, row) {
    return column >= 1 && column <= game.columns && row >= FIRST_POOL_ROW && row <= 4 + game.rows;
  }

  function cell(game, column, row) {
    return game.cells[column][row];
  }

  function holding(game) {
    return game.held !== EMPTY;
  }

  function showsLetter(square) {
    return square.shown !== EMPTY && square.shown !== BLANK;
  }

  // grid and pools: the rows of the grid's and of the pools' characters, each
  // as many characters as there are columns; a space in the grid is a blank
  // square.
  function newGame(columns, grid, pools) {
    const rows = grid.length;
    const gridRows = grid.map((line) => Array.from(line));
    const poolRows = pools.map((line) => Array.from(line));
    const cells = [null];
    for (let c = 1; c <= columns; ++c) {
      const column = [null];
      for (let r = 1; r <= rows; ++r) {
        column[r] = { answer: gridRows[r - 1][c - 1], shown: EMPTY, origin: 0 };
        column[4 + r] = { answer: poolRows[r - 1][c - 1], shown: EMPTY, origin: 0 };
      }
      cells.push(column);
    }
    const game = { columns, rows, cells, column: 1, row: FIRST_POOL_ROW, held: EMPTY, heldOrigin: 0, practice: false };
    restoreStartPosition(game);
    return game;
  }

  function restoreStartPosition(game) {
    for (let c = 1; c <= game.columns; ++c)
      for (let r = 1; r <= game.rows; ++r) {
        const square = cell(game, c, r);
        square.shown = square.answer === " " ? BLANK : EMPTY;
        square.origin = 0;
        const pool = cell(game, c, 4 + r);
        pool.shown = pool.answer;
      }
  }

  // The held letter back into its own pool cell.
  function returnHeldLetter(game) {
    if (!holding(game)) return false;
    cell(game, game.column, game.heldOrigin).shown = game.held;
    game.held = EMPTY;
    game.heldOrigin = 0;
    return true;
  }

  // A square whose origin names no pool cell keeps its letter: it would have
  // nowhere to go.
  function takeBack(game, column, square) {
    if (!isPoolCell(game, column, square.origin)) return false;
    cell(game, column, square.origin).shown = square.shown;
    square.shown = EMPTY;
    square.origin = 0;
    return true;
  }

  function putDown(game, square) {
    square.shown = game.held;
    square.origin = game.heldOrigin;
    game.held = EMPTY;
    game.heldOrigin = 0;
  }

  function poolCellAction(game) {
    if (!isPoolCell(game, game.column, game.row)) return;
    const pool = cell(game, game.column, game.row);
    if (pool.shown === EMPTY) return;
    returnHeldLetter(game);
    game.held = pool.shown;
    game.heldOrigin = game.row;
    pool.shown = EMPTY;
  }

  // False when practice mode refuses the move, which then changes nothing.
  function gridCellAction(game) {
    if (!isGridSquare(game, game.column, game.row)) return true;
    const square = cell(game, game.column, game.row);
    const wrong = game.practice && game.held !== square.answer;
    if (square.shown === EMPTY) {
      if (!holding(game)) return true;
      if (wrong) return false;
      putDown(game, square);
      return true;
    }
    if (!showsLetter(square)) return true;
    if (!holding(game)) {
      if (game.practice && square.shown === square.answer) return false;
      takeBack(game, game.column, square);
      return true;
    }
    // A swap may replace even a right letter: practice mode judges only the
    // letter that goes in.
    if (wrong) return false;
    if (takeBack(game, game.column, square)) putDown(game, square);
    return true;
  }

  // Space, Enter or a click on the cursor's cell. Answers whether practice
  // mode refused it (the game beeps then).
  function pickOrPut(game) {
    if (game.row <= 4) return !gridCellAction(game);
    poolCellAction(game);
    return false;
  }

  // Down, up, left and right as the board moves its cursor: rows wrap from
  // the last pool row to grid row 1 and back, and a three-row acrostic has no
  // row 4 to stop on. A letter is carried up and down its column, never
  // across: a move sideways sends it home first.
  function move(game, direction) {
    if (direction === "up" || direction === "down") {
      const step = direction === "down" ? 1 : -1;
      const last = 4 + game.rows;
      let row = game.row + step;
      if (row > last) row = 1;
      if (row < 1) row = last;
      if (game.rows === 3 && row === 4) row = step > 0 ? 5 : 3;
      game.row = row;
    } else if (direction === "left" || direction === "right") {
      const last = Math.max(1, game.columns);
      let column = game.column + (direction === "right" ? 1 : -1);
      if (column < 1) column = last;
      if (column > last) column = 1;
      returnHeldLetter(game);
      game.column = column;
    }
  }

  // A click or tap on cell (column, row): the cursor goes there, then it
  // picks up or puts down as Space does; a grid square of another column than
  // the held letter's is refused as a move sideways is, the letter going home
  // and the square left alone. Answers whether practice mode refused it.
  function click(game, column, row) {
    if (!isGridSquare(game, column, row) && !isPoolCell(game, column, row)) return false;
    const otherColumn = column !== game.column;
    const refused = otherColumn && holding(game) && row <= 4;
    if (otherColumn) returnHeldLetter(game);
    game.column = column;
    game.row = row;
    return refused ? false : pickOrPut(game);
  }

  function findInPool(game, column, ch) {
    if (ch === EMPTY) return 0;
    for (let row = FIRST_POOL_ROW; row <= 4 + game.rows; ++row) if (cell(game, column, row).shown === ch) return row;
    return 0;
  }

  // The first empty square in reading order whose character is still in its
  // column's pool gets it, from the uppermost pool cell that shows it.
  // Answers the column changed, or 0 when no square can be filled.
  function hint(game) {
    for (let row = 1; row <= game.rows; ++row)
      for (let column = 1; column <= game.columns; ++column) {
        const square = cell(game, column, row);
        if (square.shown !== EMPTY) continue;
        const poolRow = findInPool(game, column, square.answer);
        if (poolRow === 0) continue;
        square.shown = square.answer;
        square.origin = poolRow;
        cell(game, column, poolRow).shown = EMPTY;
        return column;
      }
    return 0;
  }

  function reset(game) {
    returnHeldLetter(game);
    restoreStartPosition(game);
    game.practice = false;
    game.column = 1;
    game.row = FIRST_POOL_ROW;
  }

  function solved(game) {
    for (let c = 1; c <= game.columns; ++c)
      for (let r = 1; r <= game.rows; ++r) {
        const square = cell(game, c, r);
        if (square.answer !== " " && square.shown !== square.answer) return false;
      }
    return true;
  }

  // The letters still in the pools, column by column from the top: in the
  // order the hidden phrase's letters were put into them.
  function leftOver(game) {
    let letters = "";
    for (let c = 1; c <= game.columns; ++c)
      for (let r = FIRST_POOL_ROW; r <= 4 + game.rows; ++r) if (cell(game, c, r).shown !== EMPTY) letters += cell(game, c, r).shown;
    return letters;
  }

  // The position as a string to keep: for each grid square in reading order
  // the pool row its letter came from, 0 for none. A held letter is in no
  // square, so it comes back in its pool cell, as the game's save puts it.
  function position(game) {
    let digits = "";
    for (let r = 1; r <= game.rows; ++r)
      for (let c = 1; c <= game.columns; ++c) {
        const square = cell(game, c, r);
        digits += showsLetter(square) ? String(square.origin) : "0";
      }
    return digits;
  }

  // The position `digits` kept earlier, when it fits this game: every letter
  // from a pool cell of its own column that still holds it. Anything else
  // leaves the start position and answers false.
  function restore(game, digits) {
    reset(game);
    if (typeof digits !== "string" || digits.length !== game.rows * game.columns || /[^05-8]/.test(digits)) return false;
    let i = 0;
    for (let r = 1; r <= game.rows; ++r)
      for (let c = 1; c <= game.columns; ++c) {
        const from = Number(digits[i++]);
        if (from === 0) continue;
        const square = cell(game, c, r);
        const pool = isPoolCell(game, c, from) ? cell(game, c, from) : null;
        if (!pool || square.shown !== EMPTY || pool.shown === EMPTY) {
          reset(game);
          return false;
        }
        square.shown = pool.shown;
        square.origin = from;
        pool.shown = EMPTY;
      }
    return true;
  }

  return {
    BLANK, EMPTY, FIRST_POOL_ROW, newGame, isGridSquare, isPoolCell, cell, holding, move, pickOrPut, click, hint,
    reset, solved, leftOver, position, restore,
  };
})();

if (typeof module === "object" && module.exports) module.exports = AcrosticRules;
