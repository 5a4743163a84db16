// Reads JPZ files with parsers that are not ours and compares what they see
// with what the test expects of each file. The expectations come as a JSON
// list (see make_export_test.cpp); every difference is printed, one a line,
// and the exit status is 1 when there was any.
//
//   node check_jpz.mjs EXPECTED.json
//
// The packages are found from the script's own folder, as node finds them
// for a module: run it from a folder whose node_modules holds them.
//
// @xwordly/xword-parser gives the puzzle as solvers take it (title, author,
// the grid's blocks and solutions). It keeps no cell types, solve states,
// words or completion message, so those are read from the XML itself with
// the XML parser it is built on, which also checks that the file is
// well-formed.
import fs from 'node:fs';
import path from 'node:path';
import { parse } from '@xwordly/xword-parser';
import { XMLParser, XMLValidator } from 'fast-xml-parser';

const problems = [];

function asList(value) {
  if (value === undefined) return [];
  return Array.isArray(value) ? value : [value];
}

function same(file, what, got, want) {
  if (got !== want) problems.push(`${file}: ${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
}

// The XML parser trims text and attribute values (U+00A0 included) unless
// told not to, so what the solver's view holds is compared trimmed.
function trimmed(value) {
  return typeof value === 'string' ? value.trim() : '';
}

// Solves the quotation as a player does, from the file alone: each letter
// square of a column takes its letter out of the pool above that column.
// Whatever is left over must be the hidden phrase's letters, no more, no
// fewer and nothing else.
function leftOver(file, expected, rawCells) {
  const left = [];
  for (let x = 1; x <= expected.width; ++x) {
    const pool = [];
    for (let y = 1; y <= expected.rows; ++y) {
      const cell = rawCells.get(`${x},${y}`) || {};
      if (cell['@_type'] === 'clue') pool.push(cell['@_solution']);
    }
    for (let y = expected.rows + 1; y <= 2 * expected.rows; ++y) {
      const cell = rawCells.get(`${x},${y}`) || {};
      if (cell['@_type'] !== undefined) continue;
      const at = pool.indexOf(cell['@_solution']);
      if (at < 0) problems.push(`${file}: column ${x}: ${JSON.stringify(cell['@_solution'])} is not in its pool`);
      else pool.splice(at, 1);
    }
    left.push(...pool);
  }
  same(file, 'letters left over', [...left].sort().join(''), [...expected.leftOver].sort().join(''));
}

function check(expected) {
  const file = path.basename(expected.file);
  const bytes = fs.readFileSync(expected.file);
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (e) {
    problems.push(`${file}: not UTF-8`);
    return;
  }
  const valid = XMLValidator.validate(text);
  if (valid !== true) {
    problems.push(`${file}: not well-formed XML: ${JSON.stringify(valid.err)}`);
    return;
  }
  for (const secret of expected.absent || [])
    if (text.includes(secret)) problems.push(`${file}: holds ${JSON.stringify(secret)}`);

  // The solver's view.
  let puzzle;
  try {
    puzzle = parse(text, { filename: file });
  } catch (e) {
    problems.push(`${file}: the parser refuses it: ${e.message}`);
    return;
  }
  same(file, 'title', puzzle.title, trimmed(expected.title) || undefined);
  same(file, 'author', puzzle.author, trimmed(expected.creator) || undefined);
  same(file, 'width', puzzle.grid.width, expected.width);
  same(file, 'height', puzzle.grid.height, expected.height);
  const description = (puzzle.additionalProperties || {}).description || '';
  if (!/drop quote/i.test(description)) problems.push(`${file}: the description does not say how to solve it`);
  // The quotation is clued by the clue above the grid, the hidden phrase by
  // the completion sentence.
  const clues = [...puzzle.clues.across, ...puzzle.clues.down];
  same(file, 'number of clues', clues.length, expected.words.length);
  clues.forEach((clue, i) => {
    const want = expected.words[i];
    if (!want) return;
    same(file, `clue ${i + 1} number`, clue.number, i + 1);
    if (want.phrase ? !clue.text.endsWith(trimmed(want.clue)) : clue.text !== trimmed(want.clue))
      problems.push(`${file}: clue ${i + 1} ${JSON.stringify(clue.text)} is not ${JSON.stringify(want.clue)}`);
  });

  // The XML as it is, values untrimmed.
  const raw = new XMLParser({ ignoreAttributes: false, attributeNamePrefix: '@_', trimValues: false,
                              parseTagValue: false }).parse(text);
  const applet = raw['crossword-compiler-applet'] || {};
  const crossword = (applet['rectangular-puzzle'] || {}).crossword || {};
  const rawCells = new Map();
  for (const cell of asList((crossword.grid || {}).cell)) rawCells.set(`${cell['@_x']},${cell['@_y']}`, cell);
  same(file, 'number of cells', rawCells.size, expected.cells.length);

  for (const want of expected.cells) {
    const at = `cell ${want.x},${want.y}`;
    const seen = (puzzle.grid.cells[want.y - 1] || [])[want.x - 1] || {};
    const cell = rawCells.get(`${want.x},${want.y}`) || {};
    if (want.kind === 'block') {
      same(file, `${at} is black`, seen.isBlack, true);
      same(file, `${at} type`, cell['@_type'], 'block');
      continue;
    }
    if (want.kind === 'void') {
      // No square at all: nothing to draw, to solve or to type.
      same(file, `${at} type`, cell['@_type'], 'void');
      same(file, `${at} is black`, seen.isBlack, false);
      same(file, `${at} solution`, cell['@_solution'], undefined);
      continue;
    }
    same(file, `${at} is black`, seen.isBlack, false);
    same(file, `${at} solution as parsed`, trimmed(seen.solution), want.text.trim());
    same(file, `${at} solution`, cell['@_solution'], want.text);
    if (want.kind === 'given') {
      same(file, `${at} type`, cell['@_type'], 'clue');
      same(file, `${at} solve state`, cell['@_solve-state'], want.text);
    } else {
      same(file, `${at} type`, cell['@_type'], undefined);
    }
  }

  // Each word numbered at its first square, in the order the words begin.
  const words = asList(crossword.word);
  same(file, 'number of words', words.length, expected.words.length);
  words.forEach((word, i) => {
    const want = expected.words[i];
    if (!want) return;
    const route = asList(word.cells).map((c) => [Number(c['@_x']), Number(c['@_y'])]);
    same(file, `word ${i + 1}`, JSON.stringify(route), JSON.stringify(want.cells));
    same(file, `word ${i + 1} id`, word['@_id'], String(i + 1));
    if (route.length > 0)
      same(file, `word ${i + 1} number`, (rawCells.get(`${route[0][0]},${route[0][1]}`) || {})['@_number'],
           String(i + 1));
  });
  if (typeof expected.leftOver === 'string') leftOver(file, expected, rawCells);

  const completion = (applet['applet-settings'] || {}).completion;
  const message = typeof completion === 'object' ? completion['#text'] : completion;
  if (typeof message !== 'string' || !message.endsWith(expected.sentence))
    problems.push(`${file}: the completion message ${JSON.stringify(message)} does not end in the sentence`);
  else if (/hidden phrase/.test(message) !== expected.words.some((w) => w.phrase))
    problems.push(`${file}: the completion message ${JSON.stringify(message)} is wrong about the hidden phrase`);
}

if (process.argv.length !== 3) {
  console.error('usage: node check_jpz.mjs EXPECTED.json');
  process.exit(2);
}
const expectations = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
for (const expected of expectations) check(expected);
for (const p of problems) console.log(p);
console.log(`${expectations.length} files read, ${problems.length} differences`);
process.exit(problems.length === 0 ? 0 : 1);
