// The backend as an operator starts it: from its settings file, before or after its database, and on a database
// whose grants fall short.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { Database } from '../../backend/database.mjs';
import { freePort } from './freePort.mjs';

const main = new URL('../../backend/main.mjs', import.meta.url).pathname;
const scratch = fs.mkdtempSync(join(tmpdir(), 'brimstall-startup-'));
// As root, the user "postgres" has to pass through the folder.
fs.chmodSync(scratch, 0o711);

let databasePort;
let database;
const startDatabase = async () => {
  database = new Database(join(scratch, 'database'), { durable: false, port: databasePort });
  return (await database.start()).uri;
};

before(async () => {
  databasePort = await freePort();
  await startDatabase();
});
after(async () => {
  await database?.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
});

const runningBackends = new Set();
after(() => runningBackends.forEach((child) => child.kill('SIGKILL')));

/** A backend in a folder of its own, with the given settings file and environment. */
function startBackend(name, { config, environment = {} }) {
  const folder = join(scratch, name);
  fs.mkdirSync(folder);
  const configFile = join(folder, 'config');
  fs.writeFileSync(configFile, config);
  const child = spawn(process.execPath, [main, '--data', join(folder, 'data'), '--port', '0', '--config', configFile], {
    env: { PATH: process.env.PATH, HOME: folder, ...environment },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  runningBackends.add(child);
  child.on('exit', () => runningBackends.delete(child));
  let log = '';
  child.stderr.on('data', (text) => (log += text));
  const logged = async (pattern, seconds = 60) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(50)) {
      const found = pattern.exec(log);
      if (found) return found;
      if (child.exitCode !== null) break;
    }
    throw new Error(`the backend did not log ${pattern}; it logged:\n${log}`);
  };
  const exited = once(child, 'exit').then(([code]) => ({ code, log }));
  return { child, folder, logged, exited, log: () => log };
}

const databaseUrl = (role, name) => `postgres://${role}@127.0.0.1:${databasePort}/${name}`;

/** What every backend of a shared database is given. The first line of a setting wins, so `more` may replace one. */
const sharedKeys = 'BRIMSTALL_BACKEND_MASTER_KEY=master-key-of-the-region\n';
const onDatabase = (url, more = '') => `BRIMSTALL_BACKEND_DATABASE_URL=${url}\n${more}${sharedKeys}`;

async function asMaster(sql) {
  const { default: pg } = await import('../../backend/node_modules/pg/lib/index.js');
  const client = new pg.Client({ connectionString: databaseUrl('brimstall', 'postgres') });
  await client.connect();
  try {
    await client.query(sql);
  } finally {
    await client.end();
  }
}

test('the settings file names the database, every line has a time and a level, and health follows the database', { timeout: 120_000 }, async () => {
  await asMaster('CREATE DATABASE shared');
  const backend = startBackend('from-file', { config: `# the shared one\n${onDatabase(databaseUrl('brimstall', 'shared'))}` });
  const [, url] = await backend.logged(/ready at (\S+)/);
  assert.ok(!fs.existsSync(join(backend.folder, 'data', 'database')), 'no cluster of its own was made');
  for (const line of backend.log().trim().split('\n')) assert.match(line, /^\d{4}-\d\d-\d\dT[\d:.]+Z (info|warn|error): /);

  const health = async () => (await fetch(`${url}/health`)).status;
  assert.equal(await health(), 200);
  await database.stop();
  try {
    assert.equal(await health(), 503, 'a backend without its database is not healthy');
  } finally {
    await startDatabase();
  }
  let status;
  for (let tries = 0; tries < 100 && (status = await health()) !== 200; tries += 1) await sleep(100);
  assert.equal(status, 200, 'healthy again once the database is back');
  backend.child.kill('SIGTERM');
  assert.equal((await backend.exited).code, 0);
});

test('the environment wins over the settings file', { timeout: 120_000 }, async () => {
  await asMaster('CREATE DATABASE chosen');
  const backend = startBackend('environment-wins', {
    config: onDatabase(databaseUrl('brimstall', 'nowhere')),
    environment: { BRIMSTALL_BACKEND_DATABASE_URL: databaseUrl('brimstall', 'chosen') },
  });
  await backend.logged(/ready at/);
  backend.child.kill('SIGTERM');
  await backend.exited;
});

test('a backend that starts before its database waits for it and says so', { timeout: 120_000 }, async () => {
  const port = await freePort();
  const backend = startBackend('early', { config: onDatabase(`postgres://brimstall@127.0.0.1:${port}/postgres`) });
  await backend.logged(/warn: waiting for the database brimstall@127\.0\.0\.1:\d+\/postgres/);
  assert.doesNotMatch(backend.log(), /ready at/);
  const late = new Database(join(scratch, 'late-database'), { durable: false, port });
  await late.start();
  try {
    await backend.logged(/ready at/, 90);
  } finally {
    backend.child.kill('SIGTERM');
    await backend.exited;
    await late.stop();
  }
});

test('a role that may not make tables is named with the grant that it lacks', { timeout: 120_000 }, async () => {
  // What an operator gets from GRANT ALL PRIVILEGES ON DATABASE alone, on PostgreSQL 15.
  await asMaster('CREATE ROLE limited LOGIN');
  await asMaster('CREATE DATABASE owned');
  await asMaster('GRANT ALL PRIVILEGES ON DATABASE owned TO limited');
  const backend = startBackend('limited', { config: onDatabase(databaseUrl('limited', 'owned')) });
  const { code, log } = await backend.exited;
  assert.equal(code, 1);
  assert.match(log, /error: .*GRANT CREATE ON SCHEMA public TO "limited";/);
  assert.doesNotMatch(log, /\n\s+at /, 'no stack trace');
});

test('only the proxies that the settings name may say whose request it is', { timeout: 120_000 }, async () => {
  await asMaster('CREATE DATABASE proxied');
  const backend = startBackend('proxied', {
    config: onDatabase(databaseUrl('brimstall', 'proxied'), 'BRIMSTALL_BACKEND_TRUSTED_PROXIES=192.0.2.7\n'),
  });
  const [, url] = await backend.logged(/ready at (\S+)/);
  const headers = {
    'X-Parse-Application-Id': 'BrimstallLocalApplicationId0000000000001',
    'X-Parse-REST-API-Key': 'BrimstallLocalRestApiKey0000000000000001',
    'Content-Type': 'application/json',
  };
  const logIn = (number) =>
    fetch(`${url}/login`, {
      method: 'POST',
      headers: { ...headers, 'X-Forwarded-For': `198.51.100.${number % 250}` },
      body: JSON.stringify({ username: `nobody${number}`, password: 'wrong' }),
    }).then(async (response) => (await response.json()).code);
  // From loopback, which is no trusted proxy here, each spoofed address would otherwise be a new one.
  const codes = [];
  for (let number = 0; number < 101; number += 1) codes.push(await logIn(number));
  assert.equal(codes.filter((code) => code === 101).length, 100);
  assert.equal(codes[100], 155, 'the sender itself is braked');
  backend.child.kill('SIGTERM');
  await backend.exited;
});

test('backends of one database share their keys, or the second one does not start', { timeout: 120_000 }, async () => {

  await asMaster('CREATE DATABASE region');

  const url = databaseUrl('brimstall', 'region');
  const unkeyed = startBackend('unkeyed', { config: `BRIMSTALL_BACKEND_DATABASE_URL=${url}\n` });
  assert.match((await unkeyed.exited).log, /error: BRIMSTALL_BACKEND_MASTER_KEY is not set/);


  const first = startBackend('first', { config: onDatabase(url) });
  await first.logged(/ready at/);

  const second = startBackend('second', { config: onDatabase(url) });
  await second.logged(/ready at/);

  const other = startBackend('other', { config: onDatabase(url, 'BRIMSTALL_BACKEND_MASTER_KEY=a-key-of-its-own\n') });
  const { code, log } = await other.exited;
  assert.equal(code, 1);
  assert.match(log, /error: BRIMSTALL_BACKEND_MASTER_KEY differs from the one that the other backends of this database use/);
  assert.doesNotMatch(log, /a-key-of-its-own|master-key-of-the-region/, 'no key in the log');
  for (const { child, exited } of [first, second]) {
    child.kill('SIGTERM');
    await exited;
  }
});

test('a database that takes only TLS is reached with its certificate checked', { timeout: 120_000 }, async () => {
  const secure = new Database(join(scratch, 'tls-database'), { durable: false, port: await freePort(), tls: true });
  const { uri, certificate } = await secure.start();
  try {
    const plain = startBackend('plain', { config: onDatabase(uri) });
    await plain.logged(/warn: waiting for the database .*no encryption/);
    plain.child.kill('SIGKILL');

    const unchecked = startBackend('unchecked', { config: onDatabase(`${uri}?ssl=true`) });
    await unchecked.logged(/warn: waiting for the database .*self-signed certificate/);
    unchecked.child.kill('SIGKILL');

    const checked = startBackend('checked', { config: onDatabase(`${uri}?ca=${certificate}`) });
    const [, url] = await checked.logged(/ready at (\S+)/);
    assert.equal((await fetch(`${url}/health`)).status, 200);
    checked.child.kill('SIGTERM');
    await checked.exited;
  } finally {
    await secure.stop();
  }
});

test('the metrics count players and logins, in the text that a monitoring system reads, for this machine alone', { timeout: 120_000 }, async () => {
  await asMaster('CREATE DATABASE watched');
  const backend = startBackend('watched', { config: onDatabase(databaseUrl('brimstall', 'watched')) });
  const [, url] = await backend.logged(/ready at (\S+)/);
  const origin = new URL(url).origin;
  const headers = {
    'X-Parse-Application-Id': 'BrimstallLocalApplicationId0000000000001',
    'X-Parse-REST-API-Key': 'BrimstallLocalRestApiKey0000000000000001',
    'Content-Type': 'application/json',
  };
  const post = (path, body) => fetch(`${url}${path}`, { method: 'POST', headers, body: JSON.stringify(body) });
  assert.equal((await post('/users', { username: 'ann', password: 'a long password', NickName: 'Ann' })).status, 201);
  assert.equal((await post('/login', { username: 'ann', password: 'a long password' })).status, 200);
  assert.equal((await post('/login', { username: 'ann', password: 'wrong' })).status, 404);

  const response = await fetch(`${origin}/metrics`);
  assert.equal(response.status, 200);
  assert.match(response.headers.get('content-type'), /^text\/plain;.*version=0\.0\.4/);
  const text = await response.text();
  const figures = Object.fromEntries(
    text
      .split('\n')
      .filter((line) => line && !line.startsWith('#'))
      .map((line) => {
        const found = /^([a-z_]+) (\d+(\.\d+)?)$/.exec(line);
        assert.ok(found, `a sample line: ${line}`);
        return [found[1], Number(found[2])];
      }),
  );
  for (const name of Object.keys(figures)) assert.match(text, new RegExp(`# TYPE ${name} (counter|gauge)\n`));
  assert.equal(figures.brimstall_players, 1);
  assert.equal(figures.brimstall_logins_total, 1);
  assert.equal(figures.brimstall_logins_refused_total, 1);
  assert.ok(figures.brimstall_requests_refused_total >= 1);
  assert.equal(figures.brimstall_database_up, 1);

  const forwarded = await fetch(`${origin}/metrics`, { headers: { 'X-Forwarded-For': '203.0.113.9' } });
  assert.equal(forwarded.status, 404, 'not through the public proxy');
  backend.child.kill('SIGTERM');
  await backend.exited;
});
