// What stands between the players and Parse Server: brakes on guessing passwords, on making accounts and on
// password-reset mails, and a 4xx for requests that it would otherwise answer with a 500.

import express from 'express';
import { rateLimit } from 'express-rate-limit';

const mountPath = '/parse';

/** Guessing a password from one address. The account's own lockout is Parse Server's `accountLockout`. */
const failedLoginsPerAddress = { windowMs: 10 * 60 * 1000, limit: 100 };
/** Accounts made from one address; a household or a school shares one. */
const signUpsPerAddress = { windowMs: 60 * 60 * 1000, limit: 30 };
/** Password resets asked from one address, and mails sent to one. */
const resetsPerAddress = { windowMs: 60 * 60 * 1000, limit: 10 };
const resetMailsPerAccount = { windowMs: 60 * 60 * 1000, limit: 3 };

// These answer whether a password is right, so a batch would slip past the brake.
const passwordRoutes = ['login', 'verifypassword', 'challenge'];

/**
 * The route that Parse Server takes a path for, whatever its spelling: its routes ignore case, empty and "."
 * segments and a trailing slash, so "/parse//Login/." is "login". Empty for a path outside the mount.
 */
export function canonicalRoute(path) {
  const segments = [];
  for (const raw of String(path).split('?')[0].split('/')) {
    let segment;
    try {
      segment = decodeURIComponent(raw).toLowerCase();
    } catch {
      segment = raw.toLowerCase();
    }
    if (segment === '..') segments.pop();
    else if (segment !== '' && segment !== '.') segments.push(segment);
  }
  return segments[0] === mountPath.slice(1) ? segments.slice(1).join('/') : '';
}

const isPasswordCheck = (path) => passwordRoutes.includes(canonicalRoute(path));

/** What is braked per address below, and so never taken in a batch, where it would slip past the brakes. */
const isBraked = (method, route) =>
  passwordRoutes.includes(route) || (method === 'POST' && (route === 'users' || route === 'requestpasswordreset'));

function refusal(response, message) {
  response.status(400).json({ code: 107, error: message });
}

/** Runs `limiter` on the requests for which `applies` holds. */
const only = (applies, limiter) => (request, response, next) => (applies(request) ? limiter(request, response, next) : next());

const brake = (window, message, options = {}) =>
  rateLimit({ ...window, standardHeaders: false, legacyHeaders: false, message: { code: 155, error: message }, ...options });

/** Counts only the attempts that fail; a player who gets in is never held up. */
export function throttleLogins() {
  const limiter = brake(failedLoginsPerAddress, 'Too many failed logins. Try again later.', {
    skipSuccessfulRequests: true,
  });
  return only((request) => isPasswordCheck(request.originalUrl), limiter);
}

/** Counts the accounts made; a login through Facebook, which also posts to "users", is not one. */
export function throttleSignUps() {
  const limiter = brake(signUpsPerAddress, 'Too many new accounts from here. Try again later.', {
    skipFailedRequests: true,
    requestWasSuccessful: (_request, response) => response.statusCode === 201,
  });
  return only((request) => request.method === 'POST' && canonicalRoute(request.originalUrl) === 'users', limiter);
}

/**
 * Answers a password reset the same whether or not the address has an account, and whether or not a mail goes:
 * at most a few an hour to one account. `sdk()` gives Parse Server's SDK, which sends the mail.
 */
export function answerPasswordResets({ sdk }) {
  const fromAddress = brake(resetsPerAddress, 'Too many password resets. Try again later.');
  const mailsTo = new Map();
  const mayMail = (email) => {
    const now = Date.now();
    const recent = (mailsTo.get(email) ?? []).filter((time) => now - time < resetMailsPerAccount.windowMs);
    if (recent.length >= resetMailsPerAccount.limit) return false;
    mailsTo.set(email, [...recent, now]);
    return true;
  };
  const reset = async (request, response) => {
    const email = request.body?.email;
    if (typeof email !== 'string' || !email) return response.status(400).json({ code: 204, error: 'you must provide an email' });
    if (mayMail(email.trim().toLowerCase())) {
      await sdk()
        .User.requestPasswordReset(email)
        .catch((error) => {
          if (typeof error?.code !== 'number') console.error(`A password reset failed: ${error?.message}`);
        });
    }
    response.status(200).json({});
  };
  return only((request) => request.method === 'POST' && canonicalRoute(request.originalUrl) === 'requestpasswordreset',
    (request, response, next) => fromAddress(request, response, () => reset(request, response).catch(next)));
}

const isObject = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * A value that no client means, and that Parse Server cannot handle: an invalid date even ends its process
 * when a trigger sees it. Infinity comes from a number such as 1e400.
 */
function brokenValue(value, depth = 0) {
  if (typeof value === 'string') return value.includes('\0');
  if (typeof value === 'number') return !Number.isFinite(value);
  if (typeof value !== 'object' || value === null) return false;
  if (depth > 32) return true;
  if (value.__type === 'Date' && (typeof value.iso !== 'string' || Number.isNaN(Date.parse(value.iso)))) return true;
  return Object.entries(value).some(([key, inner]) => key.includes('\0') || brokenValue(inner, depth + 1));
}

/** Parse Server trips over these before it looks at them, and answers 500. */
export function refuseMalformed({ maxBodySize }) {
  // Forms, such as that of the page that sets a new password, are Parse Server's to read.
  const isJson = (request) => !request.is('application/x-www-form-urlencoded');
  const readBody = express.json({ type: isJson, limit: maxBodySize });
  const checkBody = (request, response, next) => {
    if (brokenValue(request.body)) return refusal(response, 'The request holds a value that cannot be stored.');
    next();
  };
  const checkBatch = (request, response, next) => {
    const requests = request.body?.requests;
    if (!Array.isArray(requests)) return next();
    const wellFormed = ({ method, path, body }) =>
      typeof method === 'string' && typeof path === 'string' && (body === undefined || isObject(body));
    if (!requests.every((entry) => isObject(entry) && wellFormed(entry))) {
      return refusal(response, 'Each request of a batch needs a method, a path and an object for a body.');
    }
    // Parse Server takes a batch's paths with or without the mount.
    const routes = requests.map(({ method, path }) => {
      const route = canonicalRoute(path) || canonicalRoute(`${mountPath}/${path}`);
      return { method: method.toUpperCase(), route };
    });
    if (routes.some(({ method, route }) => isBraked(method, route))) {
      return refusal(response, 'Passwords, new accounts and password resets are not asked in a batch.');
    }
    next();
  };
  const checkWhere = (request, response, next) => {
    const where = request.query?.where;
    if (where === undefined) return next();
    try {
      if (isObject(JSON.parse(where))) return next();
    } catch {
      // Refused below.
    }
    refusal(response, 'where must be a JSON object.');
  };
  const isBatch = (request) => request.method === 'POST' && canonicalRoute(request.originalUrl) === 'batch';
  return express
    .Router()
    .use(mountPath, readBody, checkBody)
    .use(only(isBatch, checkBatch))
    .get(`${mountPath}/{*path}`, checkWhere);
}

/** A text that PostgreSQL cannot hold. Sent on, it would break the connection's protocol. */
function holdsNul(value, depth = 0) {
  if (typeof value === 'string') return value.includes('\0');
  if (typeof value !== 'object' || value === null || depth > 32) return false;
  return Object.entries(value).some(([key, inner]) => key.includes('\0') || holdsNul(inner, depth + 1));
}

/** SQLSTATE class 22: a value that the database cannot take, such as "x" as a number or a broken pattern. */
const isDataException = (error) => typeof error?.code === 'string' && error.code.startsWith('22');

/**
 * Wraps the storage adapter so that what the database refuses as data comes back as the client's error.
 * Faults of the database itself stay 500s. `sdk()` gives Parse Server's SDK.
 */
export function guardDatabase(adapter, sdk) {
  const invalid = () => {
    const { Error } = sdk();
    return new Error(Error.INVALID_QUERY, 'The request holds a value that cannot be stored or compared.');
  };
  return new Proxy(adapter, {
    get(target, name) {
      const member = Reflect.get(target, name, target);
      if (typeof member !== 'function' || name === 'constructor') return member;
      return function guarded(...args) {
        if (holdsNul(args)) return Promise.reject(invalid());
        const result = member.apply(target, args);
        if (typeof result?.catch !== 'function') return result;
        return result.catch((error) => {
          throw isDataException(error) ? invalid() : error;
        });
      };
    },
  });
}
