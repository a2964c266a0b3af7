// Runs a backend for TestBackend.cpp in FOLDER, until the process OWNER has gone; then removes the folder.
// Usage: throwaway-backend.mjs FOLDER OWNER [SESSION_SECONDS]

import fs from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Backend } from '../../backend/backend.mjs';

const [folder, owner, sessionSeconds] = process.argv.slice(2);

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

const backend = new Backend({
  folder,
  host: '127.0.0.1',
  port: 0,
  durable: false,
  sessionSeconds: sessionSeconds ? Number(sessionSeconds) : undefined,
});
backend.start().then(
  () => report({ ...backend, pid: process.pid }),
  (error) => report({ error: String(error.message ?? error) }),
);
// A test stops and starts the backend with these; each is acknowledged in the file "port".
const acknowledge = (state) => fs.writeFileSync(join(folder, 'port'), state, { mode: 0o600 });
process.on('SIGUSR1', () => backend.closePort().then(() => acknowledge('closed')));
process.on('SIGUSR2', () => backend.reopenPort().then(() => acknowledge('open')));
process.on('SIGHUP', () => {
  backend.loseNextAnswer();
  acknowledge('losing');
});
await Promise.race([ownerGone(), new Promise((done) => process.on('SIGTERM', done))]);
await backend.stop();
process.exit();
