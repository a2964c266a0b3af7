// Parse Server as the game expects to find it.

import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import express from 'express';
import { ParseServer } from 'parse-server';
import { setLogger } from 'parse-server/lib/logger.js';
import { facebookSignIn, moveOldFacebookAccounts, prepareSandboxSignIns } from './facebook.mjs';
import { folderMailAdapter } from './mail.mjs';
import { movePictureAddresses, registerGuards, servePictures } from './guards.mjs';
import { createIndexes } from './indexes.mjs';
import { createLedgerTables, registerLedger } from './ledger.mjs';
import { log } from './log.mjs';
import { serveMetrics } from './metrics.mjs';
import { registerQueryRules } from './queries.mjs';
import { answerRanks, keepLeaderboardCounts } from './ranks.mjs';
import { answerPasswordResets, guardDatabase, refuseMalformed, throttleLogins, throttleSignUps } from './requests.mjs';
import { keepFriendshipsUnique, registerRules } from './rules.mjs';
import { useSandbox } from './sandbox.mjs';
import { definitions } from './schema.mjs';

const mountPath = '/parse';

const maxBodySize = '64kb';

/** Long enough for a player who comes back after the holidays; each use that comes after half of it renews it. */
const defaultSessionSeconds = 60 * 24 * 60 * 60;

/** Only a proxy on this machine, unless the operator names others. */
export const defaultTrustedProxies = 'loopback';

/** Wrong passwords in a row that lock an account, and for how long, in minutes. */
const accountLockout = { threshold: 10, duration: 5, unlockOnPasswordReset: true };

/**
 * Only the first line of a warning or an error is logged. What comes with it may quote a request or a
 * query, and with it a password or a session token.
 */
const loggerAdapter = {
  log(level, message, cause) {
    const routine = typeof cause?.code === 'number'; // A refusal that the client is told about.
    if ((level !== 'error' && level !== 'warn') || routine) return;
    const kind = cause ? ` (${cause.code ?? cause.name})` : '';
    log[level](`${String(message).split('\n')[0]}${kind}`);
  },
};

/** How long the health page waits for the database, in milliseconds. */
const healthTimeout = 2000;

/**
 * Parse Server's own health page answers "ok" while every request fails for want of a database. This one asks the
 * database, so that a balancer takes a backend out when its database cannot be reached.
 */
function checkHealth(adapter) {
  return async (_request, response) => {
    let timer;
    const late = new Promise((_resolve, reject) => {
      timer = setTimeout(() => reject(new Error('no answer')), healthTimeout);
    });
    try {
      await Promise.race([adapter._client.one('SELECT 1'), late]);
      response.json({ status: 'ok' });
    } catch {
      response.status(503).json({ status: 'error', error: 'The database cannot be reached.' });
    } finally {
      clearTimeout(timer);
    }
  };
}

/** Stands in for Express's own handler, which prints the error and with it a piece of the body. */
function endQuietly(error, _request, response, _next) {
  if (!response.headersSent) response.status(error.status ?? 500).json({ error: 'The request was refused.' });
}

/**
 * Sessions from the time when none expired get the expiry that a new one would have. Parse Server lets
 * nobody write "expiresAt", not even with the master key, so this goes to the database.
 */
async function limitOldSessions(adapter, sessionSeconds) {
  const expiresAt = new Date(Date.now() + sessionSeconds * 1000);
  await adapter._client.none('UPDATE "_Session" SET "expiresAt" = $1 WHERE "expiresAt" IS NULL', [expiresAt]);
}

/**
 * Brings the schema up to date, unless `schemaInPlace`, and resolves to the handler of all requests.
 * `sandboxUrl` is where the platforms' sandbox answers; with a `facebookAppId`, Facebook itself is asked.
 */
export async function createApi({
  appId,
  restKey,
  masterKey,
  sandboxUrl,
  facebookAppId,
  localUrl,
  publicUrl,
  folder,
  database,
  sessionSeconds = defaultSessionSeconds,
  schemaInPlace = false,
  trustedProxies = defaultTrustedProxies,
}) {
  // A URI cannot name a socket, so its folder reaches the driver as "host". Parse Server passes the option
  // on, but first reports it as unknown through the logger that it has until it installs ours.
  setLogger({ warn: log.warn, error: (text) => text.endsWith(': databaseOptions.host') || log.error(text) });
  let sdk;
  let databaseController;
  useSandbox(sandboxUrl);
  const facebook = facebookSignIn({ appId: facebookAppId, client: () => databaseController.adapter._client });
  const server = new ParseServer({
    appName: 'Brimstall',
    appId,
    restAPIKey: restKey,
    masterKey,
    serverURL: localUrl,
    publicServerURL: publicUrl,
    databaseURI: database.uri,
    databaseOptions: { ...(database.socketFolder && { host: database.socketFolder }), allowPublicExplain: false },
    schema: schemaInPlace ? undefined : { definitions, keepUnknownIndexes: true },
    allowClientClassCreation: false,
    // Opponents and leaderboards show other players' records.
    enforcePrivateUsers: false,
    trustProxy: trustedProxies,
    expireInactiveSessions: true,
    extendSessionOnUse: true,
    sessionLength: sessionSeconds,
    accountLockout,
    auth: facebook.auth,
    cloud: (Parse) => {
      sdk = Parse;
      registerRules(Parse);
      registerQueryRules(Parse, definitions);
      registerGuards(Parse, { publicUrl });
      registerLedger(Parse, () => databaseController.adapter);
    },
    enableAnonymousUsers: false,
    enableInsecureAuthAdapters: false,
    encodeParseObjectInCloudFunction: true,
    fileUpload: { enableForPublic: false, enableForAnonymousUser: false, enableForAuthenticatedUser: false },
    maxUploadSize: maxBodySize,
    emailAdapter: folderMailAdapter(join(folder, 'mail')),
    passwordPolicy: { resetPasswordSuccessOnInvalidEmail: true, resetTokenValidityDuration: 24 * 60 * 60 },
    pages: { enableRouter: true, pagesPath: fileURLToPath(new URL('pages', import.meta.url)) },
    loggerAdapter,
    logsFolder: null,
  });
  ({ databaseController } = server.config);
  databaseController.adapter = guardDatabase(databaseController.adapter, () => sdk);
  await server.start();
  await keepFriendshipsUnique(databaseController.adapter);
  await prepareSandboxSignIns(databaseController.adapter._client);
  await movePictureAddresses(databaseController.adapter._client, publicUrl);
  await createLedgerTables(databaseController.adapter);
  await createIndexes(databaseController.adapter._client);
  await keepLeaderboardCounts(databaseController.adapter._client);
  await limitOldSessions(databaseController.adapter, sessionSeconds);

  const metrics = serveMetrics(() => databaseController.adapter._client);
  return (
    express()
      .disable('x-powered-by')
      .use(metrics.countAnswer)
      .get('/metrics', metrics.page)
      // The proxies that name the player's address in X-Forwarded-For; anyone else's word on it is ignored.
      .set('trust proxy', trustedProxies)
      .use(refuseMalformed({ maxBodySize }))
      .use(throttleLogins())
      .use(throttleSignUps())
      .use(answerPasswordResets({ sdk: () => sdk }))
      .post(`${mountPath}/users`, moveOldFacebookAccounts({ vouches: facebook.vouches, maxBodySize, Parse: () => sdk }))
      .get([`${mountPath}/users`, `${mountPath}/classes/_User`], answerRanks({ appId, restKey, client: () => databaseController.adapter._client }))
      .get(`${mountPath}/graph/:objectId/picture`, servePictures({ facebookAppId, sdk: () => sdk }))
      .get(`${mountPath}/health`, checkHealth(databaseController.adapter))
      .use(mountPath, server.app)
      .use(endQuietly)
  );
}
