// Indexes of Parse Server's own classes, which its schema cannot declare. `client` is the database's connection.
//
// Every update of a player's record looks up all of the player's sessions by their user.

const statements = ['CREATE INDEX IF NOT EXISTS "_Session_user" ON "_Session" ("user")'];

export async function createIndexes(client) {
  for (const statement of statements) {
    await client.none(statement).catch((error) => console.error(`An index is missing: ${error.message}`));
  }
}
