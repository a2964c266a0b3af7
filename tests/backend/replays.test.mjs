// A match against the computer, and a time against the clock, pay only what their strokes replay to: tried as a
// hostile client of the REST API would, with logs cut, altered, borrowed and left out. The two logs of
// fixtures/ were played by the game's own tests (tests/game/match/StrokeLogTest.cpp writes them again).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { test } from 'node:test';
import { replayProgram } from '../../backend/settings.mjs';
import { liveBackend } from './liveBackend.mjs';

const { signUp, ask, setUp, assertBalanced } = liveBackend('replays');

const fixture = (name) => fs.readFileSync(new URL(`fixtures/${name}`, import.meta.url), 'utf8');
const botWin = fixture('bot-win.strokes');
const timed = fixture('timed.strokes');
const seedOf = (log) => Number(/ seed=(\d+) /.exec(log)[1]);

const lines = (log) => log.trimEnd().split('\n');
const joined = (rows) => `${rows.join('\n')}\n`;
/** The log with the turn `index` (from 0) rewritten by `change`, which takes the turn's words. */
const withTurn = (log, index, change) => {
  const rows = lines(log);
  const turns = rows.slice(2);
  turns[index] = change(turns[index].split(' ')).join(' ');
  return joined([...rows.slice(0, 2), ...turns]);
};
const firstStrokeOf = (side) => lines(botWin).slice(2).findIndex((turn) => turn.startsWith(`s ${side} `));

/** The player's stroke `index` with the item of word `word` (7 powder, 8 bullseye) in use. */
const withItem = (index, word) => withTurn(botWin, index, (words) => words.map((value, n) => (n === word ? '1' : value)));
const powdered = withItem(5, 7);
const aimed = withItem(1, 8);

const room = 1;
const prize = 400;
let keys = 0;
const key = () => `r-${(keys += 1)}`;

async function enter(player, inRoom = room) {
  const entry = { key: key(), kind: 'match_entered', room: inRoom, mode: 'bot' };
  assert.equal((await ask(player, entry)).answers[0].refused, undefined);
  return entry.key;
}

async function result(player, parameters, kind = 'match_result', inRoom = room) {
  const entered = await enter(player, inRoom);
  const { answers } = await ask(player, { key: key(), kind, entered, won: true, ...parameters });
  return answers[0];
}

async function richPlayer() {
  const player = await signUp();
  await setUp(player, { num_of_coins: 100000 });
  return player;
}

test('a match that the strokes show won pays the prize once; a log that does not replay pays nothing', async () => {
  const player = await richPlayer();
  const seed = seedOf(botWin);
  const cases = [
    ['a win without strokes', {}, /no strokes/],
    ['a log of another seed', { seed: seed + 2, strokes: botWin }, /another match/],
    ['a log cut before the end', { seed, strokes: joined(lines(botWin).slice(0, -3)) }, /not decided/],
    [
      "a computer's stroke weaker than it plays",
      { seed, strokes: withTurn(botWin, firstStrokeOf(2), (words) => [...words.slice(0, 6), '0.9', ...words.slice(7)]) },
      /never pulls/,
    ],
    [
      "the player's striker put off its baseline",
      { seed, strokes: withTurn(botWin, firstStrokeOf(1), (words) => [...words.slice(0, 4), '300', ...words.slice(5)]) },
      /not placed/,
    ],
    ['a computer of another level, with another striker', { seed, strokes: botWin.replace(' level=5 ', ' level=15 ') }, /level/],
    ['a table with bigger pockets', { seed, strokes: botWin.replace(' 60 60 70 ', ' 90 90 70 ') }, /another table/],
    ['the time against the clock as a match', { seed: seedOf(timed), strokes: timed }, /another kind/],
    ['a log that is not one', { seed, strokes: 'rm -rf /\n' }, /not one that this version writes/],
    ['the queen moved from the middle while the pieces rest', { seed, strokes: joined([...lines(botWin).slice(0, 2), 'm 1 600 540', ...lines(botWin).slice(2)]) }, /line 3 is not written as a turn/],
    ['a log of the version that named the discs that settled', { seed, strokes: botWin.replace('brimstall-strokes/2 ', 'brimstall-strokes/1 ') }, /another version/],
    ['powder that was never spent', { seed, strokes: powdered }, /powder that was not spent/],
    ['a bullseye that was never spent', { seed, strokes: aimed }, /bullseye that was not spent/],
  ];
  for (const [what, parameters, reason] of cases) {
    const answer = await result(player, parameters);
    assert.match(answer.refused ?? `paid ${answer.prize}`, reason, what);
  }
  // Room 4 bars the back shots that this log allows.
  assert.match((await result(player, { seed, strokes: botWin }, 'match_result', 4)).refused, /bars back shots/);
  // A call-off is for online matches: a match against the computer is played to its end.
  assert.match((await result(player, {}, 'match_called_off')).refused, /not called off/);

  const paid = await result(player, { seed, strokes: botWin });
  assert.equal(paid.prize, prize, JSON.stringify(paid));
  // With the bullseye spent in the match, its stroke counts.
  const entered = await enter(player);
  const spent = await ask(
    player,
    { key: key(), kind: 'item_used', item: 'bullseye' },
    { key: key(), kind: 'match_result', entered, seed, strokes: aimed },
  );
  assert.equal(spent.answers[1].prize, prize, JSON.stringify(spent.answers));
  // Once, for whichever account brings the log first.
  assert.match((await result(player, { seed, strokes: botWin })).refused, /counted already/);
  assert.match((await result(await richPlayer(), { seed, strokes: botWin })).refused, /counted already/);
  await assertBalanced(player);
});

test('a best time against the clock is no shorter than its strokes took', async () => {
  const answer = JSON.parse(execFileSync(replayProgram(), ['--strikers', '0:1:1'], { input: timed }));
  assert.equal(answer.replays, true, JSON.stringify(answer));
  const shortest = answer.seconds;
  const seed = seedOf(timed);
  const player = await signUp();
  const time = (seconds, strokes = timed) => ({ key: key(), kind: 'best_time', seconds, seed, strokes });
  const { answers, record: after } = await ask(
    player,
    time(shortest - 1),
    time(shortest + 20, joined(lines(timed).slice(0, -1))),
    time(shortest + 20, withTurn(timed, 0, (words) => [...words.slice(0, 6), '1', ...words.slice(7)])),
    time(shortest + 20, joined([...lines(timed), 't 1'])),
    time(shortest + 20),
    time(shortest + 10),
  );
  assert.deepEqual(
    answers.map((one) => (one.refused ?? 'applied').replace(/:.*/, '')),
    ['the strokes alone took ' + shortest + ' seconds', 'the strokes do not replay', 'the strokes do not replay', 'the strokes do not replay', 'applied', 'these strokes have been counted already'],
  );
  assert.equal(after.num_of_loos, shortest + 20);
  await assertBalanced(player);
});
