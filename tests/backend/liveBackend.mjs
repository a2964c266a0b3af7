// A real backend on a real PostgreSQL, with the platforms' sandbox beside it, and the calls that a game or a
// hostile client of its REST API makes to it.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { Backend } from '../../backend/backend.mjs';
import { SandboxService } from '../../sandbox/service.mjs';

/** Starts both before the file's tests and stops them after; `name` names the scratch folder. */
export function liveBackend(name) {
  const scratch = fs.mkdtempSync(join(tmpdir(), `brimstall-${name}-`));
  // As root, the user "postgres" has to pass through the folder.
  fs.chmodSync(scratch, 0o711);
  const sandbox = new SandboxService({ folder: join(scratch, 'sandbox') });
  const live = { sandbox, backend: undefined };

  before(async () => {
    fs.mkdirSync(join(scratch, 'sandbox'));
    await sandbox.start();
    live.backend = new Backend({ folder: join(scratch, 'backend'), host: '127.0.0.1', port: 0, durable: false, sandboxUrl: sandbox.url });
    await live.backend.start();
  });
  after(async () => {
    await live.backend?.stop();
    await sandbox.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  });

  async function call(method, path, body, { token, master } = {}) {
    const { backend } = live;
    const headers = { 'X-Parse-Application-Id': backend.appId, 'Content-Type': 'application/json' };
    if (master) headers['X-Parse-Master-Key'] = backend.masterKey;
    else headers['X-Parse-REST-API-Key'] = backend.restKey;
    if (token) headers['X-Parse-Session-Token'] = token;
    const response = await fetch(backend.url + path, { method, headers, body: body && JSON.stringify(body) });
    return { status: response.status, body: await response.json() };
  }

  let accounts = 0;
  async function signUp(fields = {}) {
    accounts += 1;
    const address = `${name}${accounts}-${process.pid}@example.com`;
    const { status, body } = await call('POST', '/users', { username: address, password: 'correct horse', NickName: 'Tester', ...fields });
    assert.equal(status, 201, JSON.stringify(body));
    return { id: body.objectId, token: body.sessionToken };
  }

  /** As the game asks: the requests waiting in its journal, in one call. */
  async function ask(player, ...requests) {
    const { status, body } = await call('POST', '/functions/record', { requests }, { token: player.token });
    assert.equal(status, 200, JSON.stringify(body));
    return body.result;
  }

  const record = async (player) => (await call('GET', `/users/${player.id}`, undefined, { master: true })).body;
  const setUp = (player, fields) => call('PUT', `/users/${player.id}`, fields, { master: true });

  /** Every stored counter equals the sum of the player's rows, and every owned striker has its row. */
  async function assertBalanced(player) {
    const { status, body } = await call('POST', '/functions/audit', { player: player.id }, { master: true });
    assert.equal(status, 200, JSON.stringify(body));
    const audit = body.result;
    for (const [field, sum] of Object.entries(audit.sums)) assert.equal(audit.record[field], sum, field);
    assert.deepEqual(audit.strikers.join(','), audit.record.unlocked_strikers);
  }

  return Object.assign(live, { call, signUp, ask, record, setUp, assertBalanced });
}
