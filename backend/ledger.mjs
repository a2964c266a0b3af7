// The ledger: every change to a player's counters and owned strikers is one row, made once for its key, in the
// same transaction as the change to the record. Games ask for changes through the function "record"; their
// own writes of these fields are refused (see `checkLedgerFields`).

import { counterFields, freshSeed, kinds, ownedStrikers, seedField, startingRecord, strikersField } from './ledgerKinds.mjs';

/** A counter holds an int on the game's side. */
const largestCount = 2 ** 31 - 1;
/** More than a game keeps waiting in its journal through a long outage. */
const maxRequestsPerCall = 256;
const maxKeyLength = 64;
const openingKey = 'opening';
/** Texts of the record that a game may change, which go through Parse Server's own rules. */
const profileFields = ['NickName', 'onesignal_key'];

const fields = [...counterFields, strikersField, seedField];
/**
 * For each of a player's profiles (one for each device), the number of its last request that the record holds,
 * so that a game that never heard the answer does not show the request's effects on top of them again. A key
 * is the profile's name and a number that only grows, and a game sends its requests oldest first.
 */
const appliedField = 'applied_changes';
const profileKey = /^([0-9a-f]{16})-([0-9]{1,10})$/;
/** The newest profiles of an account; an older one only shows its last changes twice until they are answered. */
const maxProfiles = 32;
const quoted = (name) => `"${name}"`;

/** Made once; a database that has them keeps them. */
export async function createLedgerTables(adapter) {
  await adapter._client.none(`
    CREATE TABLE IF NOT EXISTS ledger (
      id bigserial PRIMARY KEY,
      player text NOT NULL,
      key text NOT NULL,
      kind text NOT NULL,
      amounts jsonb NOT NULL DEFAULT '{}',
      striker integer,
      details jsonb NOT NULL DEFAULT '{}',
      refused text,
      at timestamptz NOT NULL DEFAULT now(),
      UNIQUE (player, key)
    );
    CREATE INDEX IF NOT EXISTS ledger_player_kind ON ledger (player, kind, at);
    -- A purchase is granted once, to whichever player shows its receipt first.
    CREATE UNIQUE INDEX IF NOT EXISTS ledger_purchase ON ledger ((details->>'purchase'))
      WHERE kind = 'pack_granted' AND refused IS NULL;
    -- A verdict pays each seat once, and a log of strokes once, whichever player brings it.
    CREATE UNIQUE INDEX IF NOT EXISTS ledger_verdict ON ledger ((details->>'claim'))
      WHERE kind IN ('match_result', 'match_called_off') AND refused IS NULL AND details ? 'claim';
    CREATE UNIQUE INDEX IF NOT EXISTS ledger_log ON ledger ((details->>'log'))
      WHERE kind IN ('match_result', 'best_time') AND refused IS NULL AND details ? 'log';
    CREATE TABLE IF NOT EXISTS ledger_wheel (player text PRIMARY KEY, counts integer[] NOT NULL);`);
}

/** A record's fields as numbers and a text; what an older version left empty reads as nothing. */
function readRecord(row) {
  const record = Object.fromEntries(counterFields.map((field) => [field, Math.trunc(Number(row[field]) || 0)]));
  record[strikersField] = row[strikersField] ?? '0';
  record[seedField] = Number.isInteger(row[seedField]) ? row[seedField] : null;
  return record;
}

/** What a player's earlier rows tell, inside the transaction `t`. */
function historyOf(t, player) {
  const decided = 'player = $1 AND refused IS NULL';
  return {
    has: async (kind) => !!(await t.oneOrNone(`SELECT 1 FROM ledger WHERE ${decided} AND kind = $2 LIMIT 1`, [player, kind])),
    countSince: async (kind, since) =>
      (await t.one(`SELECT count(*)::int AS count FROM ledger WHERE ${decided} AND kind = $2 AND at >= $3`, [player, kind, since])).count,
    granted: async (purchase) =>
      !!(await t.oneOrNone(`SELECT 1 FROM ledger WHERE kind = 'pack_granted' AND refused IS NULL AND details->>'purchase' = $1`, [
        purchase,
      ])),
    verdictPaid: async (claim) =>
      !!(await t.oneOrNone(
        `SELECT 1 FROM ledger WHERE kind IN ('match_result', 'match_called_off') AND refused IS NULL AND details->>'claim' = $1`,
        [claim],
      )),
    logPaid: async (log) =>
      !!(await t.oneOrNone(`SELECT 1 FROM ledger WHERE kind IN ('match_result', 'best_time') AND refused IS NULL AND details->>'log' = $1`, [
        log,
      ])),
    /**
     * How many of `item` the player has used in the game that the request `started` began: after it, and before
     * the next game began.
     */
    itemsUsedIn: async (started, item) =>
      (
        await t.one(
          `WITH game AS (SELECT id FROM ledger WHERE player = $1 AND key = $2),
                next AS (SELECT min(id) AS id FROM ledger WHERE ${decided} AND kind IN ('match_entered', 'timed_started')
                           AND id > (SELECT id FROM game))
           SELECT count(*)::int AS count FROM ledger WHERE ${decided} AND kind = 'item_used' AND details->>'item' = $3
             AND id > (SELECT id FROM game) AND id < coalesce((SELECT id FROM next), 'infinity'::numeric)`,
          [player, started, item],
        )
      ).count,
    /** Whether the request `key` began a game of `kind`. */
    started: async (key, kind) =>
      typeof key === 'string' && !!(await t.oneOrNone(`SELECT 1 FROM ledger WHERE ${decided} AND key = $2 AND kind = $3`, [player, key, kind])),
    /** The entry of a match whose end has not been counted. */
    async matchOpen(entered) {
      if (typeof entered !== 'string') return null;
      const entry = await t.oneOrNone(`SELECT details FROM ledger WHERE ${decided} AND key = $2 AND kind = 'match_entered'`, [
        player,
        entered,
      ]);
      const ended = await t.oneOrNone(
        `SELECT 1 FROM ledger WHERE ${decided} AND kind IN ('match_result', 'match_called_off') AND details->>'entered' = $2`,
        [player, entered],
      );
      return entry && !ended ? entry.details : null;
    },
  };
}

function wheelCountsOf(t, player) {
  return {
    read: async () => (await t.oneOrNone('SELECT counts FROM ledger_wheel WHERE player = $1', [player]))?.counts ?? Array(16).fill(0),
    write: (counts) =>
      t.none('INSERT INTO ledger_wheel (player, counts) VALUES ($1, $2) ON CONFLICT (player) DO UPDATE SET counts = $2', [
        player,
        counts,
      ]),
  };
}

/** A change never takes a counter below 0 or past what the game can hold; the row keeps what was made. */
function applyChanges(record, changes) {
  const made = {};
  for (const [field, amount] of Object.entries(changes)) {
    const value = Math.min(Math.max(record[field] + amount, 0), largestCount);
    if (value !== record[field]) made[field] = value - record[field];
    record[field] = value;
  }
  return made;
}

/** Raises each profile's number to the last of `keys` that it sent. */
async function noteApplied(t, player, keys) {
  const row = await t.one(`SELECT "${appliedField}" FROM "_User" WHERE "objectId" = $1`, [player]);
  const applied = { ...row[appliedField] };
  for (const key of keys) {
    const match = profileKey.exec(key);
    if (match) applied[match[1]] = Math.max(applied[match[1]] ?? 0, Number(match[2]));
  }
  const newest = Object.entries(applied).sort(([, a], [, b]) => b - a).slice(0, maxProfiles);
  await t.none(`UPDATE "_User" SET "${appliedField}" = $2 WHERE "objectId" = $1`, [player, Object.fromEntries(newest)]);
}

const answerOf = (key, row) => ({ key, ...(row.refused ? { refused: row.refused } : row.details) });

/** Applies one request inside `t`, unless its key is known; answers what was decided. */
async function applyRequest(t, player, record, request, now) {
  const { key, kind, ...parameters } = request;
  const known = await t.oneOrNone('SELECT details, refused FROM ledger WHERE player = $1 AND key = $2', [player, key]);
  if (known) return answerOf(key, known);
  const decide = kinds[kind];
  const context = { player, record, now, history: historyOf(t, player), wheelCounts: wheelCountsOf(t, player) };
  const outcome = decide ? await decide(parameters, context) : { refused: 'no such kind' };
  const row = { refused: outcome.refused ?? null, details: outcome.details ?? {}, amounts: {}, striker: null };
  if (!row.refused) {
    row.amounts = applyChanges(record, outcome.changes ?? {});
    if (outcome.striker !== undefined) {
      row.striker = outcome.striker;
      record[strikersField] = `${record[strikersField]},${outcome.striker}`;
    }
  }
  await t.none(
    'INSERT INTO ledger (player, key, kind, amounts, striker, details, refused, at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)',
    [player, key, String(kind), row.amounts, row.striker, row.details, row.refused, now],
  );
  return answerOf(key, row);
}

/** The record as it was before the ledger: its first row. */
async function openLedger(t, player, record) {
  const amounts = Object.fromEntries(counterFields.map((field) => [field, record[field]]));
  await t.none(
    `INSERT INTO ledger (player, key, kind, amounts, details) VALUES ($1, '${openingKey}', 'opening', $2, $3)
     ON CONFLICT (player, key) DO NOTHING`,
    [player, amounts, { strikers: ownedStrikers(record) }],
  );
}

/** Applies the requests in order, in one transaction. Answers the record as it then stands, and each decision. */
export async function applyRequests(adapter, player, requests, now = new Date()) {
  return adapter._client.tx(async (t) => {
    // Two devices of one account take turns here.
    const row = await t.oneOrNone(`SELECT ${fields.map(quoted).join(', ')} FROM "_User" WHERE "objectId" = $1 FOR UPDATE`, [player]);
    if (!row) throw new Error('no such player');
    const record = readRecord(row);
    // An account from before the seeds gets its first one with its next change.
    record[seedField] ??= freshSeed();
    await openLedger(t, player, record);
    const answers = [];
    for (const request of requests) answers.push(await applyRequest(t, player, record, request, now));
    const assignments = fields.map((field, index) => `${quoted(field)} = $${index + 2}`).join(', ');
    await t.none(`UPDATE "_User" SET ${assignments}, "updatedAt" = $${fields.length + 2} WHERE "objectId" = $1`, [
      player,
      ...fields.map((field) => record[field]),
      now,
    ]);
    await noteApplied(t, player, requests.map(({ key }) => key));
    return { record, answers };
  });
}

/**
 * The sums of a player's rows, next to the stored record: equal, unless the record was changed past the ledger.
 * For the soak and the tests.
 */
export async function auditPlayer(adapter, player) {
  const rows = await adapter._client.any('SELECT kind, amounts, striker, details, key, refused FROM ledger WHERE player = $1 ORDER BY id', [
    player,
  ]);
  const sums = Object.fromEntries(counterFields.map((field) => [field, 0]));
  const strikers = [];
  for (const { amounts, striker, details, key } of rows) {
    for (const [field, amount] of Object.entries(amounts)) sums[field] += amount;
    if (key === openingKey) strikers.push(...details.strikers);
    if (striker !== null) strikers.push(striker);
  }
  const stored = await adapter._client.oneOrNone(`SELECT ${fields.map(quoted).join(', ')} FROM "_User" WHERE "objectId" = $1`, [
    player,
  ]);
  const entries = rows.map(({ kind, refused }) => ({ kind, ...(refused && { refused }) }));
  return { sums, strikers, record: stored && readRecord(stored), entries };
}

const isRequest = (request) =>
  typeof request === 'object' &&
  request !== null &&
  typeof request.key === 'string' &&
  request.key.length > 0 &&
  request.key.length <= maxKeyLength &&
  request.key !== openingKey &&
  typeof request.kind === 'string';

/** A change of a text of the record goes through Parse Server's rules, as the player's own write. */
async function applyProfileText(Parse, adapter, user, request, sessionToken) {
  const { key, field, text } = request;
  const player = user.id;
  const known = await adapter._client.oneOrNone('SELECT 1 FROM ledger WHERE player = $1 AND key = $2', [player, key]);
  if (known) return { key };
  if (!profileFields.includes(field) || typeof text !== 'string') return { key, refused: 'not a text that a player sets' };
  user.set(field, text);
  await user.save(null, { sessionToken });
  await adapter._client.tx(async (t) => {
    await t.none(`INSERT INTO ledger (player, key, kind) VALUES ($1, $2, 'profile') ON CONFLICT DO NOTHING`, [player, key]);
    await noteApplied(t, player, [key]);
  });
  return { key };
}

/** Registers the function "record"; Parse Server calls it with its SDK as it starts. */
export function registerLedger(Parse, adapter) {
  Parse.Cloud.define('record', async ({ user, params }) => {
    if (!user) throw new Parse.Error(Parse.Error.SESSION_MISSING, 'The record changes only for its player');
    const requests = params?.requests;
    if (!Array.isArray(requests) || requests.length > maxRequestsPerCall || !requests.every(isRequest)) {
      throw new Parse.Error(Parse.Error.INVALID_JSON, 'requests must be a list of requests, each with a key and a kind');
    }
    const answers = [];
    // In order: a run of ledger requests goes in one transaction, a text between them by itself.
    for (let start = 0; start < requests.length; ) {
      if (requests[start].kind === 'profile') {
        answers.push(await applyProfileText(Parse, adapter(), user, requests[start], user.getSessionToken()));
        start += 1;
        continue;
      }
      let end = start;
      while (end < requests.length && requests[end].kind !== 'profile') end += 1;
      const applied = await applyRequests(adapter(), user.id, requests.slice(start, end));
      answers.push(...applied.answers);
      start = end;
    }
    const stored = await adapter()._client.one(`SELECT ${fields.map(quoted).join(', ')} FROM "_User" WHERE "objectId" = $1`, [
      user.id,
    ]);
    return { record: readRecord(stored), answers };
  });

  Parse.Cloud.define('audit', ({ params }) => auditPlayer(adapter(), String(params?.player)), { requireMaster: true });
}

/**
 * In the beforeSave of "_User", for a player's own write: a new account starts with the new player's record, and
 * no write changes it afterwards.
 */
export function checkLedgerFields(Parse, { object, original }) {
  const refuse = (message) => {
    throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
  };
  if (original) {
    const written = object.dirtyKeys().filter((key) => [...fields, appliedField].includes(key.split('.')[0]));
    if (written.length) refuse(`${written[0]} changes only through the record's requests`);
    return;
  }
  if (object.get(appliedField) !== undefined) refuse(`${appliedField} changes only through the record's requests`);
  if (object.get(seedField) !== undefined) refuse(`${seedField} changes only through the record's requests`);
  object.set(seedField, freshSeed());
  const start = startingRecord({ facebook: !!object.get('authData')?.facebook });
  for (const field of [...counterFields, strikersField]) {
    if (object.get(field) === undefined) object.set(field, start[field]);
    else if (object.get(field) !== start[field]) refuse(`A new account starts with ${field} ${start[field]}`);
  }
}
