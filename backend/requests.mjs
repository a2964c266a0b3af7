// What stands between the players and Parse Server: a brake on guessing passwords, and a 4xx for requests
// that it would otherwise answer with a 500.

import express from 'express';
import { rateLimit } from 'express-rate-limit';

const mountPath = '/parse';

/** Guessing a password from one address. The account's own lockout is Parse Server's `accountLockout`. */
const failedLoginsPerAddress = { windowMs: 10 * 60 * 1000, limit: 100 };

// These answer whether a password is right, so a batch would slip past the brake.
const passwordRoutes = ['/login', '/verifyPassword'];

function refusal(response, message) {
  response.status(400).json({ code: 107, error: message });
}

/** Counts only the attempts that fail; a player who gets in is never held up. */
export function throttleLogins() {
  const limiter = rateLimit({
    ...failedLoginsPerAddress,
    skipSuccessfulRequests: true,
    standardHeaders: false,
    legacyHeaders: false,
    message: { code: 155, error: 'Too many failed logins. Try again later.' },
  });
  return [passwordRoutes.map((route) => mountPath + route), limiter];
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
    if (requests.some(({ path }) => passwordRoutes.some((route) => path.replace(/\/+$/, '').endsWith(route)))) {
      return refusal(response, 'A password is not checked in a batch.');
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
  return express
    .Router()
    .use(mountPath, readBody, checkBody)
    .post(`${mountPath}/batch`, checkBatch)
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
