// The balancer recipes of deploy/, as they stand, in front of two real backends on one PostgreSQL: a guest signs up
// and logs in through each balancer and either backend, HAProxy's check leaves out a backend that is killed, and no
// password reaches either balancer's log.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { Database } from '../../backend/database.mjs';
import { freePort } from './freePort.mjs';
import { tlsRequest } from './tlsRequest.mjs';

const root = new URL('../../', import.meta.url).pathname;
const scratch = fs.mkdtempSync(join(tmpdir(), 'brimstall-balancers-'));
// As root, the user "postgres" has to pass through the folder, and nginx's workers run as "nobody".
fs.chmodSync(scratch, 0o711);

const headers = {
  'X-Parse-Application-Id': 'BrimstallLocalApplicationId0000000000001',
  'X-Parse-REST-API-Key': 'BrimstallLocalRestApiKey0000000000000001',
  'Content-Type': 'application/json',
};

const children = new Set();
function run(command, args, logFile) {
  const log = fs.openSync(logFile, 'a');
  // In a group of its own, so that nginx's workers end with it.
  const child = spawn(command, args, { stdio: ['ignore', log, log], detached: true });
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}

async function until(what, check, seconds = 60) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    if (await check().catch(() => false)) return;
  }
  throw new Error(`${what} did not happen within ${seconds} s`);
}

let database;
let sandbox;
const backends = [];
const balancers = {};
let certificate;

/** A request through a balancer, as a player's game makes it: the status and the parsed answer. */
function ask(port, method, path, body, base = '/parse') {
  return tlsRequest({ host: '127.0.0.1', port, servername: 'localhost', ca: certificate, method, path: `${base}${path}`, headers }, body);
}

/** The recipe's file with this machine's ports and paths in place of the operator's. */
function recipe(name, replacements) {
  let text = fs.readFileSync(join(root, 'deploy', name), 'utf8');
  for (const [from, to] of replacements) {
    assert.ok(text.includes(from), `${name} names ${from}`);
    text = text.replaceAll(from, to);
  }
  return text;
}

let config;
async function startBackend(number, port) {
  const child = run(process.execPath, [join(root, 'backend/main.mjs'), '--config', config, '--data', join(scratch, `backend-${number}`), '--port', String(port)], join(scratch, `backend-${number}.log`));
  backends[number - 1] = { port, child };
  await until(`backend ${number}'s start`, async () => (await fetch(`http://127.0.0.1:${port}/parse/health`)).status === 200);
}

before(async () => {
  database = new Database(join(scratch, 'database'), { durable: false, port: await freePort() });
  const { uri } = await database.start();
  // The platforms' sandbox, which vouches for Facebook sign-ins.
  const sandboxPort = await freePort();
  run(process.execPath, [join(root, 'sandbox/main.mjs'), '--data', join(scratch, 'sandbox'), '--port', String(sandboxPort)], join(scratch, 'sandbox.log'));
  sandbox = `http://127.0.0.1:${sandboxPort}`;
  await until('the sandbox\'s start', async () => (await fetch(`${sandbox}/health`)).ok);
  config = join(scratch, 'server.conf');
  fs.writeFileSync(config, `BRIMSTALL_BACKEND_DATABASE_URL=${uri}\nBRIMSTALL_BACKEND_MASTER_KEY=${'7'.repeat(64)}\nBRIMSTALL_SANDBOX_URL=${sandbox}\n`, { mode: 0o600 });
  await startBackend(1, await freePort());
  await startBackend(2, await freePort());

  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=localhost', '-addext', 'subjectAltName=DNS:localhost', '-days', '2', '-keyout', join(scratch, 'key.pem'), '-out', join(scratch, 'cert.pem')], { stdio: 'ignore' });
  certificate = fs.readFileSync(join(scratch, 'cert.pem'));
  fs.writeFileSync(join(scratch, 'haproxy.pem'), Buffer.concat([certificate, fs.readFileSync(join(scratch, 'key.pem'))]));
  const [first, second] = backends.map(({ port }) => `127.0.0.1:${port}`);
  const sandboxAddress = `127.0.0.1:${sandboxPort}`;

  const nginxPort = await freePort();
  fs.writeFileSync(join(scratch, 'brimstall.conf'), recipe('nginx/brimstall.conf', [
    ['listen 443 ssl', `listen 127.0.0.1:${nginxPort} ssl`],
    ['127.0.0.1:1337', first],
    ['127.0.0.1:1339', second],
    ['127.0.0.1:1338', sandboxAddress],
    ['/etc/ssl/brimstall/fullchain.pem', join(scratch, 'cert.pem')],
    ['/etc/ssl/brimstall/privkey.pem', join(scratch, 'key.pem')],
    ['/var/log/nginx/brimstall.access.log', join(scratch, 'nginx-access.log')],
  ]));
  // nginx's own frame around a file of conf.d/, with its state in the scratch folder.
  fs.writeFileSync(join(scratch, 'nginx.conf'), [
    'daemon off;', `pid ${join(scratch, 'nginx.pid')};`, `error_log ${join(scratch, 'nginx-error.log')};`, 'events {}',
    `http { client_body_temp_path ${join(scratch, 'nginx-body')}; proxy_temp_path ${join(scratch, 'nginx-proxy')};`,
    `include ${join(scratch, 'brimstall.conf')}; }`, ''].join('\n'));
  run('nginx', ['-p', scratch, '-c', join(scratch, 'nginx.conf')], join(scratch, 'nginx.out'));

  const haproxyPort = await freePort();
  fs.writeFileSync(join(scratch, 'haproxy.cfg'), recipe('haproxy/brimstall.cfg', [
    ['log /dev/log local0', 'log stdout format raw local0'],
    ['bind :443', `bind 127.0.0.1:${haproxyPort}`],
    ['/etc/haproxy/brimstall.pem', join(scratch, 'haproxy.pem')],
    ['127.0.0.1:1337', first],
    ['127.0.0.1:1339', second],
    ['127.0.0.1:1338', sandboxAddress],
  ]));
  run('haproxy', ['-db', '-f', join(scratch, 'haproxy.cfg')], join(scratch, 'haproxy.log'));

  Object.assign(balancers, { nginx: nginxPort, haproxy: haproxyPort });
  for (const [name, port] of Object.entries(balancers)) {
    await until(`${name}'s start`, async () => (await ask(port, 'GET', '/health')).status === 200, 20);
  }
});

after(async () => {
  children.forEach((child) => process.kill(-child.pid, 'SIGKILL'));
  await database?.stop();
  fs.rmSync(scratch, { recursive: true, force: true });
});

const logOf = (name) => fs.readFileSync(join(scratch, name), 'utf8');
// The backend's ports that a balancer's log names for the requests to this path.
const servedBy = (log, path) => log.split('\n').filter((line) => line.includes(path));

test('a guest signs up and logs in through each balancer and either backend, and no password is logged', { timeout: 120_000 }, async () => {
  const passwords = [];
  for (const [name, port] of Object.entries(balancers)) {
    for (let guest = 0; guest < 4; guest += 1) {
      const username = `guest${name}${guest}`;
      const password = `Secret-${name}-${guest}-${Date.now()}`;
      passwords.push(password);
      const signedUp = await ask(port, 'POST', '/users', { username, password, NickName: 'Guest' });
      assert.equal(signedUp.status, 201, JSON.stringify(signedUp.body));
      const loggedIn = await ask(port, 'POST', '/login', { username, password });
      assert.equal(loggedIn.status, 200, JSON.stringify(loggedIn.body));
      assert.equal(loggedIn.body.objectId, signedUp.body.objectId);
      // An old client that puts the password in the query string.
      const query = `/login?username=${username}&password=${encodeURIComponent(password)}`;
      await ask(port, 'GET', query);
    }
  }
  await sleep(500);
  const nginxLog = logOf('nginx-access.log');
  const haproxyLog = logOf('haproxy.log');
  const ports = backends.map(({ port }) => `127.0.0.1:${port}`);
  for (const port of ports) assert.ok(servedBy(nginxLog, 'POST /parse/login').some((line) => line.includes(port)), `nginx sent a login to ${port}`);
  for (const server of ['backend1', 'backend2']) assert.ok(servedBy(haproxyLog, 'POST /parse/login').some((line) => line.includes(`/${server} `)), `HAProxy sent a login to ${server}`);
  for (const password of passwords) {
    assert.ok(!nginxLog.includes(password) && !haproxyLog.includes(password), 'no password in a balancer\'s log');
    assert.ok(!nginxLog.includes(encodeURIComponent(password)) && !haproxyLog.includes(encodeURIComponent(password)));
  }
  assert.ok(servedBy(nginxLog, 'GET /parse/login').length > 0 && servedBy(haproxyLog, 'GET /parse/login').length > 0, 'the logs keep the request line');
});

test('a Facebook player signs in through each balancer with a token that the sandbox gave through it, on one account', { timeout: 120_000 }, async () => {
  const ids = new Set();
  for (const port of [...Object.values(balancers), ...Object.values(balancers)]) {
    // A token opens the account once: each sign-in asks the sandbox for a new one, as the game does, through the
    // balancer.
    const word = await ask(port, 'POST', '/facebook/sign-in', { device: 'device-1', name: 'Asha' }, '');
    assert.equal(word.status, 200, JSON.stringify(word.body));
    const { id, token } = typeof word.body === 'string' ? JSON.parse(word.body) : word.body;
    const signedIn = await ask(port, 'POST', '/users', { username: id, authData: { facebook: { id, access_token: token } } });
    assert.ok([200, 201].includes(signedIn.status), JSON.stringify(signedIn.body));
    assert.ok(signedIn.body.sessionToken);
    ids.add(signedIn.body.objectId);
  }
  assert.equal(ids.size, 1, 'one account, whichever backend answered');
});

test('HAProxy leaves out a backend that is killed, and nginx stops sending to it', { timeout: 120_000 }, async () => {
  const killedAt = Date.now();
  process.kill(-backends[1].child.pid, 'SIGKILL');
  await until('HAProxy\'s check taking backend2 out', async () => /backend2 is DOWN/.test(logOf('haproxy.log')), 10);
  const leftOutAfter = Date.now() - killedAt;
  assert.ok(leftOutAfter < 5000, `left out after ${leftOutAfter} ms`);
  console.log(`HAProxy left the killed backend out after ${leftOutAfter} ms`);
  for (const [name, port] of Object.entries(balancers)) {
    for (let request = 0; request < 8; request += 1) {
      const username = `after${name}${request}`;
      const signedUp = await ask(port, 'POST', '/users', { username, password: 'p', NickName: 'Guest' });
      assert.equal(signedUp.status, 201, `${name}: ${JSON.stringify(signedUp.body)}`);
      assert.equal((await ask(port, 'POST', '/login', { username, password: 'p' })).status, 200);
    }
  }
});

test('a request that reached a backend which then failed is sent again only when it is safe to', { timeout: 120_000 }, async () => {
  // In place of the killed backend: healthy to HAProxy's check, and for any other request it reads the request and
  // then hangs up without an answer, as a backend that dies in the middle of a request does.
  const received = [];
  const dying = createServer((socket) => {
    socket.on('error', () => {});
    socket.on('data', (data) => {
      const [method, path] = data.toString().split(' ');
      if (path === '/parse/health') return socket.end('HTTP/1.1 200 OK\r\ncontent-length: 0\r\n\r\n');
      received.push(`${method} ${path}`);
      socket.destroy();
    });
  }).listen(backends[1].port, '127.0.0.1');
  await once(dying, 'listening');
  try {
    await until('HAProxy\'s check taking backend2 back', async () => /backend2 is UP/.test(logOf('haproxy.log')), 10);
    for (const [name, port] of Object.entries(balancers)) {
      received.length = 0;
      const answers = [];
      for (let request = 0; request < 6; request += 1) {
        answers.push(await ask(port, 'POST', '/login', { username: `nobody${name}${request}`, password: 'p' }).then(({ status }) => status, (error) => `${name} ${error}`));
      }
      const reachedTheDyingOne = received.filter((line) => line === 'POST /parse/login').length;
      assert.ok(reachedTheDyingOne > 0, `${name} sent a login to each backend`);
      // Each of those came back as an error, never as the other backend's answer to the same login sent again.
      assert.equal(answers.filter((status) => status >= 500).length, reachedTheDyingOne, `${name}: ${answers}`);
      // A GET that met the same fate is sent to the other backend, whenever the balancer tries the dying one again.
      received.length = 0;
      for (let request = 0; request < 40 && !received.includes('GET /parse/users?limit=1'); request += 1) {
        const { status } = await ask(port, 'GET', '/users?limit=1').catch((error) => ({ status: `${name} ${error}` }));
        assert.equal(status, 200);
        await sleep(100);
      }
      assert.ok(received.includes('GET /parse/users?limit=1'), `${name} sent a GET to each backend: ${received}`);
    }
  } finally {
    dying.close();
  }
});

test('after a restart of everything, nginx takes the backends back within its fail_timeout', { timeout: 120_000 }, async () => {
  process.kill(-backends[0].child.pid, 'SIGKILL');
  // Requests while nothing answers leave both backends out.
  for (let request = 0; request < 8; request += 1) assert.equal((await ask(balancers.nginx, 'GET', '/health')).status, 502);
  await Promise.all(backends.map(({ port }, index) => startBackend(index + 1, port)));
  const backAt = Date.now();
  await until('nginx taking a backend back', async () => (await ask(balancers.nginx, 'GET', '/health')).status === 200, 20);
  const leftOutFor = Date.now() - backAt;
  console.log(`nginx answered ${leftOutFor} ms after both backends were back`);
  assert.ok(leftOutFor < 2500, `nginx kept both backends out for ${leftOutFor} ms`);
});
