// Prints a Facebook token as the platforms' sandbox signs it, for TestBackend.cpp, which stands in for the
// sandbox where a test needs a token that the sandbox would never make.
// Usage: sandbox-token.mjs KEY_FILE ID SECONDS_TO_LIVE

import { createPrivateKey, randomUUID } from 'node:crypto';
import fs from 'node:fs';
import { signWord } from '../../sandbox/service.mjs';

const [keyFile, id, seconds] = process.argv.slice(2);
const key = createPrivateKey(fs.readFileSync(keyFile, 'utf8'));
const now = Math.floor(Date.now() / 1000);
console.log(signWord({ kind: 'facebook', sub: id, jti: randomUUID(), iat: now, exp: now + Number(seconds) }, key));
