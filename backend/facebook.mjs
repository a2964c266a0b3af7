// Facebook sign-in, as the sandbox of the game's Java side gives it: a token that the sandbox signs for its
// player with a key that it shares with the backend. Parse Server verifies it as it would verify a real
// Facebook token, before it logs anyone in.

import { createHmac, randomBytes, timingSafeEqual } from 'node:crypto';
import express from 'express';

/**
 * Whether `token` is the sandbox's word that the player is `id`, and still fresh. The token is
 * "header.claims.signature", each part base64url: the signature an HMAC-SHA256 of the first two with the
 * key, the claims {"sub": id, "exp": seconds since 1970}.
 */
export function isSandboxToken(token, id, key) {
  if (typeof token !== 'string' || typeof id !== 'string' || !key) return false;
  const parts = token.split('.');
  if (parts.length !== 3) return false;
  const [header, claims, signature] = parts;
  const expected = createHmac('sha256', key).update(`${header}.${claims}`).digest();
  const given = Buffer.from(signature, 'base64url');
  if (given.length !== expected.length || !timingSafeEqual(given, expected)) return false;
  try {
    const { sub, exp } = JSON.parse(Buffer.from(claims, 'base64url').toString('utf8'));
    return sub === id && Number.isFinite(exp) && exp * 1000 > Date.now();
  } catch {
    return false;
  }
}

/** The auth adapter of the provider "facebook", in place of the one that asks Facebook's servers. */
export function sandboxAuthAdapter(key) {
  return {
    validateAppId: () => Promise.resolve(),
    async validateAuthData({ id, access_token: token }) {
      if (!isSandboxToken(token, id, key)) throw new Error('Facebook auth is invalid for this user.');
    },
  };
}

/**
 * `Parse` is Parse Server's own copy of the SDK, which it sets up with the master key.
 *
 * Accounts that were linked to Facebook before the backend verified tokens have "FBId", the same user name
 * and a password that all of them shared. At their owner's first verified sign-in, the account takes the
 * Facebook link and a password that nobody knows, so the sign-in logs in to it, records, coins and friends
 * included, in place of making a new one.
 */
export function moveOldFacebookAccounts({ key, maxBodySize, Parse }) {
  const readBody = express.json({ type: '*/*', limit: maxBodySize });
  return [
    readBody,
    async (request, _response, next) => {
      try {
        const facebook = request.body?.authData?.facebook;
        if (isSandboxToken(facebook?.access_token, facebook?.id, key)) await linkOldAccount(Parse(), facebook);
        next();
      } catch (error) {
        next(error);
      }
    },
  ];
}

async function linkOldAccount(Parse, facebook) {
  const byId = new Parse.Query(Parse.User).equalTo('FBId', facebook.id);
  const old = await byId.first({ useMasterKey: true });
  if (!old || old.get('authData')?.facebook) return;
  old.set('authData', { facebook: { id: facebook.id, access_token: facebook.access_token } });
  old.set('password', randomBytes(32).toString('hex'));
  await old.save(null, { useMasterKey: true });
}
