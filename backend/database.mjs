// A PostgreSQL cluster of the backend's own. It opens no port: its only door is a socket in a private folder.
// Or else the database that the backend has been given.

import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const debianVersions = '/usr/lib/postgresql';

/**
 * The options of a connection of our own to the database at `uri`, read as Parse Server reads them, so that one URL
 * serves both: `?ssl=true` for TLS checked against the system's authorities, `?ca=FILE` against another.
 */
export function connectionOptions(uri) {
  const parser = 'parse-server/lib/Adapters/Storage/Postgres/PostgresConfigParser.js';
  return createRequire(import.meta.url)(parser).getDatabaseOptionsFromURI(uri);
}
const systemFolder = '/var/lib/brimstall';
const role = 'brimstall';

/** PostgreSQL refuses to run as root, so root hands it to the user "postgres". */
function findOwner() {
  if (process.getuid() !== 0) return {};
  const id = (flag) => Number(execFileSync('id', [flag, 'postgres'], { encoding: 'utf8' }));
  return { uid: id('-u'), gid: id('-g') };
}

/** A cluster only opens with the major version that made it; a new one takes the newest. */
function findProgram(name, cluster) {
  const versionFile = join(cluster, 'PG_VERSION');
  const installed = fs.existsSync(debianVersions) ? fs.readdirSync(debianVersions).sort((a, b) => b - a) : [];
  const versions = fs.existsSync(versionFile) ? [fs.readFileSync(versionFile, 'utf8').trim()] : installed;
  const programs = versions.map((version) => join(debianVersions, version, 'bin', name));
  return programs.find((program) => fs.existsSync(program)) ?? name;
}

export class Database {
  #folder;
  #durable;
  #owner = findOwner();
  #socketFolder;
  #child;
  #ended = Promise.resolve();

  #port;
  #tls;

  /**
   * Without `durable`, nothing is flushed to disk: for data that will be thrown away. With a `port`, it also
   * takes connections on that port of the loopback address, from anyone on this machine: for tests only. With
   * `tls` as well, those connections must use TLS, with a certificate of its own for 127.0.0.1.
   */
  constructor(folder, { durable, port, tls = false }) {
    this.#folder = folder;
    this.#durable = durable;
    this.#port = port;
    this.#tls = tls && Boolean(port);
  }

  /** Resolves to the way in once the cluster takes connections. */
  async start() {
    this.#makeFolder();
    const cluster = join(fs.realpathSync(this.#folder), 'cluster');
    if (!fs.existsSync(cluster)) await this.#create(cluster);

    // A socket's path may be about 100 bytes long, too few for some home folders.
    this.#socketFolder = this.#handOver(fs.mkdtempSync('/tmp/brimstall-database-'));
    const settings = {
      listen_addresses: this.#port ? '127.0.0.1' : '',
      ...(this.#port && { port: this.#port }),
      unix_socket_directories: this.#socketFolder,
      fsync: this.#durable ? 'on' : 'off',
      // The statements and details of errors hold session tokens and password hashes.
      log_min_error_statement: 'panic',
      log_error_verbosity: 'terse',
      ...(this.#tls && this.#requireTls(cluster)),
    };
    const options = Object.entries(settings).map(([name, value]) => `--${name}=${value}`);
    this.#run('postgres', cluster, options);
    await Promise.race([this.#waitUntilReady(cluster), this.failure()]);
    if (this.#tls) return { uri: `postgres://${role}@127.0.0.1:${this.#port}/postgres`, certificate: join(cluster, 'server.crt') };
    if (this.#port) return { uri: `postgres://${role}@127.0.0.1:${this.#port}/postgres` };
    return { uri: `postgres://${role}@localhost/postgres`, socketFolder: this.#socketFolder };
  }

  /** Rejects with PostgreSQL's last words when it ends. */
  async failure() {
    throw new Error(`PostgreSQL stopped: ${await this.#ended}`);
  }

  async stop() {
    this.#child?.kill('SIGINT');
    await this.#ended;
    if (this.#socketFolder) fs.rmSync(this.#socketFolder, { recursive: true, force: true });
  }

  /**
   * A certificate of its own, and no way in over the network but TLS. Answers the settings that say so. The
   * certificate names "localhost" too: the driver that Parse Server brings checks an address against that name.
   */
  #requireTls(cluster) {
    const certificate = join(cluster, 'server.crt');
    const key = join(cluster, 'server.key');
    if (!fs.existsSync(certificate)) {
      const request = ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', '/CN=127.0.0.1'];
      const names = ['-addext', 'subjectAltName=IP:127.0.0.1,DNS:localhost', '-keyout', key, '-out', certificate];
      execFileSync('openssl', [...request, ...names], { ...this.#owner, stdio: 'ignore' });
    }
    const rules = join(cluster, 'tls_hba.conf');
    fs.writeFileSync(rules, 'local all all trust\nhostssl all all 127.0.0.1/32 trust\n');
    this.#handOver(rules);
    return { ssl: 'on', ssl_cert_file: certificate, ssl_key_file: key, hba_file: rules };
  }

  #handOver(folder) {
    if (this.#owner.uid !== undefined) fs.chownSync(folder, this.#owner.uid, this.#owner.gid);
    return folder;
  }

  /** The user "postgres" cannot enter root's home; there the folder is a link to one it can reach. */
  #makeFolder() {
    if (fs.existsSync(this.#folder)) return;
    fs.mkdirSync(this.#folder, { mode: 0o700 });
    this.#handOver(this.#folder);
    if (spawnSync('test', ['-w', this.#folder], { ...this.#owner, cwd: '/' }).status === 0) return;

    fs.rmdirSync(this.#folder);
    fs.mkdirSync(systemFolder, { recursive: true });
    fs.chmodSync(systemFolder, 0o755);
    fs.symlinkSync(this.#handOver(fs.mkdtempSync(join(systemFolder, 'database-'))), this.#folder);
  }

  /** Built under another name, so that an interrupted first start leaves no half-made cluster. */
  async #create(cluster) {
    const draft = `${cluster}.new`;
    fs.rmSync(draft, { recursive: true, force: true });
    const options = [`--username=${role}`, '--auth=trust', '--encoding=UTF8', '--locale=C.UTF-8'];
    this.#run('initdb', draft, this.#durable ? options : [...options, '--no-sync']);
    const lastWords = await this.#ended;
    if (this.#child.exitCode !== 0) throw new Error(`the database could not be created: ${lastWords}`);
    fs.renameSync(draft, cluster);
  }

  #run(name, cluster, options) {
    // With a parent-death signal, PostgreSQL shuts down even when this process is killed outright.
    const command = ['--pdeathsig', 'INT', findProgram(name, cluster), '-D', cluster, ...options];
    const env = { PATH: process.env.PATH };
    this.#child = spawn('setpriv', command, { ...this.#owner, env, cwd: '/', stdio: ['ignore', 'ignore', 'pipe'] });
    let output = '';
    this.#child.stderr.on('data', (text) => (output = (output + text).slice(-1000)));
    this.#ended = once(this.#child, 'close').then(() => output.trim(), (error) => error.message);
  }

  async #waitUntilReady(cluster) {
    const pidFile = join(cluster, 'postmaster.pid');
    while (this.#child.exitCode === null && this.#child.signalCode === null) {
      const lines = (await fs.promises.readFile(pidFile, 'utf8').catch(() => '')).split('\n');
      if (Number(lines[0]) === this.#child.pid && lines.some((line) => line.trim() === 'ready')) return;
      await sleep(20);
    }
    await this.failure();
  }
}

/** The longest wait between two tries to reach a database that does not answer yet, in milliseconds. */
const longestRetryWait = 10_000;

/** The grants that Parse Server needs to make and change its tables, and what an owner runs to give them. */
const neededGrants = [
  { check: `has_database_privilege(current_user, current_database(), 'CONNECT')`,
    grant: (role, database) => `GRANT CONNECT ON DATABASE "${database}" TO "${role}"` },
  { check: `has_schema_privilege(current_user, 'public', 'USAGE')`,
    grant: (role) => `GRANT USAGE ON SCHEMA public TO "${role}"` },
  // PostgreSQL 15 no longer gives it to everyone, so a grant on the database alone is not enough.
  { check: `has_schema_privilege(current_user, 'public', 'CREATE')`,
    grant: (role) => `GRANT CREATE ON SCHEMA public TO "${role}"` },
];

/** Where a URL points, without its password. */
export function describeDatabase(uri) {
  try {
    const { username, hostname, port, pathname } = new URL(uri);
    return `${username ? `${decodeURIComponent(username)}@` : ''}${hostname}${port ? `:${port}` : ''}${pathname}`;
  } catch {
    return 'the database';
  }
}

/**
 * A database that is there already, such as a managed or replicated PostgreSQL. It is neither started nor stopped,
 * but waited for: it may come up after the backend does.
 */
export class ExistingDatabase {
  #uri;
  #log;

  constructor(uri, { log } = {}) {
    this.#uri = uri;
    this.#log = log;
  }

  /** Resolves once the database answers and its role has every grant that the backend needs. */
  async start() {
    const { default: pg } = await import('pg');
    const name = describeDatabase(this.#uri);
    for (let wait = 500; ; wait = Math.min(wait * 2, longestRetryWait)) {
      const client = new pg.Client(connectionOptions(this.#uri));
      // A broken connection rejects the query that was waiting on it, which says more.
      client.on('error', () => {});
      try {
        await client.connect();
        await this.#checkGrants(client, name);
        return { uri: this.#uri };
      } catch (error) {
        if (error.missingGrant) throw error;
        this.#log?.warn(`waiting for the database ${name}, which does not answer (${error.message}); next try in ${wait / 1000} s`);
      } finally {
        await client.end().catch(() => {});
      }
      await sleep(wait);
    }
  }

  async #checkGrants(client, name) {
    const checks = neededGrants.map(({ check }, index) => `${check} AS "${index}"`).join(', ');
    const [row] = (await client.query(`SELECT current_user AS role, current_database() AS database, ${checks}`)).rows;
    const missing = neededGrants.filter((_grant, index) => !row[index]);
    if (!missing.length) return;
    const grants = missing.map(({ grant }) => `${grant(row.role, row.database)};`).join(' ');
    const error = new Error(`the role may not make the backend's tables in ${name}. As the database's owner, run: ${grants}`);
    error.missingGrant = true;
    throw error;
  }

  /** Its connections fail one by one instead, and Parse Server answers those requests with an error. */
  failure() {
    return new Promise(() => {});
  }

  async stop() {}
}
