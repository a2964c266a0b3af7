// Stands in for the platforms that vouch for a player: Facebook's sign-in and the store's billing. It alone
// holds the key that signs their word; the backend checks that word with the public half, which anyone may
// fetch, and the game only carries it.
//
// A signed word is "claims.signature", both base64url: the claims a JSON object, the signature Ed25519 over the
// claims' text. Every word names its kind, what it vouches for, a random id, and when it was made and ends.

import { createHash, createPrivateKey, createPublicKey, generateKeyPairSync, randomUUID, sign } from 'node:crypto';
import { once } from 'node:events';
import fs from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';

/** How long a sign-in or a receipt may be used: the backend refuses anything that claims longer. */
export const wordSeconds = 60 * 60;

const maxBodyBytes = 4096;
const maxNameLength = 200;
/** The store's product ids, such as "coins_12500". */
const productPattern = /^[a-z]{1,16}_[0-9]{1,9}$/;

/** Made on first use, and kept in the data folder, so that words signed before a restart stay good. */
function loadPrivateKey(folder) {
  const file = join(folder, 'signing-key.pem');
  if (fs.existsSync(file)) return createPrivateKey(fs.readFileSync(file, 'utf8'));
  const { privateKey } = generateKeyPairSync('ed25519');
  fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
  fs.writeFileSync(file, privateKey.export({ type: 'pkcs8', format: 'pem' }), { mode: 0o600 });
  return privateKey;
}

/** `claims` signed with `key`, in the form that the backend reads. */
export function signWord(claims, key) {
  const text = Buffer.from(JSON.stringify(claims)).toString('base64url');
  return `${text}.${sign(null, Buffer.from(text), key).toString('base64url')}`;
}

/**
 * The sandbox's Facebook id of a player, as earlier versions of the game made it, so that their accounts
 * stay theirs: the low half of the name-based (MD5) UUID of the device's id followed by the name, unsigned,
 * after "sandbox". Not a number, so that it can never be a real person's id; without the device's id it
 * cannot be guessed.
 */
export function facebookIdOf(device, name) {
  const digest = createHash('md5').update(device + name, 'utf8').digest();
  digest[8] = (digest[8] & 0x3f) | 0x80;
  return `sandbox${digest.readBigUInt64BE(8)}`;
}

async function readJson(request) {
  let text = '';
  for await (const chunk of request) {
    text += chunk;
    if (text.length > maxBodyBytes) return undefined;
  }
  try {
    const value = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? value : undefined;
  } catch {
    return undefined;
  }
}

function answer(response, status, body) {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  const type = typeof body === 'string' ? 'text/plain' : 'application/json';
  response.writeHead(status, { 'Content-Type': `${type}; charset=utf-8`, 'Cache-Control': 'no-store' });
  response.end(text);
}

const isText = (value, longest) => typeof value === 'string' && value.length > 0 && value.length <= longest;

export class SandboxService {
  #folder;
  #host;
  #port;
  #key;
  #server = createServer((request, response) => this.#serve(request, response));

  /** Options: folder, where the signing key is kept; host and port (0 takes any free one). */
  constructor({ folder, host = '127.0.0.1', port = 0 }) {
    this.#folder = folder;
    this.#host = host;
    this.#port = port;
  }

  /** Sets `url`. */
  async start() {
    this.#key = loadPrivateKey(this.#folder);
    this.publicKey = createPublicKey(this.#key).export({ type: 'spki', format: 'pem' });
    await once(this.#server.listen(this.#port, this.#host), 'listening');
    const address = `${this.#host.includes(':') ? `[${this.#host}]` : this.#host}:${this.#server.address().port}`;
    console.log(`listening on ${address}`);
    this.url = `http://${address}`;
  }

  async stop() {
    const closed = new Promise((resolve) => this.#server.close(resolve));
    this.#server.closeAllConnections();
    await closed;
  }

  /** A word of `kind` with `claims`, fresh now. */
  #word(kind, claims) {
    const issuedAt = Math.floor(Date.now() / 1000);
    return signWord({ kind, ...claims, jti: randomUUID(), iat: issuedAt, exp: issuedAt + wordSeconds }, this.#key);
  }

  async #serve(request, response) {
    const route = `${request.method} ${new URL(request.url, 'http://sandbox').pathname}`;
    if (route === 'GET /health') return answer(response, 200, 'ok');
    if (route === 'GET /public-key') return answer(response, 200, this.publicKey);
    const handlers = {
      'POST /facebook/sign-in': ({ device, name }) => {
        // The device's id is what proves the player here, as a password would to Facebook.
        if (!isText(device, maxNameLength) || !isText(name, maxNameLength)) return undefined;
        const id = facebookIdOf(device, name);
        const token = this.#word('facebook', { sub: id });
        return { id, token, expires: Math.floor(Date.now() / 1000) + wordSeconds };
      },
      'POST /billing/purchase': ({ product }) => {
        if (typeof product !== 'string' || !productPattern.test(product)) return undefined;
        const purchase = randomUUID();
        return { purchase, receipt: this.#word('purchase', { product, purchase }) };
      },
    };
    const handler = handlers[route];
    if (!handler) return answer(response, 404, { error: 'No such service.' });
    const body = await readJson(request);
    const result = body && handler(body);
    if (!result) return answer(response, 400, { error: 'The request is not one that this service takes.' });
    answer(response, 200, result);
  }
}
