import { createHash, randomBytes } from 'node:crypto';
import { once } from 'node:events';
import fs from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { Database, ExistingDatabase, connectionOptions } from './database.mjs';
import { log } from './log.mjs';
import { noReferee, refereePublicKey } from './settings.mjs';
import { definitions } from './schema.mjs';

// Makes Parse Server end the process when the schema cannot be applied, where it would only log it.
process.env.NODE_ENV = 'production';
// Or it would make a folder for log files wherever it was started.
process.env.PARSE_SERVER_LOGS_FOLDER = 'null';

/** Made on first use, and kept in the data folder. */
function loadKey(folder, name) {
  const file = join(folder, name);
  const stored = readKey(file);
  if (stored) return stored;
  const key = randomBytes(32).toString('hex');
  fs.writeFileSync(file, `${key}\n`, { mode: 0o600 });
  return key;
}

function readKey(file) {
  return (fs.existsSync(file) && fs.readFileSync(file, 'utf8').trim()) || undefined;
}

/**
 * The keys that every backend of one database must share, each with its setting and the file in which a backend
 * of its own keeps the one that it made.
 */
const sharedKeys = [{ name: 'masterKey', setting: 'BRIMSTALL_BACKEND_MASTER_KEY', file: 'master-key' }];

/**
 * A backend of its own makes its keys. One on a shared database takes them from the settings, which every backend
 * of it reads alike; a key that an older backend made in its folder still serves, until the settings name one.
 */
function loadKeys(folder, { shared }) {
  const keys = {};
  for (const { name, setting, file } of sharedKeys) {
    keys[name] = process.env[setting] || (shared ? readKey(join(folder, file)) : loadKey(folder, file));
    if (!keys[name]) {
      throw new Error(
        `${setting} is not set. Backends that share a database must share their keys: set it, to the same value ` +
          'for all of them, in their settings file (openssl rand -hex 32 makes one)',
      );
    }
  }
  return keys;
}

/** What the database keeps of a key: enough to tell that two differ, and nothing that gives the key away. */
const fingerprint = (name, value) => createHash('sha256').update(`${name}\0${value}`).digest('hex');

/**
 * Leaves the fingerprints of `settings` in the database, where the first backend to start puts them, and refuses to
 * start a backend whose keys or ids differ from those of the backends before it: each would turn away half of the
 * requests that a balancer sends it.
 */
async function agreeOnKeys(client, settings) {
  await client.query('CREATE TABLE IF NOT EXISTS brimstall_key_fingerprints (name text PRIMARY KEY, fingerprint text NOT NULL)');
  const names = { appId: 'BRIMSTALL_BACKEND_APP_ID', restKey: 'BRIMSTALL_BACKEND_REST_KEY' };
  for (const { name, setting } of sharedKeys) names[name] = setting;
  for (const [name, setting] of Object.entries(names)) {
    const mine = fingerprint(name, settings[name]);
    const insert = 'INSERT INTO brimstall_key_fingerprints VALUES ($1, $2) ON CONFLICT (name) DO NOTHING';
    await client.query(insert, [name, mine]);
    const { rows } = await client.query('SELECT fingerprint FROM brimstall_key_fingerprints WHERE name = $1', [name]);
    if (rows[0].fingerprint !== mine) {
      throw new Error(`${setting} differs from the one that the other backends of this database use: give all of them the same`);
    }
  }
}

/** Any number, the same in every backend: it names the lock that they take turns with on a shared database. */
const schemaLock = 0x4272696d;

/** Changes whenever the schema does. */
const schemaFingerprint = createHash('sha256').update(JSON.stringify(definitions)).digest('hex');

/**
 * Starts the API on a database that other backends may share. One at a time: two that started at the same
 * moment would both create the schema's tables, and the second would fail. And only the first applies the
 * schema; it leaves its fingerprint as the comment of Parse Server's table of classes, where the others find it.
 */
async function startOnSharedDatabase(databaseUrl, settings, createApi) {
  const { default: pg } = await import('pg');
  const client = new pg.Client(connectionOptions(databaseUrl));
  // A broken connection fails the start too, which says more.
  client.on('error', () => {});
  await client.connect();
  try {
    await client.query('SELECT pg_advisory_lock($1)', [schemaLock]);
    await agreeOnKeys(client, settings);
    const note = `SELECT obj_description(to_regclass('"_SCHEMA"'), 'pg_class') AS fingerprint`;
    const schemaInPlace = (await client.query(note)).rows[0].fingerprint === schemaFingerprint;
    const handler = await createApi(schemaInPlace);
    if (!schemaInPlace) await client.query(`COMMENT ON TABLE "_SCHEMA" IS '${schemaFingerprint}'`);
    return handler;
  } finally {
    // The lock ends with the session.
    await client.end();
  }
}

async function loadApi() {
  try {
    return await import('./api.mjs');
  } catch (error) {
    if (error.code !== 'ERR_MODULE_NOT_FOUND') throw error;
    throw new Error('its npm packages are not installed; scripts/setup.sh installs them');
  }
}

/**
 * Parse Server and its database. `folder` holds the database, the master key and the mail.
 */
export class Backend {
  #options;
  #database;
  #server = createServer();
  #answersToLose = 0;

  /**
   * Options: folder, host, port (0 takes any free one), and optionally publicUrl, durable, sessionSeconds,
   * databaseUrl, an existing PostgreSQL database in place of the cluster of its own in `folder`, sandboxUrl,
   * where the platforms' sandbox answers, and facebookAppId, a real Facebook application's id.
   */
  constructor(options) {
    this.#options = {
      sandboxUrl: process.env.BRIMSTALL_SANDBOX_URL || undefined,
      facebookAppId: process.env.BRIMSTALL_FACEBOOK_APP_ID || undefined,
      ...options,
    };
    this.appId = process.env.BRIMSTALL_BACKEND_APP_ID || 'BrimstallLocalApplicationId0000000000001';
    this.restKey = process.env.BRIMSTALL_BACKEND_REST_KEY || 'BrimstallLocalRestApiKey0000000000000001';
    this.trustedProxies = process.env.BRIMSTALL_BACKEND_TRUSTED_PROXIES || undefined;
  }

  /** Sets `url` and `masterKey`, and resolves when requests are being answered. */
  async start() {
    const { folder, host, port, publicUrl, durable = true, sessionSeconds, databaseUrl } = this.#options;
    const referee = refereePublicKey();
    if (!referee) log.warn('BRIMSTALL_REFEREE_PUBLIC_KEY is not set: no online result is paid until it names the referee');
    if (referee === noReferee) log.warn("no referee: online results are taken on the game's word");
    fs.mkdirSync(folder, { recursive: true });
    Object.assign(this, loadKeys(folder, { shared: Boolean(databaseUrl) }));
    // The game starts at the same moment, and takes a refused connection for a lost session. So the port
    // opens first, and early requests wait.
    const early = [];
    let handle = (...request) => early.push(request);
    this.#server.on('request', (request, response) => {
      this.#loseAnswerOfUpdate(request, response);
      handle(request, response);
    });
    await once(this.#server.listen(port, host), 'listening');
    const address = `${host.includes(':') ? `[${host}]` : host}:${this.#server.address().port}`;
    log.info(`listening on ${address}`);
    this.url = `http://${address}/parse`;

    const ownDatabase = () => new Database(join(folder, 'database'), { durable });
    this.#database = databaseUrl ? new ExistingDatabase(databaseUrl, { log }) : ownDatabase();
    const [database, { createApi }] = await Promise.all([this.#database.start(), loadApi()]);

    const { appId, restKey, masterKey, url, trustedProxies } = this;
    const platforms = { sandboxUrl: this.#options.sandboxUrl, facebookAppId: this.#options.facebookAppId };
    const settings = { appId, restKey, masterKey, trustedProxies, ...platforms, localUrl: url, publicUrl: publicUrl ?? url };
    const start = (schemaInPlace) => createApi({ ...settings, folder, database, sessionSeconds, schemaInPlace });
    handle = await (databaseUrl ? startOnSharedDatabase(databaseUrl, settings, start) : start(false));
    early.forEach((request) => handle(...request));
  }

  /** Stops answering, as a backend that is down: new connections are refused and open ones cut. */
  async closePort() {
    const closed = new Promise((resolve) => this.#server.close(resolve));
    this.#server.closeAllConnections();
    await closed;
  }

  /** Answers again, on the same address. */
  async reopenPort() {
    const { port } = new URL(this.url);
    await once(this.#server.listen(Number(port), this.#options.host), 'listening');
  }

  /** The next update or request for a record is made, but the line breaks before its answer, which never leaves. */
  loseNextAnswer() {
    this.#answersToLose += 1;
  }

  #loseAnswerOfUpdate(request, response) {
    const isUpdate = request.method === 'PUT' || (request.method === 'POST' && request.url.includes('/functions/'));
    if (!isUpdate || this.#answersToLose === 0) return;
    this.#answersToLose -= 1;
    response.end = () => response.socket?.destroy();
  }

  /** Rejects if the database ends under the running backend. */
  failure() {
    return this.#database.failure();
  }

  /** May be called at any moment, also while starting. Parse Server's timers live on: exit afterwards. */
  async stop() {
    // A game's last writes may still be on their way.
    const closed = new Promise((resolve) => this.#server.close(resolve));
    const impatience = setTimeout(() => this.#server.closeAllConnections(), 1000);
    await closed;
    clearTimeout(impatience);
    await this.#database?.stop();
  }
}
