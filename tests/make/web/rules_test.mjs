// The web page's rules (src/make/web/acrostic_rules.js) over the cases of
// play it shares with the game (tests/support/letter_moves_cases.json, which
// tests/player/shared_moves_test.cpp plays through the game's own rules),
// and what only the page has: the position it keeps in the browser.
//
//   node --test tests/make/web/rules_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';

const here = new URL('.', import.meta.url);
const Rules = createRequire(import.meta.url)(new URL('../../../src/make/web/acrostic_rules.js', here).pathname);
const table = JSON.parse(fs.readFileSync(new URL('../../support/letter_moves_cases.json', here), 'utf8'));

function gameOf(name) {
  const acrostic = table.acrostics[name];
  return Rules.newGame(Array.from(acrostic.grid[0]).length, acrostic.grid, acrostic.pools);
}

function rowShows(game, row) {
  let s = '';
  for (let c = 1; c <= game.columns; ++c) {
    const shown = Rules.cell(game, c, row).shown;
    s += shown === Rules.BLANK ? '#' : shown === Rules.EMPTY ? '_' : shown;
  }
  return s;
}

const keys = { Up: 'up', Down: 'down', Left: 'left', Right: 'right' };

function play(game, steps) {
  let refusals = 0;
  for (const step of steps) {
    if (Array.isArray(step)) refusals += Rules.click(game, step[0], step[1]) ? 1 : 0;
    else if (step === 'Space' || step === 'Enter') refusals += Rules.pickOrPut(game) ? 1 : 0;
    else if (step === 'F2') Rules.reset(game);
    else if (step === 'F5') game.practice = !game.practice;
    else if (step === 'F6') Rules.hint(game);
    else if (keys[step]) Rules.move(game, keys[step]);
    else throw new Error(`no step ${step}`);
  }
  return refusals;
}

for (const c of table.cases) {
  test(c.name, () => {
    const game = gameOf(c.acrostic);
    const refusals = play(game, c.steps);
    const got = {
      cursor: [game.column, game.row],
      held: Rules.holding(game) ? game.held : '',
      heldOrigin: game.heldOrigin,
      refusals,
      practice: game.practice,
      grid: [],
      pools: [],
    };
    for (let r = 1; r <= game.rows; ++r) {
      got.grid.push(rowShows(game, r));
      got.pools.push(rowShows(game, 4 + r));
    }
    if (c.expect.solved !== undefined) {
      got.solved = Rules.solved(game);
      got.leftOver = Rules.leftOver(game);
    } else {
      assert.equal(Rules.solved(game), false, 'solved');
    }
    assert.deepEqual(got, c.expect);
  });
}

// The position kept between visits: what was placed comes back from where it
// came, a held letter in its pool cell, and a kept string that does not fit
// the acrostic (another acrostic's, an edited one, a letter used twice)
// leaves the start position.
test('a kept position comes back as it was left', () => {
  const game = gameOf('three');
  play(game, ['Down', 'Down', 'Space', 'Up', 'Up', 'Up', 'Up', 'Up', 'Space', 'F6', 'F6', 'Right', 'Down', 'Down', 'Down', 'Space']);
  assert.equal(game.held, 'T');
  const kept = Rules.position(game);
  assert.equal(kept.length, 33);
  const again = gameOf('three');
  assert.equal(Rules.restore(again, kept), true);
  assert.equal(Rules.holding(again), false);
  Rules.move(game, 'left');  // the held letter home
  for (let r = 1; r <= 3; ++r) {
    assert.equal(rowShows(again, r), rowShows(game, r));
    assert.equal(rowShows(again, 4 + r), rowShows(game, 4 + r));
  }
  assert.equal(Rules.cell(again, 1, 1).origin, 7);
  assert.deepEqual([again.column, again.row, again.practice], [1, 5, false]);
});

test('a kept position that does not fit is not taken', () => {
  const start = gameOf('three');
  const fresh = [1, 2, 3].map((r) => rowShows(start, r)).concat([5, 6, 7].map((r) => rowShows(start, r)));
  const cases = {
    'too short': '0'.repeat(32),
    'not a pool row': '4' + '0'.repeat(32),
    // Squares (3,1) and (3,2), the 3rd and the 14th in reading order.
    'the same pool cell twice': '005' + '0'.repeat(10) + '5' + '0'.repeat(19),
    'a letter on a blank square': '07' + '0'.repeat(31),
    'not digits': 'x'.repeat(33),
    'not a string': null,
  };
  for (const [why, kept] of Object.entries(cases)) {
    const game = gameOf('three');
    play(game, ['F6']);
    assert.equal(Rules.restore(game, kept), false, why);
    const shows = [1, 2, 3].map((r) => rowShows(game, r)).concat([5, 6, 7].map((r) => rowShows(game, r)));
    assert.deepEqual(shows, fresh, why);
  }
});
