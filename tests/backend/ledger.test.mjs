// The ledger as a player meets it: a record that only its requests change, each once, whatever the line
// does to them, and from any number of devices.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { liveBackend } from './liveBackend.mjs';
import { testReferee } from './testReferee.mjs';

const referee = testReferee();
const live = liveBackend('ledger');
const { call, signUp, ask, record, setUp, assertBalanced } = live;

test('a player cannot write their own counters or strikers, at sign-up or after', async () => {
  const player = await signUp();
  const writes = [
    { num_of_coins: 2000000000 },
    { num_of_wins: 1e300 },
    { num_of_total_winning: -5 },
    { num_of_winstreak: 99 },
    { currentXP: 1000000 },
    { num_of_spinner: 50 },
    { unlocked_strikers: '0,21,22,31' },
    { selected_striker: 31 },
    { num_of_coins: { __op: 'Increment', amount: 1000 } },
    { applied_changes: { '0123456789abcdef': 2000000000 } },
  ];
  for (const write of writes) {
    const { status } = await call('PUT', `/users/${player.id}`, write, { token: player.token });
    assert.equal(status >= 400, true, JSON.stringify(write));
  }
  const batch = await call(
    'POST',
    '/batch',
    { requests: [{ method: 'PUT', path: `/parse/users/${player.id}`, body: { num_of_coins: 999999 } }] },
    { token: player.token },
  );
  assert.equal(JSON.stringify(batch.body).includes('success'), false);
  const stored = await record(player);
  assert.equal(stored.num_of_coins, 200);
  assert.equal(stored.unlocked_strikers, '0');
  // The rest of a profile is still the player's to change.
  assert.equal((await call('PUT', `/users/${player.id}`, { NickName: 'Renamed' }, { token: player.token })).status, 200);

  const cheat = await call('POST', '/users', { username: `cheat${process.pid}@example.com`, password: 'x', num_of_total_winning: 5000000 });
  assert.equal(cheat.status >= 400, true);
  const facebookStart = { num_of_coins: 1000 };
  assert.equal((await call('POST', '/users', { username: `plain${process.pid}@example.com`, password: 'x', ...facebookStart })).status >= 400, true);
});

test('a request counts once, however often and however late it arrives', async () => {
  const player = await signUp();
  const entered = { key: 'p1-1', kind: 'match_entered', room: 1, mode: 'online' };
  const game = referee.match(1);
  const verdict = referee.claim(game, referee.verdict(game, 1), 1, player);
  const won = { key: 'p1-2', kind: 'match_result', entered: 'p1-1', won: true, ...verdict };
  await ask(player, entered);
  // The answer was lost on its way, or a balancer sent the call again: the same keys come back.
  await Promise.all([ask(player, entered, won), ask(player, entered, won), ask(player, won)]);
  const late = await ask(player, entered, won);
  assert.equal(late.record.num_of_coins, 200 - 200 + 400);
  assert.equal(late.record.num_of_wins, 1);
  assert.equal(late.record.num_of_total_winning, 400);
  assert.equal(late.answers[1].prize, 400);
  // One result to a match, whatever the key.
  const again = await ask(player, { ...won, key: 'p1-3' });
  assert.equal(again.answers[0].refused, 'no such match is open');
  assert.equal(again.record.num_of_coins, 400);
  await assertBalanced(player);
});

test("the record says how far each of the player's devices has been answered, for its own eyes only", async () => {
  const player = await signUp();
  const profile = (device) => `${device}`.repeat(16);
  const devices = Array.from({ length: 40 }, (_, device) => (device + 1).toString(16).padStart(16, 'c'));
  await ask(player, { key: `${profile('a')}-7`, kind: 'pieces_potted', count: 1 }, { key: `${profile('a')}-9`, kind: 'pieces_potted', count: 1 });
  await ask(player, { key: `${profile('b')}-5`, kind: 'no such kind' }, { key: 'not-a-profile-3', kind: 'pieces_potted', count: 1 });
  // Sent again late, the older request lowers nothing.
  await ask(player, { key: `${profile('a')}-7`, kind: 'pieces_potted', count: 1 });
  const own = await call('GET', '/users/me', undefined, { token: player.token });
  assert.deepEqual(own.body.applied_changes, { [profile('a')]: 9, [profile('b')]: 5 });
  const stranger = await signUp();
  const seen = await call('GET', `/users/${player.id}`, undefined, { token: stranger.token });
  assert.equal(seen.body.applied_changes, undefined);

  // However many devices a player has had, the newest are kept and the list stays short.
  for (const [index, device] of devices.entries()) await ask(player, { key: `${device}-${100 + index}`, kind: 'pieces_potted', count: 0 });
  const kept = (await call('GET', '/users/me', undefined, { token: player.token })).body.applied_changes;
  assert.equal(Object.keys(kept).length, 32);
  assert.equal(kept[devices.at(-1)], 100 + devices.length - 1);
});

test('two devices buying different strikers both keep theirs, each paid once', async () => {
  const player = await signUp();
  await setUp(player, { num_of_coins: 1000 });
  const [first, second] = await Promise.all([
    ask(player, { key: 'a-1', kind: 'striker_bought', striker: 1 }),
    ask(player, { key: 'b-1', kind: 'striker_bought', striker: 2 }),
  ]);
  const stored = await record(player);
  assert.deepEqual(stored.unlocked_strikers.split(',').sort(), ['0', '1', '2']);
  assert.equal(stored.num_of_coins, 1000 - 150 - 400);
  assert.equal([first, second].every((answer) => !answer.answers[0].refused), true);
  // Bought once; selected only when owned.
  const more = await ask(
    player,
    { key: 'b-2', kind: 'striker_bought', striker: 1 },
    { key: 'b-3', kind: 'striker_selected', striker: 22 },
    { key: 'b-4', kind: 'striker_selected', striker: 2 },
  );
  assert.deepEqual(
    more.answers.map((answer) => answer.refused ?? 'applied'),
    ['owned already', 'not owned', 'applied'],
  );
  assert.equal(more.record.selected_striker, 2);
  await assertBalanced(player);

  // Jade, striker 3, comes at level 3: 100 and 140 points past level 1.
  await setUp(player, { num_of_coins: 5000, currentXP: 239, unlocked_strikers: '0,1,2,4' });
  const early = await ask(
    player,
    { key: 'b-5', kind: 'striker_bought', striker: 3 },
    { key: 'b-6', kind: 'striker_selected', striker: 4 },
  );
  assert.deepEqual(early.answers.map((answer) => answer.refused), ['below its level', 'below its level']);
  await setUp(player, { currentXP: 240 });
  const inTime = await ask(player, { key: 'b-7', kind: 'striker_bought', striker: 3 });
  assert.equal(inTime.answers[0].refused, undefined);
  assert.equal(inTime.record.num_of_coins, 4000);
});

test('the backend sets every amount from its own tables, and refuses what is not covered', async () => {
  const player = await signUp();
  const game = referee.match(0);
  const answers = await ask(
    player,
    { key: 'c-1', kind: 'match_entered', room: 3, mode: 'online' },
    { key: 'c-2', kind: 'match_entered', room: 0, fee: 0, mode: 'online' },
    { key: 'c-3', kind: 'match_result', entered: 'c-2', won: true, prize: 1000000, ...referee.claim(game, referee.verdict(game, 2), 2, player) },
    { key: 'c-4', kind: 'item_used', item: 'powder' },
    { key: 'c-5', kind: 'item_used', item: 'powder' },
    { key: 'c-6', kind: 'striker_bought', striker: 31 },
    { key: 'c-7', kind: 'striker_bought', striker: 21 },
    { key: 'c-8', kind: 'pieces_potted', count: 500 },
    { key: 'c-9', kind: 'free_coins', place: 'menu' },
    { key: 'c-10', kind: 'free_coins', place: 'menu' },
    { key: 'c-11', kind: 'daily_spin' },
    { key: 'c-12', kind: 'daily_spin' },
    { key: 'c-13', kind: 'best_time', seconds: 0 },
  );
  assert.deepEqual(
    answers.answers.map((answer) => answer.refused ?? 'applied'),
    [
      'the coins do not cover the fee', 'applied', 'applied', 'applied', 'none is left', 'not for sale',
      'the balance does not cover the price', 'not a number of pieces', 'applied', 'applied', 'applied', 'not a new day',
      'not a time that a game takes',
    ],
  );
  const { record: after } = answers;
  assert.equal(after.num_of_coins, 200 - 50 + 100 + 25 + 25);
  assert.equal(after.num_of_currency, 2);
  assert.equal(after.num_of_powder, 0);
  assert.equal(after.num_of_spinner, 2);
  assert.equal(after.unlocked_strikers, '0');
  await assertBalanced(player);
});

test('rewarded videos pay up to a number a day', async () => {
  const player = await signUp();
  const videos = Array.from({ length: 22 }, (_, n) => ({ key: `v-${n}`, kind: 'free_coins', place: n % 2 ? 'menu' : 'results' }));
  const { answers, record: after } = await ask(player, ...videos);
  assert.equal(answers.filter((answer) => answer.refused === 'enough for today').length, 2);
  assert.equal(after.num_of_coins, 200 + 10 * 25 + 10 * 50);
});

test('a pack is granted once for each purchase that the billing sandbox signed', async () => {
  const buy = async (product) => {
    const response = await fetch(`${live.sandbox.url}/billing/purchase`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ product }),
    });
    return (await response.json()).receipt;
  };
  const [player, other] = [await signUp(), await signUp()];
  const receipt = await buy('coins_12500');
  const answers = await ask(
    player,
    { key: 'k-1', kind: 'pack_granted', product: 'coins_12500', receipt },
    { key: 'k-2', kind: 'pack_granted', product: 'coins_12500', receipt },
    { key: 'k-3', kind: 'pack_granted', product: 'coins_1250000', receipt },
    { key: 'k-4', kind: 'pack_granted', product: 'coins_12500', receipt: `${receipt.slice(0, -4)}AAAA` },
    { key: 'k-5', kind: 'pack_granted', product: 'cash_800' },
  );
  assert.deepEqual(
    answers.answers.map((answer) => answer.refused ?? 'applied'),
    ['applied', 'granted already', 'no such pack', 'the receipt is not good', 'the receipt is not good'],
  );
  assert.equal(answers.record.num_of_coins, 200 + 12500);
  const stolen = await ask(other, { key: 'k-1', kind: 'pack_granted', product: 'coins_12500', receipt });
  assert.equal(stolen.answers[0].refused, 'granted already');
  await assertBalanced(player);
});

test('the wheel draws on the backend, by the counts it keeps for each player', async () => {
  const player = await signUp();
  await setUp(player, { num_of_spinner: 3 });
  const spins = await ask(player, ...[1, 2, 3, 4].map((n) => ({ key: `w-${n}`, kind: 'wheel_spin', prize: 7 })));
  // The first two spins can only win the smallest prize; a fourth has no spin to take.
  assert.deepEqual(spins.answers.slice(0, 2), [{ key: 'w-1', prize: 8 }, { key: 'w-2', prize: 8 }]);
  assert.equal(spins.answers[3].refused, 'no spins left');
  assert.equal(spins.record.num_of_spinner, 0);
  // Asked again, a spin answers the prize it drew.
  const again = await ask(player, { key: 'w-3', kind: 'wheel_spin' });
  assert.deepEqual(again.answers[0], spins.answers[2]);
  await assertBalanced(player);
});

test('an existing record opens its ledger with the values it has', async () => {
  const player = await signUp();
  await setUp(player, { num_of_coins: 4321, num_of_wins: 12, unlocked_strikers: '0,3' });
  const { record: after } = await ask(player, { key: 'o-1', kind: 'item_used', item: 'bullseye' });
  assert.equal(after.num_of_coins, 4321);
  assert.equal(after.num_of_wins, 12);
  assert.equal(after.num_of_bullsEye, 0);
  await assertBalanced(player);
});

test('a call-off gives the fee back once, and only for a match that is open', async () => {
  const player = await signUp();
  const game = referee.match(1);
  const calledOff = referee.claim(game, referee.verdict(game, 0), 1, player);
  const answers = await ask(
    player,
    { key: 'x-1', kind: 'match_entered', room: 1, mode: 'online' },
    { key: 'x-2', kind: 'match_called_off', entered: 'x-1', ...calledOff },
    { key: 'x-3', kind: 'match_called_off', entered: 'x-1', ...calledOff },
    { key: 'x-4', kind: 'match_result', entered: 'x-1', won: true, ...calledOff },
  );
  assert.deepEqual(
    answers.answers.map((answer) => answer.refused ?? 'applied'),
    ['applied', 'applied', 'no such match is open', 'no such match is open'],
  );
  assert.equal(answers.record.num_of_coins, 200);
  assert.equal(answers.record.num_of_games, 0);
  await assertBalanced(player);
});

test('no prize of the wheel comes before its threshold, and none is starved', async () => {
  const thresholds = [4, 500, 8, 2000, 10, 4, 2000, 1, 8, 100, 4, 5, 3, 1000, 100, 2000];
  const spins = 2400;
  const callSize = 200;
  const player = await signUp();
  await setUp(player, { num_of_spinner: spins });
  const prizes = [];
  for (let call = 0; call < spins / callSize; call += 1) {
    const requests = Array.from({ length: callSize }, (_, n) => ({ key: `d-${call * callSize + n}`, kind: 'wheel_spin' }));
    prizes.push(...(await ask(player, ...requests)).answers.map((answer) => answer.prize));
  }
  const lastWin = Array(16).fill(0);
  prizes.forEach((prize, index) => {
    const spin = index + 1;
    assert.equal(spin - lastWin[prize - 1] >= thresholds[prize - 1], true, `prize ${prize} at spin ${spin}`);
    lastWin[prize - 1] = spin;
  });
  thresholds.forEach((threshold, index) => {
    if (threshold <= 1000) assert.notEqual(lastWin[index], 0, `prize ${index + 1} was never drawn`);
  });
  await assertBalanced(player);
});
