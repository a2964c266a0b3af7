// An online match pays only against the referee's verdict, brought by the seat that it names: tried as a hostile
// client of the REST API would, with verdicts forged, borrowed, replayed and left out.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { liveBackend } from './liveBackend.mjs';
import { newKeys, testReferee } from './testReferee.mjs';

const referee = testReferee();
const live = liveBackend('verdicts');
const { ask, record, setUp, assertBalanced } = live;
const coins = 10000;

/** A player with coins enough for every match of these tests. */
async function signUp() {
  const player = await live.signUp();
  await setUp(player, { num_of_coins: coins });
  return player;
}

const room = 1;
const fee = 200;
const prize = 2 * fee;
let keys = 0;
const key = () => `v-${(keys += 1)}`;

/** Enters a match of room 1 and answers the entry's key. */
async function enter(player) {
  const entry = { key: key(), kind: 'match_entered', room, mode: 'online' };
  const { answers } = await ask(player, entry);
  assert.equal(answers[0].refused, undefined);
  return entry.key;
}

async function end(player, kind, parameters) {
  const entered = await enter(player);
  const { answers, record: after } = await ask(player, { key: key(), kind, entered, won: true, ...parameters });
  return { answer: answers[0], after };
}

test('the winning seat is paid once, the losing seat gets no prize, and the fee comes back for a call-off', async () => {
  const [winner, loser] = [await signUp(), await signUp()];
  const game = referee.match(room);
  const won = referee.verdict(game, 2);
  const paid = await end(winner, 'match_result', referee.claim(game, won, 2, winner));
  assert.equal(paid.answer.prize, prize);
  assert.equal(paid.after.num_of_coins, coins - fee + prize);
  // The loser's game says it won: the verdict says otherwise.
  const lost = await end(loser, 'match_result', referee.claim(game, won, 1, loser));
  assert.equal(lost.answer.prize, undefined);
  assert.equal(lost.after.num_of_coins, coins - fee);
  assert.equal(lost.after.num_of_wins, 0);

  const offGame = referee.match(room);
  const off = await end(loser, 'match_called_off', referee.claim(offGame, referee.verdict(offGame, 0), 1, loser));
  assert.equal(off.answer.fee, fee);
  assert.equal(off.after.num_of_coins, coins - fee);
  await Promise.all([assertBalanced(winner), assertBalanced(loser)]);
});

test('nothing pays against a verdict that is missing, forged, altered, of another seat, room or outcome', async () => {
  const player = await signUp();
  const game = referee.match(room);
  const won = referee.verdict(game, 1);
  const honest = referee.claim(game, won, 1, player);
  const forger = newKeys();
  const altered = won.text.replace('outcome=1', 'outcome=2');
  const cases = [
    ['a win without a verdict', 'match_result', {}, 'no verdict'],
    ['a call-off without a verdict', 'match_called_off', {}, 'no verdict'],
    ['a verdict signed by another key', 'match_result', referee.claim(game, referee.verdict(game, 1, { by: forger.privateKey }), 1, player), 'not signed'],
    ['a verdict whose text was changed', 'match_result', { ...honest, verdict: altered }, 'not signed'],
    ['a verdict for the other seat', 'match_result', { ...honest, seat: 2 }, 'does not vouch'],
    ['a seat signature by another secret', 'match_result', referee.claim(game, won, 1, player, { secret: forger.privateKey }), 'does not vouch'],
    ['a verdict of a room of another fee', 'match_result', referee.claim(game, referee.verdict(game, 1, { type: 6 }), 1, player), 'another room'],
    ['a call-off against a decided match', 'match_called_off', honest, 'decided'],
    ['a result against a called-off match', 'match_result', referee.claim(game, referee.verdict(game, 0), 1, player), 'called the match off'],
    ['a text with a leading zero', 'match_result', { ...honest, verdict: won.text.replace('type=1', 'type=01') }, 'no verdict'],
  ];
  for (const [what, kind, parameters, reason] of cases) {
    const { answer } = await end(player, kind, parameters);
    assert.match(answer.refused ?? 'paid', new RegExp(reason), what);
  }
  const stored = await record(player);
  assert.equal(stored.num_of_coins, coins - cases.length * fee);
  assert.equal(stored.num_of_wins, 0);
  await assertBalanced(player);
});

test('a verdict pays its seat once, whichever account and match brings it', async () => {
  const [player, thief] = [await signUp(), await signUp()];
  const game = referee.match(room);
  const won = referee.verdict(game, 1);
  const claim = referee.claim(game, won, 1, player);
  assert.equal((await end(player, 'match_result', claim)).answer.prize, prize);
  const again = await end(player, 'match_result', claim);
  assert.match(again.answer.refused, /counted already/);

  // Another account with the same words: the seat signed for the first.
  assert.match((await end(thief, 'match_result', claim)).answer.refused, /does not vouch/);
  // Even one that holds the seat's secret, which the line never carries, is paid nothing a second time.
  const stolen = referee.claim(game, won, 1, thief);
  assert.match((await end(thief, 'match_result', stolen)).answer.refused, /counted already/);

  // Two accounts that share the secret, at the same moment: one is paid.
  const pair = referee.match(room);
  const pairWon = referee.verdict(pair, 2);
  const [first, second] = [await signUp(), await signUp()];
  const entries = await Promise.all([enter(first), enter(second)]);
  const results = await Promise.allSettled(
    [first, second].map((who, n) =>
      ask(who, { key: key(), kind: 'match_result', entered: entries[n], ...referee.claim(pair, pairWon, 2, who) }),
    ),
  );
  const prizes = results.filter((result) => result.status === 'fulfilled' && result.value.answers[0].prize === prize);
  assert.equal(prizes.length, 1);
});
