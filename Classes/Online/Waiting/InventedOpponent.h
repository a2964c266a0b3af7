#pragma once

namespace engine {
class Dictionary;
}

/// A user record for the computer opponent: a guest within two levels of a player with this much experience,
/// with a history to match.
engine::Dictionary* inventOpponent(int playerXp);
