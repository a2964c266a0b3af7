#!/usr/bin/env node
// Runs the sandbox of the platforms until it is interrupted. docs/hosting.md tells more.

import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { SandboxService } from './service.mjs';

const usage = `Usage: sandbox/main.mjs --data FOLDER [--host ADDRESS] [--port N]

  --data FOLDER     where the signing key is kept
  --host ADDRESS    the address to listen on (127.0.0.1)
  --port N          the port to listen on (0 takes a free one)`;

function readOptions() {
  const text = { type: 'string' };
  try {
    const { values } = parseArgs({ options: { data: text, host: text, port: text } });
    const { data, host = '127.0.0.1', port = 0 } = values;
    if (data) return { folder: resolve(data), host, port: Number(port) };
  } catch (error) {
    console.error(error.message);
  }
  console.error(usage);
  process.exit(2);
}

const service = new SandboxService(readOptions());
const interrupted = new Promise((done) => ['SIGINT', 'SIGTERM', 'SIGHUP'].forEach((name) => process.on(name, done)));
try {
  await service.start();
  console.log(`ready at ${service.url}`);
  await interrupted;
} catch (error) {
  console.error(error.message ?? error);
  process.exitCode = 1;
}
await service.stop().catch(() => {});
process.exit();
