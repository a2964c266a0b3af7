#!/usr/bin/env node
// Runs the backend until it is interrupted. docs/hosting.md tells more.

import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { Backend } from './backend.mjs';
import { log } from './log.mjs';
import { defaultConfigFile, loadConfig } from './settings.mjs';

const usage = `Usage: backend/main.mjs --data FOLDER [--host ADDRESS] [--port N] [--public-url URL] [--config FILE]

  --data FOLDER     where the database, the master key and the mail are kept
  --host ADDRESS    the address to listen on (127.0.0.1)
  --port N          the port to listen on (1337; 0 takes a free one)
  --public-url URL  the base URL as players reach it, for the links in mails and the pictures' addresses
                    (BRIMSTALL_BACKEND_PUBLIC_URL; else the address it listens on)
  --config FILE     the settings, as lines NAME=value (${defaultConfigFile()}); the environment wins

With BRIMSTALL_BACKEND_DATABASE_URL set to postgres://USER:PASSWORD@HOST:PORT/DATABASE, the data is kept in that
database rather than in FOLDER. BRIMSTALL_SANDBOX_URL names the platforms' sandbox, whose word opens Facebook
accounts and grants packs; BRIMSTALL_FACEBOOK_APP_ID a real Facebook application, asked in its place for sign-ins.`;

function readOptions() {
  const text = { type: 'string' };
  const options = { data: text, host: text, port: text, 'public-url': text, config: text };
  let values;
  try {
    ({ values } = parseArgs({ options }));
  } catch (error) {
    console.error(error.message);
  }
  if (!values?.data) {
    console.error(usage);
    process.exit(2);
  }
  const { data, host = '127.0.0.1', port = 1337, config } = values;
  loadConfig(config ?? defaultConfigFile(), { required: config !== undefined, warn: log.warn });
  // A setting, not an option: its password would show in the list of processes.
  const databaseUrl = process.env.BRIMSTALL_BACKEND_DATABASE_URL || undefined;
  // Also a setting, so that a service's unit, which cannot know it, need not name it.
  const publicUrl = values['public-url'] ?? (process.env.BRIMSTALL_BACKEND_PUBLIC_URL || undefined);
  return { folder: resolve(data), host, port: Number(port), publicUrl, databaseUrl };
}

async function serve(backend) {
  await backend.start();
  log.info(`ready at ${backend.url}`);
  await backend.failure();
}

const interrupted = new Promise((done) => ['SIGINT', 'SIGTERM', 'SIGHUP'].forEach((name) => process.on(name, done)));
let backend;
try {
  backend = new Backend(readOptions());
  await Promise.race([serve(backend), interrupted]);
} catch (error) {
  log.error(error.message ?? error);
  process.exitCode = 1;
}
await backend?.stop();
process.exit();
