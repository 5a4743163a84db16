// The pages of "oquilane-make --export html" in a real browser: Debian's
// Chromium, driven by puppeteer-core with real key presses, clicks and taps.
// It solves an acrostic and sees the hidden phrase, is refused a wrong letter
// in practice mode, takes a hint, reloads and finds the position kept,
// resets, plays from a web server as from the disk, watches every request
// (none may leave the page), opens a page of a hostile record and finds its
// bytes shown as characters with nothing run, measures the first paint and
// takes screenshots of the board on a desktop and on a phone (360 x 740).
// Each check prints "ok" or "not ok" with why; the last line is
// "N passed, M failed", and the exit status 1 when any failed.
//
//   node page_test.mjs --shots DIR --hostile HOSTILE.html PAGE.html...
//
// Run it from a folder whose node_modules holds puppeteer-core (see
// scripts/npm_deps.sh) and that holds the pages.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
let shots = null;
let hostile = null;
const pages = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--shots') shots = args[++i];
  else if (args[i] === '--hostile') hostile = args[++i];
  else pages.push(args[i]);
}
if (!pages.length || !hostile) {
  console.error('usage: node page_test.mjs --shots DIR --hostile HOSTILE.html PAGE.html...');
  process.exit(2);
}

let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok - ${name}`);
  } catch (error) {
    ++failed;
    console.log(`not ok - ${name}: ${error && error.stack ? error.stack : error}`);
  }
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}
function same(got, want, what) {
  if (JSON.stringify(got) !== JSON.stringify(want))
    throw new Error(`${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
}

// The acrostics a page plays, read from its data element as its script
// reads them.
function dataOf(file) {
  const html = fs.readFileSync(file, 'utf8');
  const open = '<script type="application/json" id="acrostics">';
  const start = html.indexOf(open) + open.length;
  return JSON.parse(html.slice(start, html.indexOf('</script>', start)));
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'oq-chromium-'));
const flags = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync'];
// Chromium's sandbox cannot start as root.
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, args: flags, userDataDir: profile,
});

// A tab that records what the page asks for, says and opens.
async function openTab(viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const seen = { requests: [], errors: [], dialogs: [] };
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') seen.errors.push(message.text());
  });
  page.on('pageerror', (error) => seen.errors.push(error.message));
  page.on('dialog', async (dialog) => {
    seen.dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  return { page, seen };
}

// Only the page itself (with any #hash) may be asked for.
function onlyItself(seen, url) {
  const others = seen.requests.filter((u) => u.split('#')[0] !== url.split('#')[0]);
  same(others, [], 'requests beyond the page');
  same(seen.errors, [], 'errors and warnings on the console');
}

async function cells(page) {
  return page.$$eval('table.board td', (tds) =>
    tds.map((td) => ({
      c: Number(td.dataset.column), r: Number(td.dataset.row), text: td.textContent,
      label: td.getAttribute('aria-label'), cursor: td.classList.contains('cursor'), held: td.dataset.held || '',
    })));
}

function at(all, c, r) {
  return all.find((x) => x.c === c && x.r === r);
}

async function textOf(page, selector) {
  return page.$eval(selector, (e) => e.textContent);
}

// Key presses from the cursor at (column, row) to (c, r): sideways first
// (nothing may be held then, or it goes home), then up or down the column
// the shorter way round its rows.
async function walk(page, game, from, to) {
  const order = [];
  for (let r = 1; r <= game.rows; ++r) order.push(r);
  for (let r = 1; r <= game.rows; ++r) order.push(4 + r);
  const dc = to.c - from.c;
  for (let i = 0; i < Math.abs(dc); ++i) await page.keyboard.press(dc > 0 ? 'ArrowRight' : 'ArrowLeft');
  const n = order.length;
  const down = (order.indexOf(to.r) - order.indexOf(from.r) + n) % n;
  const key = down <= n - down ? 'ArrowDown' : 'ArrowUp';
  for (let i = 0; i < Math.min(down, n - down); ++i) await page.keyboard.press(key);
  return { c: to.c, r: to.r };
}

// The moves that solve an acrostic: each letter square of a column from the
// first pool cell of the column that holds its character and is not yet
// used.
function solution(acrostic) {
  const rows = acrostic.grid.length;
  const moves = [];
  for (let c = 1; c <= acrostic.columns; ++c) {
    const used = new Set();
    for (let r = 1; r <= rows; ++r) {
      const ch = Array.from(acrostic.grid[r - 1])[c - 1];
      if (ch === ' ') continue;
      for (let k = 1; k <= rows; ++k) {
        if (!used.has(k) && Array.from(acrostic.pools[k - 1])[c - 1] === ch) {
          used.add(k);
          moves.push({ c, from: 4 + k, to: r, ch });
          break;
        }
      }
    }
  }
  return moves;
}

const cwd = process.cwd();
const fileUrl = (name) => `file://${path.join(cwd, name)}`;

// --- The sample file: solving, practice, hint, keeping, reset ---

const sample = pages.find((p) => p.startsWith('CLASSICS')) || pages[0];
const sampleData = dataOf(sample);
const first = sampleData.acrostics[0];

{
  const { page, seen } = await openTab();
  const url = fileUrl(sample);

  await check('the list names every acrostic by number and clue, and the keyboard opens one', async () => {
    await page.goto(url);
    const entries = await page.$$eval('.list button', (bs) => bs.map((b) => b.textContent));
    same(entries.length, sampleData.acrostics.length, 'entries');
    same(entries[0], `${first.number}${first.clue}`, 'first entry');
    const focused = await page.evaluate(() => document.activeElement.dataset.number);
    same(focused, String(first.number), 'the first entry has the focus');
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    expect(outline !== 'none', 'the focus is visible');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await page.waitForSelector('table.board');
    same(await textOf(page, '#clue'), first.clue, 'the clue over the board');
    onlyItself(seen, url);
  });

  await check('the board shows the grid with its blank squares, the pools and the completion text', async () => {
    const all = await cells(page);
    const rows = first.grid.length;
    same(all.length, 2 * rows * first.columns, 'cells');
    for (let r = 1; r <= rows; ++r)
      for (let c = 1; c <= first.columns; ++c) {
        const blank = Array.from(first.grid[r - 1])[c - 1] === ' ';
        same(at(all, c, r).label, `row ${r}, column ${c}, ${blank ? 'blank square' : 'empty'}`, `square ${c},${r}`);
        same(at(all, c, 4 + r).text, Array.from(first.pools[r - 1])[c - 1], `pool cell ${c},${r}`);
      }
    expect(at(all, 1, 5).cursor, 'the cursor starts on the first pool cell of column 1');
    const completion = await textOf(page, '.completion');
    expect(completion.startsWith('Complete the Acrostic by choosing letters from the columns'), completion);
    expect(completion.endsWith(first.sentence), completion);
    same(await page.evaluate(() => document.activeElement.dataset.row), '5', 'the cursor has the focus');
  });

  await check('the keys solve it, the pools empty as letters go up, and the page names the hidden phrase', async () => {
    const game = { rows: first.grid.length };
    let cursor = { c: 1, r: 5 };
    const moves = solution(first);
    for (const [i, move] of moves.entries()) {
      cursor = await walk(page, game, cursor, { c: move.c, r: move.from });
      await page.keyboard.press(i % 2 ? 'Enter' : 'Space');
      if (i === 0) {
        const all = await cells(page);
        same(at(all, move.c, move.from).text, ' ', 'the pool cell a letter was picked up from');
        same(at(all, move.c, move.from).held, move.ch, 'the letter carried');
      }
      cursor = await walk(page, game, cursor, { c: move.c, r: move.to });
      await page.keyboard.press('Space');
    }
    const all = await cells(page);
    for (const move of moves) same(at(all, move.c, move.to).text, move.ch, `square ${move.c},${move.to}`);
    const solved = await page.$eval('.solved', (e) => (e.hidden ? '' : e.textContent));
    expect(solved.includes('The quotation is complete!'), `solved: ${solved}`);
    if (first.phrase) expect(solved.includes(first.phrase), `the phrase in: ${solved}`);
    const leftOver = all.filter((x) => x.r > 4 && x.text !== ' ').map((x) => x.text).sort().join('');
    same(leftOver, Array.from(first.phrase).filter((ch) => ch !== ' ').sort().join(''), 'the letters left over');
    expect(all.filter((x) => x.label.endsWith(', left over')).length === leftOver.length, 'left over, said');
  });

  await check('a reload keeps the position, and the list says the acrostic is solved', async () => {
    const before = await cells(page);
    await page.reload();
    await page.waitForSelector('table.board');
    same((await cells(page)).map((x) => x.text), before.map((x) => x.text), 'the board after a reload');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.list button');
    const entry = await page.$eval(`.list button[data-number="${first.number}"]`, (b) => b.textContent);
    expect(entry.endsWith('solved'), entry);
  });

  const second = sampleData.acrostics[1];
  await check('practice mode (F5) refuses a wrong letter, which stays carried', async () => {
    await page.click(`.list button[data-number="${second.number}"]`);
    await page.waitForSelector('table.board');
    await page.keyboard.press('F5');
    same(await page.$eval('.keys .train', (b) => [b.getAttribute('aria-pressed'), b.textContent]), ['true', 'F5-Train on'], 'Train');
    // A letter of column c's pool that is not the answer of some empty
    // square of column c.
    const rows = second.grid.length;
    let wrong = null;
    for (let c = 1; c <= second.columns && !wrong; ++c)
      for (let k = 1; k <= rows && !wrong; ++k)
        for (let r = 1; r <= rows && !wrong; ++r) {
          const answer = Array.from(second.grid[r - 1])[c - 1];
          const pool = Array.from(second.pools[k - 1])[c - 1];
          if (answer !== ' ' && answer !== pool) wrong = { c, k, r, pool };
        }
    expect(wrong, 'a wrong letter to try');
    let cursor = await walk(page, { rows }, { c: 1, r: 5 }, { c: wrong.c, r: 4 + wrong.k });
    await page.keyboard.press('Space');
    cursor = await walk(page, { rows }, cursor, { c: wrong.c, r: wrong.r });
    await page.keyboard.press('Space');
    const all = await cells(page);
    same(at(all, wrong.c, wrong.r).text, ' ', 'the square');
    same(at(all, wrong.c, wrong.r).held, wrong.pool, 'the letter still carried');
    expect((await textOf(page, '.status')).startsWith('Practice mode'), 'the refusal is said');
    await page.keyboard.press('F5');
    same(await page.$eval('.keys .train', (b) => b.getAttribute('aria-pressed')), 'false', 'practice mode off');
  });

  let hinted = 0;
  await check('the hint (F6) fills the first empty square in reading order from its pool', async () => {
    const rows = second.grid.length;
    let target = null;
    for (let r = 1; r <= rows && !target; ++r)
      for (let c = 1; c <= second.columns && !target; ++c)
        if (Array.from(second.grid[r - 1])[c - 1] !== ' ') target = { c, r, ch: Array.from(second.grid[r - 1])[c - 1] };
    const poolLetters = (all) => all.filter((x) => x.c === target.c && x.r > 4 && x.text === target.ch).length;
    // The letter carried since the refusal goes home with a move sideways.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowLeft');
    const before = await cells(page);
    await page.keyboard.press('F6');
    const after = await cells(page);
    same(at(after, target.c, target.r).text, target.ch, 'the square filled');
    same(poolLetters(after), poolLetters(before) - 1, 'copies of the letter left in its pool');
    hinted = target.c;
  });

  await check('a click picks a letter up and another puts it down; a reload brings both back', async () => {
    const rows = second.grid.length;
    const move = solution(second).find((m) => m.to === rows && m.c !== hinted);
    await page.click(`td[data-column="${move.c}"][data-row="${move.from}"]`);
    await page.click(`td[data-column="${move.c}"][data-row="${move.to}"]`);
    const before = await cells(page);
    same(at(before, move.c, move.to).text, move.ch, 'the square clicked');
    await page.reload();
    await page.waitForSelector('table.board');
    same((await cells(page)).map((x) => x.text), before.map((x) => x.text), 'the board after a reload');
  });

  await check('reset (F2) clears the board and what the browser kept', async () => {
    await page.keyboard.press('F2');
    const all = await cells(page);
    expect(all.filter((x) => x.r <= 4 && x.text !== ' ' && x.text !== '').length === 0, 'an empty grid');
    same(await page.evaluate((key) => localStorage.getItem(key), second.key), null, 'the kept position');
    await page.reload();
    await page.waitForSelector('table.board');
    expect((await cells(page)).filter((x) => x.r <= 4 && x.text.trim()).length === 0, 'still empty after a reload');
  });

  await check('help (F1) opens and Esc closes it, back on the board', async () => {
    await page.keyboard.press('F1');
    expect(await page.$eval('dialog', (d) => d.open), 'the help is open');
    await page.keyboard.press('Escape');
    expect(!(await page.$eval('dialog', (d) => d.open)), 'the help is closed');
    same(await page.evaluate(() => document.activeElement.tagName), 'TD', 'the focus back on the board');
  });

  await check('the policy lets no other script run', async () => {
    const ran = await page.evaluate(() => {
      const s = document.createElement('script');
      s.textContent = 'window.injected = 1';
      document.body.append(s);
      return window.injected === 1;
    });
    expect(!ran, 'an injected inline script ran');
    seen.errors = seen.errors.filter((e) => !e.includes('Content Security Policy'));
    onlyItself(seen, url);
  });
  await page.close();
}

// --- Every page: loads by itself, quickly, and a move plays ---

const paints = {};
for (const file of pages) {
  await check(`${file} opens from the disk, asks for nothing else and paints quickly`, async () => {
    const url = fileUrl(file);
    const data = dataOf(file);
    const times = [];
    for (let i = 0; i < 3; ++i) {
      const { page, seen } = await openTab();
      await page.goto(url);
      await page.waitForSelector('.list button');
      // The paint is recorded a frame after it happens.
      const paint = await page.evaluate(() => new Promise((done) => {
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) if (e.name === 'first-contentful-paint') done(e.startTime);
        }).observe({ type: 'paint', buffered: true });
        setTimeout(() => done(Infinity), 3000);
      }));
      times.push(paint);
      same(await page.$$eval('.list button', (b) => b.length), data.acrostics.length, 'entries');
      onlyItself(seen, url);
      await page.close();
    }
    const best = Math.min(...times);
    paints[file] = { bytes: fs.statSync(file).size, firstPaint: times.map((t) => Math.round(t)) };
    expect(best < 200, `first contentful paint ${times.map((t) => t.toFixed(0)).join(', ')} ms, the best over 200`);
  });
}

await check('a page plays from a web server as from the disk, asking for nothing else', async () => {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1);
    if (!pages.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(fs.readFileSync(name));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  try {
    const url = `http://127.0.0.1:${server.address().port}/${sample}#${first.number}`;
    const { page, seen } = await openTab();
    await page.goto(url);
    await page.waitForSelector('table.board');
    await page.keyboard.press('Space');
    same((await cells(page)).find((x) => x.cursor).r, 5, 'the cursor');
    expect((await cells(page)).find((x) => x.cursor).held, 'a letter carried');
    await new Promise((done) => setTimeout(done, 300));  // a late icon request would show here
    onlyItself(seen, url);
    await page.close();
  } finally {
    server.close();
  }
});

// --- A hostile record: its bytes are characters, and nothing runs ---

await check('a hostile record shows its bytes as text and runs nothing', async () => {
  const data = dataOf(hostile);
  const { page, seen } = await openTab();
  const url = fileUrl(hostile);
  await page.goto(`${url}#1`);
  await page.waitForSelector('table.board');
  same(await textOf(page, '.title-frame'), `This ACROSTIC was created by ${data.author}`, 'the author');
  same(await textOf(page, '#clue'), data.acrostics[0].clue, 'the clue');
  same(await page.$eval('.completion p:last-child', (p) => p.textContent), data.acrostics[0].sentence, 'the sentence');
  expect(data.author.includes('<b>B</b>') && data.acrostics[0].clue.includes('</script>'), 'the texts hold markup');
  same(await page.$$eval('b, img', (found) => found.length), 0, 'elements made from the texts');
  same(seen.dialogs, [], 'dialogs opened');
  await page.keyboard.press('F6');
  await page.keyboard.press('Space');
  onlyItself(seen, url);
  await page.close();
});

// --- Screenshots, and the phone ---

if (shots) {
  fs.mkdirSync(shots, { recursive: true });
  // The widest board of all the pages.
  let widest = null;
  for (const file of pages)
    for (const a of dataOf(file).acrostics) if (!widest || a.columns > widest.a.columns) widest = { file, a };

  await check('screenshots of the board on a desktop and on a phone', async () => {
    for (const [name, viewport] of [['desktop', { width: 1280, height: 800 }],
      ['phone', { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }]]) {
      const { page } = await openTab(viewport);
      await page.goto(`${fileUrl(widest.file)}#${widest.a.number}`);
      await page.waitForSelector('table.board');
      // From the start, whatever the last tab kept: a few letters placed,
      // one carried.
      await page.keyboard.press('F2');
      const moves = solution(widest.a);
      for (const move of moves.slice(0, 6)) {
        await page.click(`td[data-column="${move.c}"][data-row="${move.from}"]`);
        await page.click(`td[data-column="${move.c}"][data-row="${move.to}"]`);
      }
      const carry = moves[6];
      await page.click(`td[data-column="${carry.c}"][data-row="${carry.from}"]`);
      await page.screenshot({ path: path.join(shots, `board-${name}.png`) });
      if (name === 'phone') {
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        expect(width <= 360, `the page is ${width} pixels wide on a phone`);
        const cell = await page.$eval('table.board td', (td) => td.getBoundingClientRect().width);
        expect(cell >= 20, `cells ${cell} pixels wide`);
        await page.keyboard.press('Escape');
        await page.waitForSelector('.list button');
        await page.screenshot({ path: path.join(shots, 'list-phone.png') });
        // A tap plays as a click does.
        await page.tap(`.list button[data-number="${widest.a.number}"]`);
        await page.waitForSelector('table.board');
        const move = moves[7];
        await page.tap(`td[data-column="${move.c}"][data-row="${move.from}"]`);
        await page.tap(`td[data-column="${move.c}"][data-row="${move.to}"]`);
        same(at(await cells(page), move.c, move.to).text, move.ch, 'a square filled by taps');
      }
      await page.close();
    }
  });
}

await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
for (const [file, figures] of Object.entries(paints))
  console.log(`# ${file}: ${figures.bytes} bytes, first contentful paint ${figures.firstPaint.join(', ')} ms`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
