// What a player may write, beyond what the class permissions of schema.mjs say. The master key may do
// anything.

import { checkLedgerFields } from './ledger.mjs';

import { log } from './log.mjs';

const refuse = (Parse, message, code = Parse.Error.OPERATION_FORBIDDEN) => {
  throw new Parse.Error(code, message);
};

/**
 * Infinity would be stored, although no client means it. An invalid date must be refused here: once this
 * trigger returns, Parse Server encodes the object again, and an invalid date there ends the process.
 */
function checkValues(Parse, object) {
  const isBroken = (value, depth = 0) => {
    if (typeof value === 'number') return !Number.isFinite(value);
    if (value instanceof Date) return isNaN(value);
    if (typeof value !== 'object' || value === null || value instanceof Parse.Object) return false;
    return depth > 16 || Object.values(value).some((inner) => isBroken(inner, depth + 1));
  };
  for (const key of object.dirtyKeys()) {
    if (isBroken(object.get(key))) refuse(Parse, `${key} is not a valid value`, Parse.Error.INVALID_JSON);
  }
}

/**
 * "FBId" says that Facebook vouched for the account, so only a verified sign-in sets it. Such an account
 * has no password that anyone knows, and gets none.
 */
function checkFacebookLink(Parse, { object, original }) {
  const facebook = object.get('authData')?.facebook;
  if (!original) {
    if (facebook) {
      if (object.get('password') !== undefined) refuse(Parse, 'A Facebook account has no password');
      object.set('FBId', facebook.id);
    } else if (object.get('FBId') !== undefined) {
      refuse(Parse, 'FBId comes from Facebook');
    }
    return;
  }
  if (object.dirty('FBId')) refuse(Parse, 'FBId comes from Facebook');
  if (object.dirty('password') && original.get('FBId')) refuse(Parse, 'A Facebook account has no password');
}

/** Longer than any screen shows; the form itself sets no bound. */
const longestNickName = 64;

function checkNickName(Parse, object) {
  if (!object.dirty('NickName')) return;
  const name = object.get('NickName');
  if (typeof name === 'string' && [...name].length > longestNickName) {
    refuse(Parse, `A NickName has at most ${longestNickName} characters`, Parse.Error.INVALID_VALUE);
  }
}

/** Who accepted (the caller) and who asked, through a request of their own: two players, once. */
async function checkFriendship(Parse, { object, user }) {
  if (!user) refuse(Parse, 'A friendship needs a session', Parse.Error.SESSION_MISSING);
  const accepter = object.get('user_id');
  const asker = object.get('friend_id');
  if (accepter?.id !== user.id) refuse(Parse, 'user_id must be the caller');
  if (!asker?.id || asker.id === user.id) refuse(Parse, 'friend_id must be another player', Parse.Error.INVALID_VALUE);

  const master = { useMasterKey: true };
  const askerExists = await new Parse.Query(Parse.User).equalTo('objectId', asker.id).count(master);
  if (!askerExists) refuse(Parse, 'No such player', Parse.Error.OBJECT_NOT_FOUND);
  const pair = (one, other) => new Parse.Query('Friends').equalTo('user_id', one).equalTo('friend_id', other);
  const known = await Parse.Query.or(pair(accepter, asker), pair(asker, accepter)).count(master);
  if (known) refuse(Parse, 'They are friends already', Parse.Error.DUPLICATE_VALUE);
  const asked = new Parse.Query('FriendRequest').equalTo('from', asker).equalTo('to', accepter);
  if (!(await asked.count(master))) refuse(Parse, 'They never asked', Parse.Error.OBJECT_NOT_FOUND);
}

/**
 * Two requests at once could each find no friendship, and each store one, so the database holds the line too:
 * one row for a pair, whichever way round. A database that already holds such twins keeps them, and the rule
 * above stops new ones.
 */
export async function keepFriendshipsUnique(adapter) {
  const index =
    'CREATE UNIQUE INDEX IF NOT EXISTS "Friends_unique_pair" ON "Friends" ' +
    '(LEAST("user_id", "friend_id"), GREATEST("user_id", "friend_id"))';
  // Parse Server offers unique indexes on plain fields only.
  await adapter._client.none(index).catch((error) => log.error(`Friendships are not kept unique: ${error.message}`));
}

/** Registers the rules; Parse Server calls it with its SDK as it starts. */
export function registerRules(Parse) {
  Parse.Cloud.beforeSave(Parse.User, (request) => {
    if (request.master) return;
    checkValues(Parse, request.object);
    checkNickName(Parse, request.object);
    checkFacebookLink(Parse, request);
    checkLedgerFields(Parse, request);
  });

  Parse.Cloud.beforeSave('Friends', async (request) => {
    if (request.master) return;
    checkValues(Parse, request.object);
    await checkFriendship(Parse, request);
  });

  // Only a password could open an old Facebook account that has not yet been moved over. A wrong password
  // gets the same answer.
  Parse.Cloud.beforeLogin(({ object }) => {
    if (object.get('FBId') && !object.get('authData')?.facebook) {
      refuse(Parse, 'Invalid username/password.', Parse.Error.OBJECT_NOT_FOUND);
    }
  });

  Parse.Cloud.beforePasswordResetRequest(({ object }) => {
    if (object.get('FBId')) refuse(Parse, 'A Facebook account has no password');
  });
}
