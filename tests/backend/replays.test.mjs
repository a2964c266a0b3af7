// A match against the computer, and a time against the clock, pay only what their strokes replay to: tried as a
// hostile client of the REST API would, with logs cut, altered, borrowed and left out. The two logs of
// fixtures/ were played by the game's own tests (tests/game/match/StrokeLogTest.cpp writes them again).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { test } from 'node:test';
import { replayProgram } from '../../backend/settings.mjs';
import { liveBackend } from './liveBackend.mjs';

const { signUp, ask, setUp, call, assertBalanced } = liveBackend('replays');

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
// The player's last two strokes, after the computer's last turn, which an item would otherwise play differently.
const lastTurn = lines(botWin).length - 3;
const powdered = withItem(lastTurn, 7);
const aimed = withItem(lastTurn - 1, 8);

const room = 1;
const prize = 400;
let keys = 0;
const key = () => `r-${(keys += 1)}`;

/**
 * Enters a match against the computer, which the game plays from the seed that the backend gave it with the
 * record. The log of fixtures/ was played from its own seed, which is given here.
 */
async function enter(player, { inRoom = room, seed = seedOf(botWin) } = {}) {
  await setUp(player, { bot_seed: seed });
  const entry = { key: key(), kind: 'match_entered', room: inRoom, mode: 'bot' };
  assert.equal((await ask(player, entry)).answers[0].refused, undefined);
  return entry.key;
}

async function result(player, parameters, { kind = 'match_result', ...entry } = {}) {
  const entered = await enter(player, entry);
  const { answers } = await ask(player, { key: key(), kind, entered, won: true, ...parameters });
  return answers[0];
}

// The log's computer is of level 5, which a player of level 32 meets.
const levelOfTheLog = 24640;

async function richPlayer() {
  const player = await signUp();
  await setUp(player, { num_of_coins: 100000, num_of_bullsEye: 2, currentXP: levelOfTheLog });
  return player;
}

test('a match that the strokes show won pays the prize once; a log that does not replay pays nothing', async () => {
  const player = await richPlayer();
  const seed = seedOf(botWin);
  const cases = [
    ['a win without strokes', {}, /no strokes/],
    ['a log of another seed', { seed: seed + 2, strokes: botWin.replace(` seed=${seed} `, ` seed=${seed + 2} `) }, /another match|do not replay/],
    ['a log cut before the end', { seed, strokes: joined(lines(botWin).slice(0, -3)) }, /not decided/],
    [
      "a computer's stroke weaker than it plays",
      { seed, strokes: withTurn(botWin, firstStrokeOf(2), (words) => [...words.slice(0, 6), '0.9', ...words.slice(7)]) },
      /would not have played so/,
    ],
    [
      "the player's striker put off its baseline",
      { seed, strokes: withTurn(botWin, firstStrokeOf(1), (words) => [...words.slice(0, 4), '300', ...words.slice(5)]) },
      /not placed/,
    ],
    ['a computer of another level, with another striker', { seed, strokes: botWin.replace(' level=5 ', ' level=15 ') }, /level's striker/],
    ['a computer of no level', { seed, strokes: botWin.replace(' level=5 ', ' level=16 ') }, /no such level/],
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
  // The game does not choose its seed, which decides who breaks and what the computer does: a log of the seed
  // that the game was given before, or of one it picked, pays nothing.
  assert.match((await result(player, { seed, strokes: botWin }, { seed: seed + 2 })).refused, /another match/);
  // Room 4 bars the back shots that this log allows.
  assert.match((await result(player, { seed, strokes: botWin }, { inRoom: 4 })).refused, /bars back shots/);
  // A call-off is for online matches: a match against the computer is played to its end.
  assert.match((await result(player, {}, { kind: 'match_called_off' })).refused, /not called off/);
  // A player meets the computer of about their own level, and the weakest computer only at the start.
  const beginner = await signUp();
  await setUp(beginner, { num_of_coins: 100000 });
  assert.match((await result(beginner, { seed, strokes: botWin })).refused, /level that the player never meets/);

  const paid = await result(player, { seed, strokes: botWin });
  assert.equal(paid.prize, prize, JSON.stringify(paid));
  // With the bullseye spent in the match, its stroke counts; one spent in an earlier match does not.
  await enter(player);
  await ask(player, { key: key(), kind: 'item_used', item: 'bullseye' });
  const entered = await enter(player);
  const borrowed = await ask(player, { key: key(), kind: 'match_result', entered, strokes: aimed });
  assert.match(borrowed.answers[0].refused, /bullseye that was not spent/);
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
  // Against the clock only the player's striker 0 plays.
  const programArguments = ['--strikers', '0:1:1:1', '--levels', '12:0'];
  const answer = JSON.parse(execFileSync(replayProgram(), programArguments, { input: timed }));
  assert.equal(answer.replays, true, JSON.stringify(answer));
  const shortest = answer.seconds;
  const seed = seedOf(timed);
  const player = await signUp();
  await setUp(player, { num_of_powder: 2 });
  const started = { key: key(), kind: 'timed_started' };
  const time = (seconds, strokes = timed, game = started.key) => ({ key: key(), kind: 'best_time', started: game, seconds, seed, strokes });
  // Powder changes how the pieces roll: the first stroke that still clears the board with it.
  const withPowder = (index) => withTurn(timed, index, (words) => words.map((value, n) => (n === 7 ? '1' : value)));
  const replays = (log) => JSON.parse(execFileSync(replayProgram(), programArguments, { input: log })).replays;
  const powdered = withPowder(lines(timed).slice(2).findIndex((_, index) => replays(withPowder(index))));
  const { answers, record: after } = await ask(
    player,
    started,
    time(shortest - 1),
    time(shortest + 20, joined(lines(timed).slice(0, -1))),
    time(shortest + 20, withTurn(timed, 0, (words) => [...words.slice(0, 6), '1', ...words.slice(7)])),
    time(shortest + 20, joined([...lines(timed), 't 1'])),
    time(shortest + 20, timed, 'a game never started'),
    time(shortest + 20, powdered),
    time(shortest + 20),
    time(shortest + 10),
  );
  assert.deepEqual(
    answers.slice(1).map((one) => (one.refused ?? 'applied').replace(/:.*/, '')),
    [
      'the strokes alone took ' + shortest + ' seconds',
      'the strokes do not replay',
      'the strokes do not replay',
      'the strokes do not replay',
      'no such game was started',
      'the strokes use powder that was not spent',
      'applied',
      'these strokes have been counted already',
    ],
  );
  assert.equal(after.num_of_loos, shortest + 20);
  // Powder spent in this game lets its strokes count; powder spent before it began does not.
  await ask(player, { key: key(), kind: 'item_used', item: 'powder' });
  const next = { key: key(), kind: 'timed_started' };
  const faster = (strokes) => time(shortest + 5, strokes, next.key);
  const early = await ask(player, next, faster(powdered));
  assert.match(early.answers[1].refused, /powder that was not spent/);
  const spent = await ask(player, { key: key(), kind: 'item_used', item: 'powder' }, faster(powdered));
  assert.equal(spent.answers[1].refused, undefined, JSON.stringify(spent.answers));
  await assertBalanced(player);
});

test('a match against the computer is played from the seed that the backend gave before it, which no game sets', async () => {
  const player = await signUp();
  const own = async () => (await call('GET', '/users/me', undefined, { token: player.token })).body.bot_seed;
  const given = await own();
  assert.equal(Number.isInteger(given), true, 'a new account has a seed at once');
  const stranger = await signUp();
  assert.equal((await call('GET', `/users/${player.id}`, undefined, { token: stranger.token })).body.bot_seed, undefined);
  assert.equal((await call('PUT', `/users/${player.id}`, { bot_seed: 7 }, { token: player.token })).status >= 400, true);

  const { answers, record } = await ask(player, { key: key(), kind: 'match_entered', room: 0, mode: 'bot' });
  assert.equal(answers[0].seed, given);
  assert.equal(Number.isInteger(record.bot_seed) && record.bot_seed !== given, true, 'the next match has a seed of its own');
  assert.equal(await own(), record.bot_seed);
  // Online, the referee decides; there is no seed to take.
  const online = await ask(player, { key: key(), kind: 'match_entered', room: 0, mode: 'online' });
  assert.equal(online.answers[0].seed, undefined);
  assert.equal(online.record.bot_seed, record.bot_seed);
});
