// Parse Server as the game expects to find it.

import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import express from 'express';
import { ParseServer } from 'parse-server';
import { setLogger } from 'parse-server/lib/logger.js';
import { folderMailAdapter } from './mail.mjs';
import { definitions } from './schema.mjs';

const mountPath = '/parse';

const maxBodySize = '64kb';

/**
 * Only the first line of a warning or an error is logged. What comes with it may quote a request or a
 * query, and with it a password or a session token.
 */
const loggerAdapter = {
  log(level, message, cause) {
    const routine = typeof cause?.code === 'number'; // A refusal that the client is told about.
    if ((level !== 'error' && level !== 'warn') || routine) return;
    const kind = cause ? ` (${cause.code ?? cause.name})` : '';
    console.error(`${new Date().toISOString()} ${level}: ${String(message).split('\n')[0]}${kind}`);
  },
};

/** The game takes 400 to mean that no account has the address; Parse Server says 404. */
function unknownAddressIsBadRequest(_request, response, next) {
  const setStatus = response.status.bind(response);
  response.status = (code) => setStatus(code === 404 ? 400 : code);
  next();
}

/** Stands in for Express's own handler, which prints the error and with it a piece of the body. */
function endQuietly(error, _request, response, _next) {
  if (!response.headersSent) response.status(error.status ?? 500).json({ error: 'The request was refused.' });
}

/** Brings the schema up to date and resolves to the handler of all requests. */
export async function createApi({ appId, restKey, masterKey, localUrl, publicUrl, folder, database }) {
  // A URI cannot name a socket, so its folder reaches the driver as "host". Parse Server passes the option
  // on, but first reports it as unknown through the logger that it has until it installs ours.
  setLogger({ warn: console.error, error: (text) => text.endsWith(': databaseOptions.host') || console.error(text) });
  const server = new ParseServer({
    appName: 'Brimstall',
    appId,
    restAPIKey: restKey,
    masterKey,
    serverURL: localUrl,
    publicServerURL: publicUrl,
    databaseURI: database.uri,
    databaseOptions: { host: database.socketFolder, allowPublicExplain: false },
    schema: { definitions, keepUnknownIndexes: true },
    allowClientClassCreation: false,
    // Opponents and leaderboards show other players' records.
    enforcePrivateUsers: false,
    // A restored session is never renewed, so an expired one would silently lose the player's progress.
    expireInactiveSessions: false,
    enableAnonymousUsers: false,
    enableInsecureAuthAdapters: false,
    encodeParseObjectInCloudFunction: true,
    fileUpload: { enableForPublic: false, enableForAnonymousUser: false, enableForAuthenticatedUser: false },
    maxUploadSize: maxBodySize,
    emailAdapter: folderMailAdapter(join(folder, 'mail')),
    passwordPolicy: { resetPasswordSuccessOnInvalidEmail: false, resetTokenValidityDuration: 24 * 60 * 60 },
    pages: { enableRouter: true, pagesPath: fileURLToPath(new URL('pages', import.meta.url)) },
    loggerAdapter,
    logsFolder: null,
  });
  await server.start();

  return express()
    .disable('x-powered-by')
    .post(`${mountPath}/requestPasswordReset`, unknownAddressIsBadRequest)
    .use(mountPath, server.app)
    .use(endQuietly);
}
