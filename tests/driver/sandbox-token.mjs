// Prints a token as the game's Facebook sandbox signs it, for TestBackend.cpp.
// Usage: sandbox-token.mjs KEY ID SECONDS_TO_LIVE

import { createHmac } from 'node:crypto';

const [key, id, seconds] = process.argv.slice(2);
const part = (value) => Buffer.from(JSON.stringify(value)).toString('base64url');
const signed = `${part({ alg: 'HS256', typ: 'JWT' })}.${part({ sub: id, exp: Math.floor(Date.now() / 1000) + Number(seconds) })}`;
console.log(`${signed}.${createHmac('sha256', key).update(signed).digest('base64url')}`);
