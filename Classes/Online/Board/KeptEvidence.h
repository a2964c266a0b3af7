#pragma once

#include <vector>

#include "relay/wire/Messages.h"

/// How a match ended, as far as what its room kept can tell: a quit, a claim, or a report of the turn that
/// decided the game. Both players read the same record, so both come to the same end.
namespace keptevidence {

enum class Verdict {
    /// The room lives, and holds nothing decisive yet.
    Undecided,
    Won,
    Lost,
    /// The room ended with nothing decisive in it: nobody can have won.
    CalledOff,
    /// No result, and the fee is spent: the relay knows nothing of the room any more, or we quit it.
    Spent,
};

/// `kept` is what the room kept from every player, oldest first; `match` the number of the game in its
/// series.
Verdict judge(const std::vector<relay::ForwardedEvent>& kept, int playerNr, int match,
              relay::Error roomState);

}  // namespace keptevidence
