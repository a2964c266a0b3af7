// The word of the platforms' sandbox (sandbox/): sign-ins and receipts that it signed with a key of its own.
// The backend holds only the public half, which it fetches from the sandbox when it first needs it.

import { createPublicKey, verify } from 'node:crypto';

/** The longest that the sandbox makes a word last; one that claims longer was not made by it. */
const longestSeconds = 60 * 60;
/** Clocks of two machines differ a little. */
const skewSeconds = 60;

let sandboxUrl = process.env.BRIMSTALL_SANDBOX_URL || '';
let publicKey;

/** Where the sandbox answers; set once as the backend starts. Empty where there is none. */
export function useSandbox(url) {
  sandboxUrl = url ?? '';
  publicKey = undefined;
}

/** An error that says why a word was refused. `code` is "refused", or "unreachable" when asking later may do. */
function refusal(code, message) {
  return Object.assign(new Error(message), { code });
}

/** Fetched once; a failure is not kept, so that the next word asks again. */
function sandboxKey() {
  if (!sandboxUrl) return Promise.reject(refusal('unreachable', 'No sandbox is configured'));
  publicKey ??= fetch(`${sandboxUrl}/public-key`, { signal: AbortSignal.timeout(5000) })
    .then(async (response) => {
      if (!response.ok) throw new Error(`it answered ${response.status}`);
      return createPublicKey(await response.text());
    })
    .catch((error) => {
      publicKey = undefined;
      throw refusal('unreachable', `The sandbox cannot be reached: ${error.message}`);
    });
  return publicKey;
}

const isTime = (value) => Number.isSafeInteger(value) && value > 0;

/**
 * The claims of `word` if the sandbox signed it as a `kind`, and it is fresh and no longer lived than the
 * sandbox makes any; else it rejects with a refusal.
 */
export async function readWord(word, kind) {
  const key = await sandboxKey();
  const parts = typeof word === 'string' ? word.split('.') : [];
  if (parts.length !== 2) throw refusal('refused', 'This is not the sandbox\'s word');
  const [text, signature] = parts;
  if (!verify(null, Buffer.from(text), key, Buffer.from(signature, 'base64url'))) {
    throw refusal('refused', 'The sandbox did not sign this');
  }
  let claims;
  try {
    claims = JSON.parse(Buffer.from(text, 'base64url').toString('utf8'));
  } catch {
    throw refusal('refused', 'This is not the sandbox\'s word');
  }
  const now = Date.now() / 1000;
  const { iat, exp, jti } = claims ?? {};
  if (claims?.kind !== kind || typeof jti !== 'string' || !isTime(iat) || !isTime(exp)) {
    throw refusal('refused', `This is not a ${kind} of the sandbox`);
  }
  if (exp <= now || iat > now + skewSeconds || exp - iat > longestSeconds) {
    throw refusal('refused', `This ${kind} has expired`);
  }
  return claims;
}

/**
 * Checks a receipt of the billing sandbox, and resolves to what it names: `{ purchaseId, productId }`, such
 * as `{ purchaseId: "0b8…", productId: "coins_12500" }`. A receipt lasts an hour. It is good once: the caller
 * grants at most one pack for each `purchaseId`, ever, and answers a receipt that it has granted already with
 * that grant. Rejects with an error whose `code` is "refused" (forged, expired, or not a receipt) or
 * "unreachable" (the sandbox's key could not be had; try again later).
 */
export async function verifyPurchase(receipt) {
  const { purchase, product } = await readWord(receipt, 'purchase');
  if (typeof purchase !== 'string' || typeof product !== 'string') throw refusal('refused', 'The receipt names nothing');
  return { purchaseId: purchase, productId: product };
}
