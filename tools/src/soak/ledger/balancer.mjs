// A load balancer in front of two backends, as unkind to requests for a record as real ones can be: it holds
// them, sends them to both backends, sends them again to the other when the first is slow, and cuts their
// answers. It writes its port to PORT_FILE, what it did to PORT_FILE.counts, and ends with the process OWNER
// or once PORT_FILE has gone. It reads the backends' addresses, one a line, from PORT_FILE.backends before
// each request, as a balancer learns of a backend that has been replaced.
// Usage: balancer.mjs PORT_FILE OWNER SEED

import fs from 'node:fs';
import { once } from 'node:events';
import { createServer } from 'node:http';
import { setTimeout as sleep } from 'node:timers/promises';

const [portFile, owner, seed] = process.argv.slice(2);
let backends = [];

/** A small seeded generator, so that a case plays again as it did. */
let state = Number(seed) >>> 0 || 1;
const random = () => {
  state ^= state << 13;
  state ^= state >>> 17;
  state ^= state << 5;
  return (state >>> 0) / 2 ** 32;
};

const longestHoldMs = 400;
const counts = { held: 0, doubled: 0, retried: 0, cut: 0 };

async function forward(base, request, body) {
  const target = new URL(base);
  const headers = { ...request.headers, host: target.host };
  delete headers['content-length'];
  const response = await fetch(`${target.origin}${request.url}`, {
    method: request.method,
    headers,
    body: body.length ? body : undefined,
  });
  return { status: response.status, headers: response.headers, body: Buffer.from(await response.arrayBuffer()) };
}

/** The first backend that answers, starting with `first`; a stopped one refuses the connection. */
async function anyBackend(first, request, body) {
  for (let tries = 0; tries < backends.length; tries += 1) {
    try {
      return await forward(backends[(first + tries) % backends.length], request, body);
    } catch {
      // On to the next, as a balancer takes a dead one out.
    }
  }
  return { status: 502, headers: new Headers(), body: Buffer.from('{}') };
}

async function handle(request, response, body) {
  backends = fs.readFileSync(`${portFile}.backends`, 'utf8').split('\n').filter(Boolean);
  const first = random() < 0.5 ? 0 : 1;
  if (!request.url.includes('/functions/record')) return anyBackend(first, request, body);
  if (random() < 0.3) {
    counts.held += 1;
    await sleep(random() * longestHoldMs);
  }
  const roll = random();
  if (roll < 0.15) {
    // Both copies arrive, each at a backend of its own, at once.
    counts.doubled += 1;
    const [answer] = await Promise.all([anyBackend(first, request, body), anyBackend(first + 1, request, body)]);
    return answer;
  }
  if (roll < 0.3) {
    // The first was too slow for the balancer, which sends it on to the other while the first still works.
    counts.retried += 1;
    const slow = anyBackend(first, request, body);
    await sleep(random() * 50);
    const [, answer] = await Promise.all([slow, anyBackend(first + 1, request, body)]);
    return answer;
  }
  if (roll < 0.4) {
    // Made, but the answer never reaches the game.
    counts.cut += 1;
    await anyBackend(first, request, body);
    response.socket?.destroy();
    return null;
  }
  return anyBackend(first, request, body);
}

const server = createServer(async (request, response) => {
  const chunks = [];
  for await (const chunk of request) chunks.push(chunk);
  const answer = await handle(request, response, Buffer.concat(chunks));
  fs.writeFileSync(`${portFile}.counts`, Object.values(counts).join(' '));
  if (!answer) return;
  const contentType = answer.headers.get('content-type');
  response.writeHead(answer.status, contentType ? { 'content-type': contentType } : {});
  response.end(answer.body);
});
server.listen(0, '127.0.0.1');
await once(server, 'listening');
fs.writeFileSync(`${portFile}.part`, String(server.address().port));
fs.renameSync(`${portFile}.part`, portFile);

// The owner ends a case by removing the folder of PORT_FILE, and a run of many cases with it.
const alive = () => fs.existsSync(portFile) && fs.existsSync(`/proc/${owner}`);
while (alive()) await sleep(200);
process.exit();
