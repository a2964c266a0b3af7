// What each request that a game sends does to its player's record: the amounts come from the backend's own
// tables and clock, never from the request. Each kind answers the changes to make, or a refusal.

import fs from 'node:fs';
import { createHash, randomInt } from 'node:crypto';
import { calledOff, checkVerdict } from './referee.mjs';
import { longestLog, replayStrokes } from './replay.mjs';
import { verifyPurchase } from './sandbox.mjs';
import { refereePublicKey } from './settings.mjs';

const resources = new URL('../res/', import.meta.url);
const tableRows = (name) => JSON.parse(fs.readFileSync(new URL(name, resources), 'utf8')).maindata;

/** The fields of a record that only the ledger writes. */
export const counterFields = [
  'num_of_coins', 'num_of_total_winning', 'num_of_month_winning', 'num_of_winstreak', 'selected_striker',
  'num_of_currency', 'num_of_spinner', 'num_of_powder', 'num_of_bullsEye', 'num_of_games', 'num_of_wins',
  'num_of_loos', 'num_of_poted', 'currentXP',
];
export const strikersField = 'unlocked_strikers';

/** A new account's record; one signed in through Facebook starts with more coins. */
export function startingRecord({ facebook }) {
  const record = Object.fromEntries(counterFields.map((field) => [field, 0]));
  return {
    ...record,
    num_of_coins: facebook ? 1000 : 200,
    num_of_currency: 2,
    num_of_spinner: 1,
    num_of_powder: 1,
    num_of_bullsEye: 1,
    [strikersField]: '0',
  };
}

const rooms = tableRows('RoomsProperties.json');
const levels = tableRows('XpPoints.json');
const highestLevel = 138;

/** A player's level, from 1: each level's points are spent in turn, as the game counts them. */
function levelOf(xp) {
  let level = 1;
  let remaining = Math.max(xp, 0);
  for (const { levelID, maxValue } of levels) {
    if (remaining < maxValue) break;
    remaining = Math.trunc(remaining - maxValue);
    level = levelID + 1;
    if (level === highestLevel) break;
  }
  return level;
}
const strikers = [
  ...tableRows('CoinsStrikers.json').map((row) => ({ ...row, currency: 'num_of_coins' })),
  ...tableRows('CashStriker.json').map((row) => ({ ...row, currency: 'num_of_currency' })),
];
/** What the replay needs of each striker: its power and its aim, as the tables give them. */
const strikerValues = strikers.map((row) => ({ id: row.strikerID, power: row.powerValue, aim: row.aimValue, time: row.timeValue }));
/** The computer opponent's levels, from 1: each plays with one striker. */
const botLevels = tableRows('BotLevels.json');
/** The least level shown for the computer that makes each of its levels, as the game reckons it. */
const lowestShownLevels = [1, 6, 11, 22, 29, 36, 43, 50, 58, 65, 73, 81, 88, 95, 102];
/** The computer is shown as a player of the player's own level, give or take this much. */
const shownLevelSpread = 2;
const botLevelOf = (shown) => Math.max(lowestShownLevels.filter((least) => least <= shown).length, 1);
/** The levels of the computer that a player of `level` can meet. */
function botLevelsFor(level) {
  const shown = (offset) => Math.min(Math.max(level + offset, 1), highestLevel);
  return [botLevelOf(shown(-shownLevelSpread)), botLevelOf(shown(shownLevelSpread))];
}
/** A match's seed travels as a whole number that JSON and an int on the game's side both hold. */
export const freshSeed = () => randomInt(2 ** 31);
/** The seed of the player's next match against the computer, which the game learns with the record. */
export const seedField = 'bot_seed';
/** The seed that the game was given for the match that it enters now; the record then holds a fresh one. */
function takeSeed(record) {
  const seed = record[seedField];
  record[seedField] = freshSeed();
  return seed;
}
/** Standard strikers from this id on are not for sale yet. */
const firstComingSoon = 11;
/** The wheel's prize, which is never sold. */
const mysteryStriker = 31;
const lastStandardId = 20;

/** The wheel's sixteen prizes in the order of their places: what each gives, and how many spins apart. */
const wheel = [
  ['num_of_bullsEye', 1, 4], ['num_of_coins', 20000, 500], ['num_of_powder', 5, 8], [strikersField, mysteryStriker, 2000],
  ['num_of_coins', 1000, 10], ['num_of_coins', 300, 4], ['num_of_coins', 100000, 2000], ['num_of_coins', 50, 1],
  ['num_of_coins', 750, 8], ['num_of_bullsEye', 10, 100], ['num_of_powder', 1, 4], ['num_of_coins', 500, 5],
  ['num_of_coins', 250, 3], ['num_of_currency', 100, 1000], ['num_of_coins', 10000, 100], ['num_of_currency', 500, 2000],
].map(([field, amount, threshold], index) => ({ number: index + 1, field, amount, threshold }));

/** The packs that the store sells, by their product ids: the counter and the amount that each adds. */
const packs = Object.fromEntries(
  [
    ['cash_', 'num_of_currency', [10, 25, 55, 125, 400, 800]],
    ['coins_', 'num_of_coins', [12500, 32500, 140000, 320000, 500000, 1250000]],
    ['be_', 'num_of_bullsEye', [5, 10]],
    ['pw_', 'num_of_powder', [5, 10]],
    ['lw_', 'num_of_spinner', [5, 10]],
  ].flatMap(([prefix, field, amounts]) => amounts.map((amount) => [`${prefix}${amount}`, { field, amount }])),
);

const freeCoins = { menu: 25, results: 50 };
/** Rewarded videos that pay in one day of the server's clock. */
export const freeCoinsPerDay = 20;
const items = { powder: 'num_of_powder', bullseye: 'num_of_bullsEye' };
/** Nineteen pieces lie on a board. */
const piecesOnBoard = 19;
/** What proves how a match ended: the referee's verdict online, the replayed strokes against the computer. */
const modes = ['online', 'bot', 'tutorial'];

const refused = (reason) => ({ refused: reason });
/** The clock of the game against it. */
const timedGameSeconds = 180;

/**
 * Replays a log of strokes of the `mode` given, which no earlier request has been paid for, by anyone. Answers
 * what the replay found, with the log's fingerprint, or a refusal that says why.
 */
async function replayed(strokes, seed, mode, { record, history }) {
  if (!Number.isInteger(seed)) return refused('the match has no seed of its own');
  if (typeof strokes !== 'string' || strokes.length === 0) return refused('no strokes to replay');
  if (strokes.length > longestLog) return refused('too many strokes');
  const log = createHash('sha256').update(strokes).digest('hex');
  if (await history.logPaid(log)) return refused('these strokes have been counted already');
  const finding = await replayStrokes(strokes, strikerValues, botLevels);
  if (!finding.replays) return refused(`the strokes do not replay: ${finding.reason}`);
  if (finding.mode !== mode) return refused('the strokes are of another kind of game');
  if (finding.seed !== seed) return refused('the strokes are of another match');
  const owned = ownedStrikers(record);
  if (!finding.strikers[0].every((id) => owned.includes(id))) return refused('the strokes use a striker that the player does not own');
  return { ...finding, log };
}

/** Each item that a log uses was spent in the game that it is the log of, after the request `started` began it. */
async function itemsSpent(finding, started, history) {
  for (const [item, used] of [['bullseye', finding.bullseyes], ['powder', finding.powders]]) {
    if (used > (await history.itemsUsedIn(started, item))) return refused(`the strokes use ${item} that was not spent`);
  }
  return null;
}

/**
 * Against the computer, which plays its level's striker, in the room that was paid for, from the seed that the
 * backend gave the match: the seed decides who breaks and every choice of the computer's.
 */
async function replayedBotMatch({ entered, strokes }, match, context) {
  const finding = await replayed(strokes, match.seed, 'bot', context);
  if (finding.refused) return finding;
  if (finding.backshots && !rooms[match.room].roomBackshotsAllowed) return refused('the room bars back shots');
  const unspent = await itemsSpent(finding, entered, context.history);
  if (unspent) return unspent;
  const [weakest, strongest] = botLevelsFor(match.level);
  if (!(finding.level >= weakest && finding.level <= strongest)) return refused('the computer is of a level that the player never meets');
  const level = botLevels[finding.level - 1];
  if (!level || !finding.strikers[1].every((id) => id === level.strikerUsing)) {
    return refused("the computer's strokes use another striker than its level's");
  }
  return { won: finding.winner === 1, details: { log: finding.log } };
}

/** Online, the referee's signed verdict, brought by the seat that it names for this player, once for each seat. */
async function refereedEnd(kind, parameters, match, { player, history }) {
  const refereeKey = refereePublicKey();
  const checked = checkVerdict(parameters, { player, refereeKey });
  if (checked.refused) return checked;
  const { verdict, lock } = checked;
  if (verdict.type !== match.room) return refused('the verdict is of another room than the one paid for');
  if (kind === 'match_called_off' && verdict.outcome !== calledOff) return refused('the referee saw the match decided');
  if (kind === 'match_result' && verdict.outcome === calledOff) return refused('the referee called the match off');
  const claim = `${verdict.room} ${verdict.match} ${lock}`;
  if (await history.verdictPaid(claim)) return refused('the verdict has been counted already');
  return { won: verdict.outcome === parameters.seat, details: { claim } };
}

/** What proves how the match that `match` entered ended, for this kind of request. */
function proofOfEnd(kind, parameters, match, context) {
  // An entry from before matches had modes was online.
  const mode = match.mode ?? 'online';
  if (mode === 'online') return refereedEnd(kind, parameters, match, context);
  if (mode === 'bot' && kind === 'match_result') return replayedBotMatch(parameters, match, context);
  return refused(mode === 'bot' ? 'a match against the computer is not called off' : 'a tutorial has no result');
}
const isWhole = (value, least, most) => Number.isInteger(value) && value >= least && value <= most;

export const ownedStrikers = (record) => String(record[strikersField] ?? '0').split(',').map(Number);

/** The day of the server's clock, which the daily spin and the free coins count by. */
const startOfDay = (date) => new Date(`${date.toISOString().slice(0, 10)}T00:00:00Z`);

/**
 * Each kind takes the request's parameters and what the ledger knows (`record`: the stored fields; `history`:
 * a look into the player's earlier rows) and answers `{ changes, details }`: the amount to add to each field,
 * a striker to add, and what to store with the row and answer the game.
 */
export const kinds = {
  async match_entered({ room, free, mode }, { record, history }) {
    const terms = rooms[room];
    if (!Number.isInteger(room) || !terms) return refused('no such room');
    if (!modes.includes(mode)) return refused('no such mode');
    // The first match after the tutorial costs nothing, once for each account.
    const firstMatch = (free === true || free === 1) && record.num_of_games === 0 && !(await history.has('match_entered'));
    const fee = firstMatch ? 0 : terms.roomPrice;
    if (record.num_of_coins < fee) return refused('the coins do not cover the fee');
    const details = { room, fee, mode };
    // The game plays the match against the computer from the seed that it was given before, and is given the
    // next one with the record.
    if (mode === 'bot') Object.assign(details, { seed: takeSeed(record), level: levelOf(record.currentXP) });
    return { changes: { num_of_coins: -fee, num_of_games: 1 }, details };
  },

  /** The start of a game against the clock, after which the items that its strokes use are spent. */
  timed_started() {
    return { changes: {}, details: {} };
  },

  /** Pays the prize to whom the proof of the match's end names; the game's own word `won` counts for nothing. */
  async match_result(parameters, context) {
    const { record, history } = context;
    const match = await history.matchOpen(parameters.entered);
    if (!match) return refused('no such match is open');
    const proof = await proofOfEnd('match_result', parameters, match, context);
    if (proof.refused) return proof;
    const terms = rooms[match.room];
    const details = { entered: parameters.entered, ...proof.details };
    if (!proof.won) {
      return { changes: { currentXP: terms.roomLosingPoints, num_of_winstreak: -record.num_of_winstreak }, details };
    }
    const prize = 2 * terms.roomPrice;
    return {
      changes: {
        currentXP: terms.roomWinningPoints,
        num_of_wins: 1,
        num_of_coins: prize,
        num_of_total_winning: prize,
        num_of_month_winning: prize,
        num_of_winstreak: 1,
      },
      details: { ...details, prize },
    };
  },

  /** The fee back, for an online match that the referee called off. */
  async match_called_off(parameters, context) {
    const match = await context.history.matchOpen(parameters.entered);
    if (!match) return refused('no such match is open');
    const proof = await proofOfEnd('match_called_off', parameters, match, context);
    if (proof.refused) return proof;
    return { changes: { num_of_coins: match.fee, num_of_games: -1 }, details: { entered: parameters.entered, fee: match.fee, ...proof.details } };
  },

  /** Leaving a match ends the run of wins; it only ever lowers the record. */
  match_left(_parameters, { record }) {
    return { changes: { num_of_winstreak: -record.num_of_winstreak }, details: {} };
  },

  item_used({ item }, { record }) {
    const field = items[item];
    if (!field) return refused('no such item');
    if (record[field] < 1) return refused('none is left');
    return { changes: { [field]: -1 }, details: { item } };
  },

  pieces_potted({ count }) {
    if (!isWhole(count, 0, piecesOnBoard)) return refused('not a number of pieces');
    return { changes: { num_of_poted: count }, details: { count } };
  },

  /** A time of the game against the clock, no shorter than its replayed strokes took. */
  async best_time({ started, seconds, seed, strokes }, { record, history }) {
    if (!isWhole(seconds, 1, timedGameSeconds)) return refused('not a time that a game takes');
    const best = record.num_of_loos;
    if (best !== 0 && best <= seconds) return refused('not better');
    if (!(await history.started(started, 'timed_started'))) return refused('no such game was started');
    const finding = await replayed(strokes, seed, 'timed', { record, history });
    if (finding.refused) return finding;
    const unspent = await itemsSpent(finding, started, history);
    if (unspent) return unspent;
    if (seconds < finding.seconds) return refused(`the strokes alone took ${finding.seconds} seconds`);
    return { changes: { num_of_loos: seconds - best }, details: { seconds, log: finding.log } };
  },

  async wheel_spin(_parameters, { record, wheelCounts }) {
    if (record.num_of_spinner < 1) return refused('no spins left');
    const counts = (await wheelCounts.read()).map((count) => count + 1);
    const eligible = wheel.filter((prize) => counts[prize.number - 1] >= prize.threshold);
    const prize = eligible[randomInt(eligible.length)];
    counts[prize.number - 1] = 0;
    await wheelCounts.write(counts);
    const changes = { num_of_spinner: -1 };
    if (prize.field === strikersField) return { changes, striker: prize.amount, details: { prize: prize.number } };
    changes[prize.field] = prize.amount;
    return { changes, details: { prize: prize.number } };
  },

  async daily_spin(_parameters, { now, history }) {
    if (await history.countSince('daily_spin', startOfDay(now))) return refused('not a new day');
    return { changes: { num_of_spinner: 1 }, details: {} };
  },

  async free_coins({ place }, { now, history }) {
    const amount = freeCoins[place];
    if (!amount) return refused('no such reward');
    if ((await history.countSince('free_coins', startOfDay(now))) >= freeCoinsPerDay) return refused('enough for today');
    return { changes: { num_of_coins: amount }, details: { place } };
  },

  /** Once for each purchase that the billing platform's receipt names. */
  async pack_granted({ product, receipt }, { history }) {
    let purchase;
    try {
      purchase = await verifyPurchase(receipt);
    } catch (error) {
      // Not decided: the request is asked again later.
      if (error.code !== 'refused') throw error;
      return refused('the receipt is not good');
    }
    const pack = Object.hasOwn(packs, purchase.productId) ? packs[purchase.productId] : undefined;
    if (!pack || purchase.productId !== product) return refused('no such pack');
    if (await history.granted(purchase.purchaseId)) return refused('granted already');
    return { changes: { [pack.field]: pack.amount }, details: { product, purchase: purchase.purchaseId } };
  },

  striker_bought({ striker }, { record }) {
    const row = strikers.find((candidate) => candidate.strikerID === striker);
    const forSale = row && striker !== 0 && striker !== mysteryStriker && !(striker >= firstComingSoon && striker <= lastStandardId);
    if (!forSale) return refused('not for sale');
    if (levelOf(record.currentXP) < row.strikerUnlockatLeve) return refused('below its level');
    if (ownedStrikers(record).includes(striker)) return refused('owned already');
    if (record[row.currency] < row.strikerCost) return refused('the balance does not cover the price');
    return { changes: { [row.currency]: -row.strikerCost }, striker, details: { striker } };
  },

  striker_selected({ striker }, { record }) {
    if (!Number.isInteger(striker) || !ownedStrikers(record).includes(striker)) return refused('not owned');
    const row = strikers.find((candidate) => candidate.strikerID === striker);
    if (row && levelOf(record.currentXP) < row.strikerUnlockatLeve) return refused('below its level');
    return { changes: { selected_striker: striker - record.selected_striker }, details: { striker } };
  },
};
