// What the backend has done, for a monitoring system to scrape, in Prometheus's text format at /metrics.

/** How long a count of the database's rows may be reused, in milliseconds: counting 100,000 players takes a while. */
const countLifetime = 10_000;

/** The answers of the API by kind, as counters. */
const outcomes = {
  login: 'brimstall_logins_total',
  loginRefused: 'brimstall_logins_refused_total',
  refused: 'brimstall_requests_refused_total',
  failed: 'brimstall_requests_failed_total',
  answered: 'brimstall_requests_total',
};

const help = {
  brimstall_requests_total: 'Requests to the API that were answered.',
  brimstall_requests_refused_total: 'Requests to the API that were refused as the client\'s fault (4xx).',
  brimstall_requests_failed_total: 'Requests to the API that failed on the backend\'s side (5xx).',
  brimstall_logins_total: 'Logins and sign-ins that opened a session.',
  brimstall_logins_refused_total: 'Logins that were refused.',
  brimstall_players: 'Player accounts stored.',
  brimstall_ledger_rows: 'Rows of the ledger of what players earned and spent.',
  brimstall_database_up: 'Whether the database answered the last scrape.',
};

const isLogin = (request) => request.method === 'POST' && /^\/parse\/login\/?$/i.test(request.path);

/**
 * Counts every answer of the API as it leaves, and serves the counts with figures read from the database. The page
 * is for the machine's own monitoring: it answers only a caller on loopback that no proxy forwarded.
 */
export function serveMetrics(client) {
  const counts = Object.fromEntries(Object.values(outcomes).map((name) => [name, 0]));
  let cached;
  let cachedAt = -Infinity;

  const countAnswer = (request, response, next) => {
    // Now, before the API's router takes its own part of the path.
    const login = isLogin(request);
    response.on('finish', () => {
      const { statusCode } = response;
      counts[outcomes.answered] += 1;
      if (statusCode >= 500) counts[outcomes.failed] += 1;
      else if (statusCode >= 400) counts[outcomes.refused] += 1;
      if (login) counts[statusCode === 200 ? outcomes.login : outcomes.loginRefused] += 1;
    });
    next();
  };

  const readDatabase = async () => {
    if (Date.now() - cachedAt < countLifetime) return cached;
    try {
      const database = client();
      const { players, ledger } = await database.one(
        `SELECT (SELECT count(*) FROM "_User")::bigint AS players, to_regclass('ledger') IS NOT NULL AS ledger`,
      );
      cached = { brimstall_players: Number(players), brimstall_database_up: 1 };
      // A table is named when a statement is read, so the ledger is counted only where there is one.
      if (ledger) cached.brimstall_ledger_rows = Number((await database.one('SELECT count(*) AS rows FROM ledger')).rows);
    } catch {
      cached = { brimstall_database_up: 0 };
    }
    cachedAt = Date.now();
    return cached;
  };

  const page = async (request, response) => {
    const loopback = ['127.0.0.1', '::1', '::ffff:127.0.0.1'].includes(request.socket.remoteAddress);
    if (!loopback || request.headers['x-forwarded-for'] !== undefined) return response.status(404).end();
    const figures = { ...(await readDatabase()) };
    const lines = [];
    const add = (name, type, value) => lines.push(`# HELP ${name} ${help[name]}`, `# TYPE ${name} ${type}`, `${name} ${value}`);
    for (const [name, value] of Object.entries(counts)) add(name, 'counter', value);
    for (const [name, value] of Object.entries(figures)) add(name, 'gauge', value);
    response.set('Content-Type', 'text/plain; version=0.0.4; charset=utf-8').send(`${lines.join('\n')}\n`);
  };

  return { countAnswer, page };
}
