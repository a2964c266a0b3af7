// The classes that the game stores, and who may do what with them.

const everyone = { '*': true };
const nobody = {};

const fieldsOf = (names, field) => Object.fromEntries(names.map((name) => [name, { ...field }]));

const texts = ['NickName', 'FBId', 'imageURL', 'onesignal_key', 'unlocked_strikers'];
const counters = [
  'selected_striker', 'num_of_coins', 'num_of_currency', 'num_of_spinner', 'num_of_powder', 'num_of_bullsEye',
  'num_of_games', 'num_of_wins', 'num_of_poted', 'num_of_loos', 'currentXP', 'num_of_month_winning',
];
const leaderboards = ['num_of_total_winning', 'num_of_winstreak'];

const user = {
  className: '_User',
  fields: {
    ...fieldsOf(texts, { type: 'String' }),
    ...fieldsOf(counters, { type: 'Number' }),
    // PostgreSQL sorts a missing value above every number, which would put its owner at the top.
    ...fieldsOf(leaderboards, { type: 'Number', required: true, defaultValue: 0 }),
    DOB: { type: 'Date' },
    // For each of the player's profiles, the number of its last change that has arrived. It is set in the
    // same update as the counters that the change adds to, so that a change sent again is known.
    applied_changes: { type: 'Object' },
    // The seed of the player's next match against the computer, from which the backend replays it.
    bot_seed: { type: 'Number' },
  },
  indexes: Object.fromEntries([...leaderboards, 'FBId'].map((field) => [`user_${field}`, { [field]: 1 }])),
  classLevelPermissions: {
    // The game sends no session token when it reads other players' records.
    get: everyone,
    find: everyone,
    count: everyone,
    create: everyone,
    // Parse Server itself lets a session change no account but its own.
    update: { requiresAuthentication: true },
    delete: nobody,
    addField: nobody,
    // A guest's user name is all it takes to log in as that guest. No screen shows another player's
    // Facebook id, which would tell the world who plays.
    protectedFields: { '*': ['username', 'email', 'DOB', 'FBId', 'applied_changes', 'bot_seed'] },
  },
};

const friends = {
  className: 'Friends',
  fields: fieldsOf(['user_id', 'friend_id'], { type: 'Pointer', targetClass: '_User', required: true }),
  classLevelPermissions: {
    // rules.mjs checks who the two are.
    create: { requiresAuthentication: true },
    get: everyone,
    find: nobody,
    count: nobody,
    update: nobody,
    delete: nobody,
    addField: nobody,
  },
};

// Sent by the asker, so that the friendship that the other side accepts is one that was asked for.
const friendRequest = {
  className: 'FriendRequest',
  fields: fieldsOf(['from', 'to'], { type: 'Pointer', targetClass: '_User', required: true }),
  indexes: { friendRequest_pair: { from: 1, to: 1 } },
  classLevelPermissions: {
    // guards.mjs checks who the two are.
    create: { requiresAuthentication: true },
    get: nobody,
    find: nobody,
    count: nobody,
    update: nobody,
    delete: nobody,
    addField: nobody,
  },
};

export const definitions = [user, friends, friendRequest];
