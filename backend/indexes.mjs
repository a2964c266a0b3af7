// Indexes that Parse Server's schema cannot declare. `client` is the database's connection.
//
// The rank counts the players at or above a value, and a player's own query must also pass the row's read
// permission, so an index that holds both answers it without reading the table. Every update of a player's record
// looks up all of the player's sessions by their user.

const statements = [
  'CREATE INDEX IF NOT EXISTS "_User_rank_total_winning" ON "_User" ("num_of_total_winning") INCLUDE ("_rperm")',
  'CREATE INDEX IF NOT EXISTS "_User_rank_winstreak" ON "_User" ("num_of_winstreak") INCLUDE ("_rperm")',
  'CREATE INDEX IF NOT EXISTS "_Session_user" ON "_Session" ("user")',
];

export async function createIndexes(client) {
  for (const statement of statements) {
    await client.none(statement).catch((error) => console.error(`An index is missing: ${error.message}`));
  }
}
