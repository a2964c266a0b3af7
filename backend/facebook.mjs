// Facebook sign-in. Where a real Facebook application is configured, Parse Server's own adapter asks Facebook;
// else the token is the word of the platforms' sandbox (sandbox.mjs), which names the player's id, lasts at
// most an hour and opens an account once.

import { randomBytes } from 'node:crypto';
import express from 'express';
import facebook from 'parse-server/lib/Adapters/Auth/facebook.js';
import { readWord } from './sandbox.mjs';

/** Whether `token` is the sandbox's word that the player is `id`. It is not used up. */
async function sandboxVouches({ id, access_token: token }) {
  try {
    return typeof id === 'string' && (await readWord(token, 'facebook')).sub === id;
  } catch (error) {
    if (error.code === 'unreachable') console.error(`Facebook sign-in: ${error.message}`);
    return false;
  }
}

/**
 * Each token opens an account once. The database holds the tokens used, so that this holds for every backend
 * that shares it; a token is forgotten once it has expired.
 */
async function useUp(client, { jti, exp }) {
  await client.none('DELETE FROM "SandboxSignIn" WHERE "expiresAt" < now()');
  const stored = await client.oneOrNone(
    'INSERT INTO "SandboxSignIn" ("jti", "expiresAt") VALUES ($1, to_timestamp($2)) ON CONFLICT DO NOTHING RETURNING "jti"',
    [jti, exp],
  );
  return stored !== null;
}

export async function prepareSandboxSignIns(client) {
  await client.none('CREATE TABLE IF NOT EXISTS "SandboxSignIn" ("jti" text PRIMARY KEY, "expiresAt" timestamptz NOT NULL)');
}

/**
 * The auth options for Parse Server, and the check of a token that the old accounts' move takes. With an
 * `appId`, Facebook is asked; else the sandbox. `client()` gives the database's connection.
 */
export function facebookSignIn({ appId, client }) {
  if (appId) {
    const options = { appIds: [appId] };
    return {
      auth: { facebook: options },
      vouches: (authData) => facebook.validateAuthData(authData, options).then(() => true, () => false),
    };
  }
  const invalid = () => new Error('Facebook auth is invalid for this user.');
  const adapter = {
    validateAppId: () => Promise.resolve(),
    // The move of an old account (below) saves the token with the master key, before the sign-in uses it.
    async validateAuthData({ id, access_token: token }, _options, request) {
      let claims;
      try {
        claims = await readWord(token, 'facebook');
      } catch (error) {
        if (error.code === 'unreachable') console.error(`Facebook sign-in: ${error.message}`);
        throw invalid();
      }
      if (claims.sub !== id) throw invalid();
      if (!request?.master && !(await useUp(client(), claims))) throw invalid();
    },
  };
  return { auth: { facebook: adapter }, vouches: sandboxVouches };
}

/**
 * `Parse` is Parse Server's own copy of the SDK, which it sets up with the master key.
 *
 * Accounts that were linked to Facebook before the backend verified tokens have "FBId", the same user name
 * and a password that all of them shared. At their owner's first verified sign-in, the account takes the
 * Facebook link and a password that nobody knows, so the sign-in logs in to it, records, coins and friends
 * included, in place of making a new one.
 */
export function moveOldFacebookAccounts({ vouches, maxBodySize, Parse }) {
  const readBody = express.json({ type: '*/*', limit: maxBodySize });
  return [
    readBody,
    async (request, _response, next) => {
      try {
        const facebookData = request.body?.authData?.facebook;
        if (facebookData && (await vouches(facebookData))) {
          await linkOldAccount(Parse(), facebookData);
          if (await accountExists(Parse(), facebookData)) request.body = { authData: request.body.authData };
        }
        next();
      } catch (error) {
        next(error);
      }
    },
  ];
}

/**
 * Then the sign-in is a login, which takes nothing else from the body. Parse Server leaves out of its answer
 * every field that the body gave the same value, so the game, which sends the fields of a new account every
 * time, would read a record without its name and coins.
 */
async function accountExists(Parse, facebookData) {
  return (await new Parse.Query(Parse.User).equalTo('FBId', facebookData.id).count({ useMasterKey: true })) > 0;
}

async function linkOldAccount(Parse, facebookData) {
  const byId = new Parse.Query(Parse.User).equalTo('FBId', facebookData.id);
  const old = await byId.first({ useMasterKey: true });
  if (!old || old.get('authData')?.facebook) return;
  old.set('authData', { facebook: { id: facebookData.id, access_token: facebookData.access_token } });
  old.set('password', randomBytes(32).toString('hex'));
  await old.save(null, { useMasterKey: true });
}
