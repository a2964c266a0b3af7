// For bench_backend.cpp. "store" puts COUNT players, each with a session, straight into the backend's database,
// far faster than signing them up, and prints a thousand of them, one a line: "objectId sessionToken
// num_of_total_winning num_of_winstreak". "indexes off" drops the backend's own indexes, "indexes on" makes them
// again, as the backend does when it starts.
// Usage: backend-players.mjs DATABASE_URL store COUNT
//        backend-players.mjs DATABASE_URL indexes on|off

import pg from '../../../backend/node_modules/pg/lib/index.js';
import { createIndexes } from '../../../backend/indexes.mjs';
import { dropLeaderboardCounts, keepLeaderboardCounts } from '../../../backend/ranks.mjs';

const [url, command, argument] = process.argv.slice(2);
const client = new pg.Client({ connectionString: url });
await client.connect();
// What of pg-promise the backend's modules use.
const promised = {
  none: (statement) => client.query(statement),
  one: async (statement) => (await client.query(statement)).rows[0],
  tx: async (work) => {
    await client.query('BEGIN');
    await work(promised);
    await client.query('COMMIT');
  },
};
if (command === 'indexes') {
  if (argument === 'on') {
    await createIndexes(promised);
    await keepLeaderboardCounts(promised);
  } else {
    await client.query('DROP INDEX IF EXISTS "_Session_user"');
    await dropLeaderboardCounts(promised);
  }
  await client.end();
  process.exit();
}
const count = argument;
// Most players have won little and few much, as on a real leaderboard. The password is of no use to anyone.
await client.query(
  `INSERT INTO "_User" ("objectId", "createdAt", "updatedAt", "username", "NickName", "_hashed_password", "_rperm",
     "_wperm", "num_of_coins", "num_of_total_winning", "num_of_winstreak")
   SELECT id, now(), now(), 'bench' || i, 'Player', '-', ARRAY['*', id], ARRAY[id], 200,
     floor(power(random(), 4) * 500000)::int, floor(power(random(), 4) * 40)::int
   FROM generate_series(1, $1::int) AS i, LATERAL (SELECT 'b' || lpad(i::text, 9, '0') AS id) AS made`,
  [count],
);
await client.query(
  `INSERT INTO "_Session" ("objectId", "createdAt", "updatedAt", "user", "sessionToken", "expiresAt")
   SELECT 's' || substr(id, 2), now(), now(), id, 'r:bench' || id, now() + interval '30 days'
   FROM (SELECT "objectId" AS id FROM "_User" WHERE "objectId" LIKE 'b%') AS players`,
);
// As the database's own vacuum soon would; until then, no index-only scan skips the table.
await client.query('VACUUM ANALYZE "_User"');
await client.query('VACUUM ANALYZE "_Session"');
const sample = await client.query(
  `SELECT "objectId", "num_of_total_winning", "num_of_winstreak" FROM "_User" WHERE "objectId" LIKE 'b%'
   ORDER BY random() LIMIT 1000`,
);
for (const row of sample.rows) {
  console.log(`${row.objectId} r:bench${row.objectId} ${row.num_of_total_winning} ${row.num_of_winstreak}`);
}
await client.end();
