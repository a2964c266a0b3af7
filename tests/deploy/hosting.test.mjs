// docs/hosting.md's "A region, step by step", run as an operator runs it, on the machine of its own that
// tests/deploy/HostingTest.sh makes. Every block of commands in that section is run as it stands, but for the
// passwords that it leaves to the operator. systemd is not there to start what the docs hand it: each unit is
// started here by hand from its own lines (its user, its folders, its protections, its settings files, its
// command), and a unit that ends fails the test, where systemd would have started it again. The database and the Redis are the host's:
// a fresh PostgreSQL 15 that takes passwords, and a Redis with a password, over TLS, with a certificate from an
// authority that this machine trusts. Then everything is started in several orders, and players sign in through
// the balancer to either backend, as guests and through the sandbox, and meet across two relay processes. The
// relays are followed by the referee that the docs gave its key, and a match across them ends in its verdict,
// which the backends pay through the balancer and refuse forged, also when the referee died during the match.

import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { once } from 'node:events';
import fs from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { tlsRequest } from '../backend/tlsRequest.mjs';

const tree = '/opt/brimstall';
const scratch = process.env.BRIMSTALL_HOSTING_SCRATCH;
const meetingProgram = process.env.BRIMSTALL_REGION_MEETING;
assert.ok(scratch && meetingProgram, 'run by tests/deploy/HostingTest.sh');
const logs = join(scratch, 'logs');
fs.mkdirSync(logs);

// What the docs leave to the operator to choose.
const chosen = { 'A-REDIS-PASSWORD': randomBytes(12).toString('hex'), 'A-PASSWORD': randomBytes(12).toString('hex') };
const filledIn = (text) => Object.entries(chosen).reduce((result, [from, to]) => result.replaceAll(from, to), text);

/** Where step 6, the upgrade, stands among the section's blocks of commands. */
const upgradeBlock = 5;

/** The section's blocks of commands, in order, each with its language. */
function stepByStep() {
  const docs = fs.readFileSync(join(tree, 'docs/hosting.md'), 'utf8');
  const section = docs.split(/^## /m).find((part) => part.startsWith('A region, step by step'));
  assert.ok(section, 'docs/hosting.md has a region, step by step');
  return [...section.matchAll(/^```(\w*)\n([\s\S]*?)^```$/gm)].map(([, language, body]) => ({ language, body: filledIn(body) }));
}

const systemdAsked = join(scratch, 'systemctl');
// What the shell has in place of systemd and of a remote to pull from. systemctl writes down what it is asked, and
// returns once the test has done it, as systemctl returns once systemd has.
const prelude = `set -euo pipefail
cd ${tree}
systemctl() {
    printf '%s\\n' "$*" >>${systemdAsked}
    local done
    done=${systemdAsked}.$(wc -l <${systemdAsked})
    while [[ ! -e $done ]]; do sleep 0.1; done
}
git() { if [[ $1 == pull ]]; then echo "git pull: the tree is the one under test"; else command git "$@"; fi; }
`;

/** What the shell asked of systemd from line `from` on, as [verb, unit names]. */
function systemdRequests(from = 0) {
  const lines = fs.existsSync(systemdAsked) ? fs.readFileSync(systemdAsked, 'utf8').split('\n').filter(Boolean) : [];
  return lines.slice(from).map((line) => {
    const words = line.split(/\s+/).filter((word) => !word.startsWith('--'));
    return [words[0], words.slice(1)];
  });
}

/** Runs one of the docs' blocks; `handle` does what it asks of systemd, each in turn. */
async function runBlock({ language, body }, step, handle = async () => {}) {
  const log = join(logs, `step-${step}.log`);
  const [command, args] = language === 'sql'
    ? ['psql', ['-X', '-v', 'ON_ERROR_STOP=1', '-h', postgresSockets, '-U', 'postgres', '-d', 'postgres']]
    : ['bash', ['-s']];
  const child = spawn(command, args, { stdio: ['pipe', fs.openSync(log, 'w'), fs.openSync(log, 'a')], cwd: '/' });
  child.stdin.end(language === 'sql' ? body : `${prelude}${body}`);
  const exited = once(child, 'exit');
  let handled = systemdRequests().length;
  while (child.exitCode === null && child.signalCode === null) {
    for (const asked of systemdRequests(handled)) {
      await handle(asked);
      handled += 1;
      fs.writeFileSync(`${systemdAsked}.${handled}`, '');
    }
    await Promise.race([exited, sleep(100)]);
  }
  assert.equal(child.exitCode, 0, `the docs' block ${step} (${language}) failed:\n${body}\n${fs.readFileSync(log, 'utf8')}`);
}

// ---- The services, each in a process group of its own so that nothing of it outlives the test.
const running = new Map();
// Far longer than anything here needs to end: with no match under way, a relay drains at once.
const stopPatience = 30_000;

function launch(name, command, args, { env = { PATH: process.env.PATH }, user } = {}) {
  const log = fs.openSync(join(logs, `${name}.log`), 'a');
  // Killed with the test, however the test ends.
  const as = [...(user ? ['--reuid', user, '--regid', user, '--init-groups'] : []), '--pdeathsig', 'KILL'];
  const child = spawn('setpriv', [...as, command, ...args], { stdio: ['ignore', log, log], detached: true, env, cwd: '/' });
  const ended = once(child, 'exit');
  running.set(name, { child, ended });
  return child;
}

/** Ends a service as systemd stops a unit: SIGTERM, and SIGKILL after a while. Answers how it ended. */
async function stop(name) {
  const service = running.get(name);
  if (!service) return;
  running.delete(name);
  if (service.child.exitCode === null && service.child.signalCode === null) process.kill(-service.child.pid, 'SIGTERM');
  const patience = setTimeout(() => process.kill(-service.child.pid, 'SIGKILL'), stopPatience);
  const [code, signal] = await service.ended;
  clearTimeout(patience);
  return { code, signal };
}

const logOf = (name) => fs.readFileSync(join(logs, `${name}.log`), 'utf8');

/** A unit installed in /etc/systemd/system, its lines as systemd reads them, with the instance put in. */
function unitFile(name) {
  const [base, instance] = name.split('@');
  const file = join('/etc/systemd/system', instance === undefined ? `${name}.service` : `${base}@.service`);
  const settings = new Map();
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const found = /^(\w+)=(.*)$/.exec(line);
    if (found) settings.set(found[1], [...(settings.get(found[1]) ?? []), found[2].replaceAll('%i', instance ?? '')]);
  }
  return { one: (key) => settings.get(key)?.at(-1), all: (key) => settings.get(key) ?? [] };
}

/** A command line of a unit, in words; a word in double quotes may hold spaces. */
const words = (line) => [...line.matchAll(/"([^"]*)"|(\S+)/g)].map(([, quoted, plain]) => quoted ?? plain);

/** NAME=value lines, as systemd reads an EnvironmentFile. */
function environmentFile(path) {
  const optional = path.startsWith('-');
  const file = optional ? path.slice(1) : path;
  if (!fs.existsSync(file)) {
    assert.ok(optional, `${file} is missing`);
    return {};
  }
  return Object.fromEntries(fs.readFileSync(file, 'utf8').split('\n').filter((line) => /^\w+=/.test(line)).map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]));
}

/**
 * The mounts that a unit's protections make, for a shell in a mount namespace of the unit's own: a /tmp of its own
 * (PrivateTmp), no homes (ProtectHome), and everything read-only but its own folders and /dev, /proc and /sys
 * (ProtectSystem=strict).
 */
function protections(unit, writable) {
  const lines = [];
  if (unit.one('PrivateTmp') === 'yes') {
    lines.push('mount -t tmpfs tmpfs /tmp', 'mount -t tmpfs tmpfs /var/tmp');
    writable.push('/tmp', '/var/tmp');
  }
  if (unit.one('ProtectHome') === 'yes') lines.push('for home in /home /root /run/user; do [[ ! -d $home ]] || mount -t tmpfs -o mode=000 tmpfs $home; done');
  if (unit.one('ProtectSystem') === 'strict') {
    lines.push(...writable.map((folder) => `mount --bind ${folder} ${folder}`));
    lines.push("awk '$2 !~ \"^/(proc|sys|dev)(/|$)\" { print $2 }' /proc/self/mounts | while read -r mounted; do mount -o remount,bind,ro \"$mounted\"; done");
    lines.push(...writable.map((folder) => `mount -o remount,bind,rw ${folder}`));
  }
  return lines;
}

/** What systemd does to start a unit: its folders, its protections, its user, its environment, its command. */
function startUnit(name, overrides = {}) {
  const unit = unitFile(name);
  const user = unit.one('User');
  const passwd = execFileSync('getent', ['passwd', user], { encoding: 'utf8' }).trim().split(':');
  const folders = [['StateDirectory', '/var/lib'], ['RuntimeDirectory', '/run']];
  const writable = [];
  for (const [key, parent] of folders) {
    const folder = unit.one(key);
    if (!folder) continue;
    fs.mkdirSync(join(parent, folder), { recursive: true });
    fs.chmodSync(join(parent, folder), Number.parseInt(unit.one(`${key}Mode`) ?? '755', 8));
    execFileSync('chown', [`${user}:${unit.one('Group') ?? user}`, join(parent, folder)]);
    writable.push(join(parent, folder));
  }
  const env = { PATH: '/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin', HOME: passwd[5], USER: user, LOGNAME: user, SHELL: passwd[6] };
  for (const file of unit.all('EnvironmentFile')) Object.assign(env, environmentFile(file));
  Object.assign(env, overrides);
  const script = ['set -euo pipefail', ...protections(unit, writable), 'exec "$@"'].join('\n');
  const privileges = unit.one('NoNewPrivileges') === 'yes' ? ['--no-new-privs'] : [];
  const as = ['--reuid', user, '--regid', unit.one('Group') ?? user, '--init-groups', '--pdeathsig', 'KILL', ...privileges];
  launch(name, 'unshare', ['--mount', '--propagation', 'private', 'bash', '-c', script, name, 'setpriv', ...as, ...words(unit.one('ExecStart'))], { env });
}

// ---- The host's: its authority, its PostgreSQL and its Redis.
const authority = join(scratch, 'authority');
fs.mkdirSync(authority);
const openssl = (...args) => execFileSync('openssl', args, { stdio: 'ignore' });

/** A certificate for `name`, signed by the host's authority: [certificate, key]. */
function certificateFor(name) {
  const [key, wanted, certificate] = ['key.pem', 'request.pem', 'cert.pem'].map((file) => join(authority, `${name}.${file}`));
  openssl('req', '-newkey', 'rsa:2048', '-nodes', '-subj', `/CN=${name}`, '-keyout', key, '-out', wanted);
  const names = join(authority, `${name}.names`);
  fs.writeFileSync(names, `subjectAltName=DNS:${name}\n`);
  openssl('x509', '-req', '-in', wanted, '-CA', join(authority, 'ca.pem'), '-CAkey', join(authority, 'ca.key'), '-CAcreateserial', '-days', '2', '-extfile', names, '-out', certificate);
  return [certificate, key];
}

const postgresCluster = join(scratch, 'postgresql');
const postgresSockets = join(scratch, 'postgresql-sockets');
const redisTls = {};
let caCertificate;

const hostServices = {
  postgresql: () => launch('postgresql', '/usr/lib/postgresql/15/bin/postgres', ['-D', postgresCluster, '-c', 'listen_addresses=127.0.0.1', '-c', 'port=5432', '-c', `unix_socket_directories=${postgresSockets}`, '-c', 'fsync=off'], { user: 'postgres' }),
  redis: () => launch('redis', 'redis-server', ['--port', '0', '--tls-port', '6379', '--bind', '127.0.0.1', '--tls-cert-file', redisTls.certificate, '--tls-key-file', redisTls.key, '--tls-auth-clients', 'no', '--requirepass', chosen['A-REDIS-PASSWORD'], '--save', '', '--appendonly', 'no']),
  // As nginx.service runs it, in the foreground.
  nginx: () => launch('nginx', 'nginx', ['-g', 'daemon off;']),
};

async function until(what, check, seconds = 90) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(200)) {
    for (const [name, { child }] of running) {
      if (child.exitCode !== null || child.signalCode !== null) assert.fail(`${name} ended while waiting for ${what}:\n${logOf(name)}`);
    }
    if (await check().catch(() => false)) return;
  }
  assert.fail(`${what} did not happen within ${seconds} s`);
}

// ---- As players' games reach the region.
const backendHeaders = {
  'X-Parse-Application-Id': 'BrimstallLocalApplicationId0000000000001',
  'X-Parse-REST-API-Key': 'BrimstallLocalRestApiKey0000000000000001',
  'Content-Type': 'application/json',
};

/** The backend's address for `path`, as the players' games are given it. */
const backend = (path) => new URL(`${players.BRIMSTALL_BACKEND_BASE_URL}${path}`);

/** A request to an address of the region's, as a player's game makes it: its status and parsed answer. */
function ask(method, url, body, headers = backendHeaders) {
  const { hostname, port, pathname, search } = url;
  return tlsRequest({ host: hostname, port: port || 443, ca: caCertificate, method, path: `${pathname}${search}`, headers }, body);
}

let units = [];
// The settings of the players' games.
let players;
before(async () => {
  openssl('req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=The host\'s authority', '-days', '2', '-keyout', join(authority, 'ca.key'), '-out', join(authority, 'ca.pem'));
  caCertificate = fs.readFileSync(join(authority, 'ca.pem'));
  // The system's authorities, which the relay checks the Redis's certificate against, now include the host's.
  fs.appendFileSync('/etc/ssl/certs/ca-certificates.crt', caCertificate);
  [redisTls.certificate, redisTls.key] = certificateFor('lobby.example.org');
  // The operator puts the balancer's certificate where the recipe names it.
  const [certificate, key] = certificateFor('carrom.example.org');
  fs.mkdirSync('/etc/ssl/brimstall', { recursive: true });
  fs.copyFileSync(certificate, '/etc/ssl/brimstall/fullchain.pem');
  fs.copyFileSync(key, '/etc/ssl/brimstall/privkey.pem');

  // A fresh PostgreSQL 15 whose superuser is postgres, which takes passwords over the network.
  for (const folder of [postgresCluster, postgresSockets]) {
    fs.mkdirSync(folder);
    execFileSync('chown', ['postgres:postgres', folder]);
  }
  execFileSync('setpriv', ['--reuid', 'postgres', '--regid', 'postgres', '--init-groups', '/usr/lib/postgresql/15/bin/initdb', '-D', postgresCluster, '-U', 'postgres', '--auth-local=trust', '--auth-host=scram-sha-256', '--no-sync'], { stdio: ['ignore', fs.openSync(join(logs, 'initdb.log'), 'w'), fs.openSync(join(logs, 'initdb.log'), 'a')], cwd: '/' });
  hostServices.postgresql();
  await until('PostgreSQL\'s start', async () => execFileSync('pg_isready', ['-h', postgresSockets, '-q']) !== null);

  const blocks = stepByStep();
  assert.deepEqual(blocks.map(({ language }) => language), ['sh', 'sql', 'sh', 'sh', 'sh', 'sh', ''], 'the steps as this test knows them');
  // Steps 1 to 5: the build, the database, the settings, the services, the balancer. Step 6 is the upgrade,
  // and the last block is what the players' games are given.
  for (const [index, block] of blocks.slice(0, upgradeBlock).entries()) await runBlock(block, index + 1);
  players = Object.fromEntries(blocks[upgradeBlock + 1].body.trim().split('\n').map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]));
  await stop('postgresql');

  units = systemdRequests().flatMap(([verb, names]) => (verb === 'enable' ? names : []));
  assert.ok(systemdRequests().some(([verb, names]) => verb === 'reload' && names.includes('nginx')), 'the docs reload nginx');
}, { timeout: 900_000 });

after(async () => {
  await Promise.all([...running.keys()].map(stop));
});

test('the units that the docs installed verify as systemd reads them, the second backend\'s among them', () => {
  const installed = fs.readdirSync('/etc/systemd/system').filter((name) => name.startsWith('brimstall-'));
  assert.ok(installed.includes('brimstall-backend-2.service'));
  const files = [...installed.filter((name) => !name.includes('@')), ...relays().map((name) => `${name}.service`)];
  const { status, stdout, stderr } = spawnSync('systemd-analyze', ['verify', '--man=no', ...files.map((name) => join('/etc/systemd/system', name))], { encoding: 'utf8' });
  assert.equal(`${stdout}${stderr}`, '');
  assert.equal(status, 0);
});

// ---- Everything started, in an order.
const neededFirst = ['postgresql', 'redis', 'brimstall-sandbox', 'brimstall-backend', 'brimstall-backend-2'];
/** The order in which each part finds what it needs already there: the relays and the balancer come last. */
const dependencyOrder = () => [...neededFirst, ...units.filter((name) => !neededFirst.includes(name)), 'nginx'];
const relays = () => units.filter((name) => name.startsWith('brimstall-relay@'));
const backends = () => units.filter((name) => name.startsWith('brimstall-backend'));
/** The port that a unit's command names. */
function portOf(name) {
  const command = words(unitFile(name).one('ExecStart'));
  return command[command.indexOf('--port') + 1];
}

async function startAll(order) {
  for (const name of order) {
    if (name in hostServices) hostServices[name]();
    else startUnit(name);
    // Long enough for each to find what is missing, and to say so.
    await sleep(500);
  }
  assert.equal(backends().length, 2, 'two backends');
  for (const name of backends()) {
    await until(`${name}'s health`, async () => (await fetch(`http://127.0.0.1:${portOf(name)}/parse/health`)).status === 200);
  }
  await until('the balancer\'s health', async () => (await ask('GET', backend('/health'))).status === 200);
  // Each backend's figures are for this machine alone, and the balancer does not pass them on.
  for (const name of backends()) {
    const figures = await fetch(`http://127.0.0.1:${portOf(name)}/metrics`);
    assert.equal(figures.status, 200);
    assert.match(await figures.text(), /^# TYPE \w+ (counter|gauge)$/m);
  }
  assert.equal((await ask('GET', new URL('/metrics', players.BRIMSTALL_BACKEND_BASE_URL))).status, 404);
}

/** Stops everything, the last started first; each must end on its own, as its unit's stop asks. */
async function stopAll() {
  for (const name of [...running.keys()].reverse()) {
    const { code, signal } = await stop(name);
    assert.ok(code === 0 || signal === 'SIGTERM', `${name} stopped with ${code ?? signal}:\n${logOf(name)}`);
  }
}

/** Runs `steps` with everything that it starts stopped after it, however it ends. */
async function withRegion(steps) {
  try {
    await steps();
    await stopAll();
  } finally {
    await Promise.all([...running.keys()].map(stop));
  }
}

const nginxLog = '/var/log/nginx/brimstall.access.log';
const logins = (from) => fs.readFileSync(nginxLog, 'utf8').slice(from).split('\n').filter((line) => line.includes('"POST /parse/login '));

/** Guests through the balancer, whose logins reach both backends; a Facebook player, on one account whichever answers. */
async function signIns(label) {
  const from = fs.existsSync(nginxLog) ? fs.statSync(nginxLog).size : 0;
  for (let guest = 0; guest < 3; guest += 1) {
    const username = `${label}-device-${guest}`;
    const signedUp = await ask('POST', backend('/users'), { username, password: 'QXJ', NickName: 'Guest' });
    assert.equal(signedUp.status, 201, JSON.stringify(signedUp.body));
    // Twice, so that the balancer's turns send logins to each backend.
    for (let time = 0; time < 2; time += 1) {
      const loggedIn = await ask('POST', backend('/login'), { username, password: 'QXJ' });
      assert.equal(loggedIn.status, 200, JSON.stringify(loggedIn.body));
      assert.equal(loggedIn.body.objectId, signedUp.body.objectId);
    }
  }
  await sleep(200);
  const backendPorts = backends().map(portOf);
  for (const port of backendPorts) assert.ok(logins(from).some((line) => line.includes(`upstream=127.0.0.1:${port}`)), `a login reached the backend on ${port}:\n${logins(from).join('\n')}`);

  // As the game's Java side does: the sandbox's word, at the address that players are given, then the backend's.
  const accounts = new Set();
  const answeredBy = new Set();
  let session;
  // Until each backend has signed the player in at least once.
  for (let time = 0; time < 8 && answeredBy.size < backendPorts.length; time += 1) {
    const word = await ask('POST', new URL('/facebook/sign-in', players.BRIMSTALL_SANDBOX_URL), { device: `${label}-device`, name: 'Asha' }, {});
    assert.equal(word.status, 200, JSON.stringify(word.body));
    const { id, token } = typeof word.body === 'string' ? JSON.parse(word.body) : word.body;
    const sent = fs.statSync(nginxLog).size;
    const signedIn = await ask('POST', backend('/users'), { username: id, authData: { facebook: { id, access_token: token } } });
    assert.ok([200, 201].includes(signedIn.status), JSON.stringify(signedIn.body));
    accounts.add(signedIn.body.objectId);
    await sleep(100);
    answeredBy.add(/"POST \/parse\/users .* upstream=(\S+)/.exec(fs.readFileSync(nginxLog, 'utf8').slice(sent))?.[1]);
    session = signedIn.body.sessionToken;
  }
  // The picture that other players are shown is at the backend's public address, whichever backend stored it.
  const record = await ask('GET', backend('/users/me'), undefined, { ...backendHeaders, 'X-Parse-Session-Token': session });
  assert.ok(record.body.imageURL?.startsWith(`${players.BRIMSTALL_BACKEND_BASE_URL}/graph/`), record.body.imageURL);
  assert.deepEqual([...answeredBy].sort(), backendPorts.map((port) => `127.0.0.1:${port}`).sort(), 'each backend signed the Facebook player in');
  assert.equal(accounts.size, 1, 'one account, whichever backend answered');
}

/** Two players meet across each pair of the relay processes that the players' games are given, in turn. */
async function meetings() {
  const processes = players.BRIMSTALL_RELAY_ADDRESS.split(',');
  assert.equal(processes.length, relays().length, 'the games are given every relay process');
  for (const [index, host] of processes.entries()) {
    const guest = processes[(index + 1) % processes.length];
    const log = join(logs, 'meetings.log');
    fs.appendFileSync(log, `${host} and ${guest}\n`);
    const child = spawn(meetingProgram, [host, guest], { stdio: ['ignore', fs.openSync(log, 'a'), fs.openSync(log, 'a')] });
    const [code] = await once(child, 'exit');
    assert.equal(code, 0, `players of ${host} and ${guest} did not meet:\n${fs.readFileSync(log, 'utf8')}`);
  }
}

/** A shuffle of `list` by a seed, the same each time for the same seed. */
function shuffled(list, seed) {
  const result = [...list];
  let state = seed;
  for (let index = result.length - 1; index > 0; index -= 1) {
    state = (state * 1103515245 + 12345) % 2 ** 31;
    const other = state % (index + 1);
    [result[index], result[other]] = [result[other], result[index]];
  }
  return result;
}

const freshSeed = Date.now() % 1_000_000;
// Long enough to be under way when the upgrade reaches its relay.
const matchSeconds = 6;
const orders = [
  ['everything before what it needs', () => dependencyOrder().reverse()],
  ['shuffled by seed 7', () => shuffled(dependencyOrder(), 7)],
  [`shuffled by seed ${freshSeed}`, () => shuffled(dependencyOrder(), freshSeed)],
];

for (const [what, order] of orders) {
  test(`started in any order: ${what}`, { timeout: 300_000 }, async (context) => {
    const names = order();
    context.diagnostic(names.join(', '));
    await withRegion(async () => {
      await startAll(names);
      await signIns(what.replaceAll(/\W+/g, '-'));
      await meetings();
    });
  });
}

test('the upgrade of step 6 restarts each relay once its match has ended, and the region serves on', { timeout: 600_000 }, () => withRegion(async () => {
  await startAll(dependencyOrder());
  // A match under way on the first relay process, its guest sent there from the second.
  const [first, second] = players.BRIMSTALL_RELAY_ADDRESS.split(',');
  const match = spawn(meetingProgram, [first, second, String(matchSeconds)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  for (const stream of [match.stdout, match.stderr]) stream.on('data', (text) => (said += text));
  const matchEnded = once(match, 'exit');
  await until('the match\'s start', async () => said.includes('met after'));

  const restarted = [];
  await runBlock(stepByStep()[upgradeBlock], upgradeBlock + 1, async ([verb, names]) => {
    assert.equal(verb, 'restart');
    for (const name of names) {
      const before = logOf(name).length;
      const { code } = await stop(name);
      assert.equal(code, 0, logOf(name));
      if (name.startsWith('brimstall-relay@')) assert.match(logOf(name).slice(before), /drained: no match is under way/);
      startUnit(name);
      restarted.push(name);
    }
  });
  assert.deepEqual(restarted, ['brimstall-referee', ...relays(), ...backends()]);
  assert.deepEqual(await matchEnded, [0, null], said);
  assert.match(said, /played \d+ turns/);
  // The first process waited for it: it had one room when it began to drain.
  assert.match(logOf(relays()[0]), /draining: 1 rooms left/);
  await signIns('upgraded');
  await meetings();
}));

test('the lobby unit serves the relays of this machine on a socket that only brimstall and its group may open', { timeout: 300_000 }, () => withRegion(async () => {
  startUnit('brimstall-lobby');
  const socket = '/run/brimstall/lobby.sock';
  await until('the lobby\'s socket', async () => fs.existsSync(socket));
  const owner = Number(execFileSync('id', ['-u', 'brimstall'], { encoding: 'utf8' }));
  for (const [path, mode] of [['/run/brimstall', 0o750], [socket, 0o770]]) {
    const { uid, mode: found } = fs.statSync(path);
    assert.deepEqual([uid, found & 0o777], [owner, mode], path);
  }
  // As the docs' settings file names it for a region on one machine; the environment wins over the file.
  for (const name of relays()) startUnit(name, { BRIMSTALL_RELAY_LOBBY: socket });
  await meetings();
}));

// ---- The referee: its key as the docs made it, the relays following it, and its verdicts paid.
test('the referee\'s key is made once, its seed for its own user alone, and its public half is the backends\'', () => {
  const seed = fs.readFileSync('/etc/brimstall/referee/referee.key', 'utf8').trim();
  assert.equal(environmentFile('/etc/brimstall/referee.conf').BRIMSTALL_REFEREE_KEY, seed);
  const printed = execFileSync(join(tree, 'scripts/referee-key.sh'), ['/etc/brimstall/referee'], { encoding: 'utf8' }).trim().split('\n');
  assert.deepEqual(printed, [seed, environmentFile('/etc/brimstall/server.conf').BRIMSTALL_REFEREE_PUBLIC_KEY], 'run again, the same pair');
  const { uid, mode } = fs.statSync('/etc/brimstall/referee.conf');
  assert.deepEqual([uid, mode & 0o777], [Number(execFileSync('id', ['-u', unitFile('brimstall-referee').one('User')], { encoding: 'utf8' })), 0o600]);
  assert.notEqual(unitFile('brimstall-referee').one('User'), unitFile('brimstall-backend').one('User'), 'the backend cannot read the seed');
  assert.equal(spawnSync('setpriv', ['--reuid', 'brimstall', '--regid', 'brimstall', '--init-groups', 'cat', '/etc/brimstall/referee.conf']).status, 1);
});

/** A guest signed up through the balancer: its id and session. */
async function guest(name) {
  const signedUp = await ask('POST', backend('/users'), { username: `${name}-${freshSeed}`, password: 'QXJ', NickName: 'Guest' });
  assert.equal(signedUp.status, 201, JSON.stringify(signedUp.body));
  return { id: signedUp.body.objectId, token: signedUp.body.sessionToken };
}

/** The game's requests of the ledger, through the balancer: the answers, in order. */
async function record(player, ...requests) {
  const { status, body } = await ask('POST', backend('/functions/record'), { requests }, { ...backendHeaders, 'X-Parse-Session-Token': player.token });
  assert.equal(status, 200, JSON.stringify(body));
  return body.result.answers;
}

/**
 * A match begun across the first two relay processes, before their referee. `decide()` has the guest quit and
 * answers the referee's verdict as the host's game hands it to the backend for `player`.
 */
async function matchUnderWay(player) {
  const [first, second] = players.BRIMSTALL_RELAY_ADDRESS.split(',');
  const match = spawn(meetingProgram, [first, second, 'verdict', player.id], { stdio: ['pipe', 'pipe', 'pipe'] });
  let said = '';
  for (const stream of [match.stdout, match.stderr]) stream.on('data', (text) => (said += text));
  const ended = once(match, 'exit');
  await until('the match\'s start', async () => said.includes('under way') || match.exitCode !== null);
  assert.match(said, /under way/);
  return {
    decide: async () => {
      match.stdin.end('quit\n');
      assert.deepEqual(await ended, [0, null], said);
      return JSON.parse(said.split('\n').find((line) => line.startsWith('{')));
    },
  };
}

const profile = 'a1b2c3d4e5f60718';

test('a match played across the relays ends in the referee\'s verdict, which the backend pays through the balancer and no forgery of it', { timeout: 300_000 }, () => withRegion(async () => {
  await startAll(dependencyOrder());
  for (const name of relays()) {
    await until(`${name} followed by the referee`, async () => logOf(name).includes('the referee at 127.0.0.1:5060 follows this relay\'s rooms'));
  }
  const winner = await guest('winner');
  const [entered] = await record(winner, { key: `${profile}-1`, kind: 'match_entered', room: 1, mode: 'online' });
  assert.equal(entered.refused, undefined, JSON.stringify(entered));
  const verdict = await (await matchUnderWay(winner)).decide();
  assert.match(verdict.verdict, /^brimstall-verdict\/1 room=\S+ match=1 outcome=1 reason=2 type=1 /);
  assert.equal(verdict.seat, 1);
  // The referee followed the room from its start, as its log says.
  const room = /room=(\S+)/.exec(verdict.verdict)[1];
  assert.match(logOf('brimstall-referee'), new RegExp(`room ${room}: match 1 begins`));

  // Forged: the verdict's outcome turned, a signature of another key, and the seat's word for another account.
  const other = await guest('other');
  await record(other, { key: `${profile}-1`, kind: 'match_entered', room: 1, mode: 'online' });
  const forgeries = [
    [{ ...verdict, verdict: verdict.verdict.replace('outcome=1', 'outcome=2'), seat: 2 }, 'the verdict is not signed by the referee'],
    [{ ...verdict, signature: verdict.signature.replace(/^./, (digit) => (digit === '0' ? '1' : '0')) }, 'the verdict is not signed by the referee'],
    [verdict, 'the seat does not vouch for this player'],
  ];
  for (const [index, [forged, why]] of forgeries.entries()) {
    const [answer] = await record(other, { key: `${profile}-${index + 2}`, kind: 'match_result', entered: `${profile}-1`, won: true, ...forged });
    assert.equal(answer.refused, why);
  }

  const [paid] = await record(winner, { key: `${profile}-2`, kind: 'match_result', entered: `${profile}-1`, won: false, ...verdict });
  assert.equal(paid.refused, undefined, JSON.stringify(paid));
  assert.ok(paid.prize > 0, JSON.stringify(paid));
  // Once only, even for a match entered again.
  await record(winner, { key: `${profile}-3`, kind: 'match_entered', room: 1, mode: 'online' });
  const [again] = await record(winner, { key: `${profile}-4`, kind: 'match_result', entered: `${profile}-3`, won: true, ...verdict });
  assert.equal(again.refused, 'the verdict has been counted already');
}));

test('a referee that dies in a match is started again by its unit and rules on the match from the relays\' story', { timeout: 300_000 }, () => withRegion(async () => {
  assert.match(unitFile('brimstall-referee').one('Restart'), /^(on-failure|on-abnormal|always)$/, 'systemd starts the referee again after a crash');
  await startAll(dependencyOrder());
  const winner = await guest('survivor');
  await record(winner, { key: `${profile}-1`, kind: 'match_entered', room: 1, mode: 'online' });
  const match = await matchUnderWay(winner);

  // Killed as a crash kills it, and started again as its unit's Restart does.
  const referee = running.get('brimstall-referee');
  running.delete('brimstall-referee');
  const before = logOf(relays()[0]).length;
  process.kill(-referee.child.pid, 'SIGKILL');
  await referee.ended;
  await sleep(Number.parseFloat(unitFile('brimstall-referee').one('RestartSec') ?? '0.1') * 1000);
  startUnit('brimstall-referee');
  await until('the relay following the new referee', async () => logOf(relays()[0]).slice(before).includes('follows this relay\'s rooms'));

  const verdict = await match.decide();
  assert.match(verdict.verdict, / outcome=1 reason=2 /);
  const [paid] = await record(winner, { key: `${profile}-2`, kind: 'match_result', entered: `${profile}-1`, won: true, ...verdict });
  assert.ok(paid.prize > 0, JSON.stringify(paid));
}));
