// What no player may make: roles, installations without a session or with a flood of channels, friend requests
// in another's name. And the address of a Facebook player's picture, which names the account, not its Facebook id.

const refuse = (Parse, message, code = Parse.Error.OPERATION_FORBIDDEN) => {
  throw new Parse.Error(code, message);
};

/** More than a device subscribes to. */
const channelLimits = { count: 16, length: 64 };

const picturePath = (objectId) => `/graph/${encodeURIComponent(objectId)}/picture`;
const pictureQuery = '?type=normal&height=200&width=200';

function checkInstallation(Parse, { object, user }) {
  if (!user) refuse(Parse, 'An installation needs a session', Parse.Error.SESSION_MISSING);
  const channels = object.get('channels');
  if (channels === undefined) return;
  const fits = (name) => typeof name === 'string' && name.length <= channelLimits.length;
  if (!Array.isArray(channels) || channels.length > channelLimits.count || !channels.every(fits)) {
    refuse(Parse, 'Too many channels, or too long', Parse.Error.INVALID_VALUE);
  }
}

/** A request is the asker's own, to another real player, once. The accepter then stores the friendship. */
async function checkFriendRequest(Parse, { object, user, original }) {
  if (!user) refuse(Parse, 'A friend request needs a session', Parse.Error.SESSION_MISSING);
  if (original) refuse(Parse, 'A friend request is not changed');
  const to = object.get('to');
  if (object.get('from')?.id !== user.id) refuse(Parse, 'from must be the caller');
  if (!to?.id || to.id === user.id) refuse(Parse, 'to must be another player', Parse.Error.INVALID_VALUE);
  const master = { useMasterKey: true };
  if (!(await new Parse.Query(Parse.User).equalTo('objectId', to.id).count(master))) {
    refuse(Parse, 'No such player', Parse.Error.OBJECT_NOT_FOUND);
  }
  const asked = new Parse.Query('FriendRequest').equalTo('from', object.get('from')).equalTo('to', to);
  if (await asked.count(master)) refuse(Parse, 'Asked already', Parse.Error.DUPLICATE_VALUE);
}

/** Registers the guards; `publicUrl` is the backend's address as players reach it. */
export function registerGuards(Parse, { publicUrl }) {
  Parse.Cloud.beforeSave(Parse.Role, ({ master }) => {
    if (!master) refuse(Parse, 'Roles are made by the backend alone');
  });
  Parse.Cloud.beforeSave(Parse.Installation, (request) => {
    if (!request.master) checkInstallation(Parse, request);
  });
  Parse.Cloud.beforeSave('FriendRequest', async (request) => {
    if (!request.master) await checkFriendRequest(Parse, request);
  });
  // The game makes the address from the Facebook id, which would then be on every leaderboard's row.
  Parse.Cloud.afterSave(Parse.User, async ({ object }) => {
    const address = `${publicUrl}${picturePath(object.id)}${pictureQuery}`;
    if (!object.get('FBId') || object.get('imageURL') === address) return;
    await object.save({ imageURL: address }, { useMasterKey: true });
  });
}

/**
 * The picture addresses that were stored with a Facebook id in them; run as the backend starts. `client` is the
 * database's connection.
 */
export async function movePictureAddresses(client, publicUrl) {
  await client.none(
    `UPDATE "_User" SET "imageURL" = $1 || "objectId" || $2 WHERE "FBId" IS NOT NULL AND "imageURL" IS DISTINCT FROM $1 || "objectId" || $2`,
    [`${publicUrl}/graph/`, `/picture${pictureQuery}`],
  );
}

/**
 * Serves a Facebook player's picture at the address above: with a real Facebook application, Facebook's picture
 * of the account's id, passed on; else there is none. `sdk()` gives Parse Server's SDK.
 */
export function servePictures({ facebookAppId, sdk }) {
  return async (request, response) => {
    if (!facebookAppId) return response.status(404).end();
    try {
      const Parse = sdk();
      const user = await new Parse.Query(Parse.User).get(request.params.objectId, { useMasterKey: true });
      const facebookId = user.get('FBId');
      if (!facebookId) return response.status(404).end();
      const query = new URL(request.originalUrl, 'http://backend').search;
      const picture = await fetch(`https://graph.facebook.com/${encodeURIComponent(facebookId)}/picture${query}`, {
        signal: AbortSignal.timeout(10000),
      });
      if (!picture.ok) return response.status(404).end();
      response.type(picture.headers.get('content-type') ?? 'image/jpeg').send(Buffer.from(await picture.arrayBuffer()));
    } catch {
      response.status(404).end();
    }
  };
}
