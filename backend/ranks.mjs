// A player's rank on a leaderboard is the number of players whose value is at least theirs. Counted in the
// player table, that reads nearly every row for a player near the bottom, where most are. So the database keeps,
// for each leaderboard, how many players hold each value, and how many each range of values of one width, under
// the name of the board followed by "/range". The rank then sums the ranges above the player's and the values above
// it within its own: a few hundred rows, however many players there are.

const boards = ['num_of_total_winning', 'num_of_winstreak'];
const table = '"LeaderboardCount"';
const rangeWidth = 1024;

// Only a record that everyone may read counts, as in a query of anyone's.
const setUp = `
CREATE TABLE ${table} (board text NOT NULL, value double precision NOT NULL, players bigint NOT NULL,
  PRIMARY KEY (board, value));
INSERT INTO ${table}
  SELECT board, value, count(*) FROM "_User",
    LATERAL (VALUES ${boards.map((board) => `('${board}', "${board}")`).join(', ')}) AS boards (board, value)
  WHERE value IS NOT NULL AND ("_rperm" IS NULL OR '*' = ANY ("_rperm"))
  GROUP BY board, value;
INSERT INTO ${table}
  SELECT board || '/range', floor(value / ${rangeWidth}), sum(players) FROM ${table} GROUP BY 1, 2;
CREATE OR REPLACE FUNCTION "countLeaderboards"() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  leaderboard text;
  before double precision;
  after double precision;
BEGIN
  FOREACH leaderboard IN ARRAY ARRAY[${boards.map((board) => `'${board}'`).join(', ')}] LOOP
    before := NULL;
    after := NULL;
    IF TG_OP <> 'INSERT' AND (OLD."_rperm" IS NULL OR '*' = ANY (OLD."_rperm")) THEN
      EXECUTE format('SELECT ($1).%I', leaderboard) INTO before USING OLD;
    END IF;
    IF TG_OP <> 'DELETE' AND (NEW."_rperm" IS NULL OR '*' = ANY (NEW."_rperm")) THEN
      EXECUTE format('SELECT ($1).%I', leaderboard) INTO after USING NEW;
    END IF;
    IF before IS NOT DISTINCT FROM after THEN CONTINUE; END IF;
    IF before IS NOT NULL THEN
      UPDATE ${table} SET players = players - 1 WHERE board = leaderboard AND value = before;
      UPDATE ${table} SET players = players - 1
        WHERE board = leaderboard || '/range' AND value = floor(before / ${rangeWidth});
    END IF;
    IF after IS NOT NULL THEN
      INSERT INTO ${table} VALUES (leaderboard, after, 1), (leaderboard || '/range', floor(after / ${rangeWidth}), 1)
        ON CONFLICT (board, value) DO UPDATE SET players = ${table}.players + 1;
    END IF;
  END LOOP;
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER "countLeaderboards" AFTER INSERT OR DELETE OR UPDATE OF
  ${boards.map((board) => `"${board}"`).join(', ')}, "_rperm" ON "_User"
  FOR EACH ROW EXECUTE FUNCTION "countLeaderboards"();`;

/** Sets up the counts, from the players stored, where they are not yet kept. `client` is the database's. */
export async function keepLeaderboardCounts(client) {
  const { kept } = await client.one(`SELECT to_regclass('${table}') IS NOT NULL AS kept`);
  if (!kept) await client.tx((transaction) => transaction.none(setUp));
}

/** Undoes it, for the benchmark that compares. */
export async function dropLeaderboardCounts(client) {
  await client.none(`DROP TRIGGER IF EXISTS "countLeaderboards" ON "_User"; DROP TABLE IF EXISTS ${table}`);
}

/** The board and value of a rank query, as the game asks it: `{"board": {"$gte": value}}`, counted alone. */
function rankAsked(request) {
  const { where, count, limit } = request.query;
  if (count !== '1' || limit !== '0' || typeof where !== 'string') return undefined;
  try {
    const asked = JSON.parse(where);
    const [board, ...others] = Object.keys(asked);
    const bound = asked[board];
    if (others.length || !boards.includes(board) || Object.keys(bound ?? {}).join() !== '$gte') return undefined;
    return Number.isFinite(bound.$gte) ? { board, value: bound.$gte } : undefined;
  } catch {
    return undefined;
  }
}

/** Answers the rank queries that it can from the counts; everything else goes on to Parse Server. */
export function answerRanks({ appId, restKey, client }) {
  return async (request, response, next) => {
    const asked = rankAsked(request);
    const keysHold = request.get('X-Parse-Application-Id') === appId && request.get('X-Parse-REST-API-Key') === restKey;
    if (!asked || !keysHold) return next();
    try {
      const { players } = await client().one(
        `SELECT (SELECT coalesce(sum(players), 0) FROM ${table} WHERE board = $1 || '/range' AND value > $3)
              + (SELECT coalesce(sum(players), 0) FROM ${table} WHERE board = $1 AND value >= $2 AND value < ($3 + 1) * ${rangeWidth})
              AS players`,
        [asked.board, asked.value, Math.floor(asked.value / rangeWidth)],
      );
      response.json({ results: [], count: Number(players) });
    } catch {
      next();
    }
  };
}
