// Runs a backend for TestBackend.cpp in FOLDER, until the process OWNER has gone; then removes the folder. The
// platforms' sandbox runs beside it, as a process of its own, and keeps its key in FOLDER/sandbox; with
// BRIMSTALL_SANDBOX_URL set, the backend trusts that sandbox instead.
// SESSION_SECONDS, when not 0, is how long a session lasts without use. With a DATABASE_URL the backend keeps its
// data there. With "database" in its place, only a database runs, on a free port of the loopback address, as a
// PostgreSQL that the backend is given would. A PORT other than 0 is where the backend listens, as a backend
// started again in the place of one that died does.
// Usage: throwaway-backend.mjs FOLDER OWNER [SESSION_SECONDS [DATABASE_URL | database [PORT]]]

import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import { once } from 'node:events';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Backend } from '../../backend/backend.mjs';
import { Database } from '../../backend/database.mjs';

const [folder, owner, sessionSeconds, databaseUrl, port = '0'] = process.argv.slice(2);

// Backends that share a database share their keys, as the settings of an operator give them.
if (databaseUrl && databaseUrl !== 'database') {
  process.env.BRIMSTALL_BACKEND_MASTER_KEY ||= createHash('sha256').update(`master key ${databaseUrl}`).digest('hex');
}

async function ownerGone() {
  const stat = () => fs.promises.readFile(`/proc/${owner}/stat`, 'utf8').catch(() => '');
  while (/\) [^Z] /.test(await stat())) await sleep(50);
}

function report(status) {
  fs.writeFileSync(join(folder, 'status.part'), JSON.stringify(status), { mode: 0o600 });
  fs.renameSync(join(folder, 'status.part'), join(folder, 'status.json'));
}

// Throws if another test was quicker. As root, the user "postgres" has to pass through the folder.
fs.mkdirSync(folder);
fs.chmodSync(folder, 0o711);
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true, maxRetries: 5 }));

const log = fs.openSync(join(folder, 'log'), 'a', 0o600);
process.stdout.write = process.stderr.write = (text) => fs.writeSync(log, text) > 0;

async function freePort() {
  const server = createServer().listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

/** Reports the URL of its database, and nothing else. */
class DatabaseOnly {
  #database;

  async start() {
    this.#database = new Database(join(folder, 'database'), { durable: false, port: await freePort() });
    ({ uri: this.uri } = await this.#database.start());
  }

  stop() {
    return this.#database?.stop();
  }

  // A database stopped and started again keeps its data, its port and so its URL.
  closePort() {
    return this.#database.stop();
  }

  async reopenPort() {
    await this.#database.start();
  }
}

/** Resolves to the sandbox's URL once it answers. It ends with this process. */
async function startSandbox() {
  const program = new URL('../../sandbox/main.mjs', import.meta.url).pathname;
  const options = ['--data', join(folder, 'sandbox'), '--port', '0'];
  const child = spawn(process.execPath, [program, ...options], { stdio: ['ignore', 'pipe', 'inherit'] });
  process.on('exit', () => child.kill());
  let output = '';
  for await (const text of child.stdout) {
    output += text;
    const ready = /ready at (\S+)/.exec(output);
    if (ready) return ready[1];
  }
  throw new Error(`The sandbox did not start: ${output}`);
}

async function start() {
  if (databaseUrl === 'database') {
    const database = new DatabaseOnly();
    await database.start();
    return database;
  }
  // Another backend's, for one of several behind a balancer, which all trust one sandbox.
  const sandboxUrl = process.env.BRIMSTALL_SANDBOX_URL || (await startSandbox());
  const backend = new Backend({
    folder,
    host: '127.0.0.1',
    port: Number(port),
    durable: false,
    sessionSeconds: Number(sessionSeconds) > 0 ? Number(sessionSeconds) : undefined,
    databaseUrl,
    sandboxUrl,
  });
  await backend.start();
  return Object.assign(backend, { sandboxUrl, sandboxKeyFile: join(folder, 'sandbox', 'signing-key.pem') });
}

const started = start();
started.then(
  (backend) => report({ ...backend, pid: process.pid }),
  (error) => report({ error: String(error.message ?? error) }),
);
// A test stops and starts the backend with these; each is acknowledged in the file "port".
const acknowledge = (state) => fs.writeFileSync(join(folder, 'port'), state, { mode: 0o600 });
process.on('SIGUSR1', () => started.then((backend) => backend.closePort()).then(() => acknowledge('closed')));
process.on('SIGUSR2', () => started.then((backend) => backend.reopenPort()).then(() => acknowledge('open')));
process.on('SIGHUP', () =>
  started.then((backend) => {
    backend.loseNextAnswer();
    acknowledge('losing');
  }),
);
await Promise.race([ownerGone(), new Promise((done) => process.on('SIGTERM', done))]);
await started.then((backend) => backend.stop(), () => {});
process.exit();
