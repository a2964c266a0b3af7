#pragma once

#include <optional>
#include <string>
#include <vector>

#include "referee/verdict/Verdict.h"
#include "relay/wire/Messages.h"

/// How a match ended, as far as what its room kept can tell: the referee's verdict, which both players read
/// the same.
namespace keptevidence {

enum class Verdict {
    /// The referee has not said yet.
    Undecided,
    Won,
    Lost,
    /// The referee has called the match off: nobody can have won.
    CalledOff,
    /// No result, and the fee is spent: we quit, or the relay knows nothing of the room any more.
    Spent,
};

struct Finding {
    Verdict verdict = Verdict::Undecided;
    /// What the referee said, for the backend; none unless Won, Lost or CalledOff.
    std::optional<verdict::Signed> word;
};

/// `kept` is what the room kept, oldest first; `match` the number of the game in its series.
Finding judge(const std::vector<relay::ForwardedEvent>& kept, const std::string& room, int playerNr,
              int match, relay::Error roomState);

}  // namespace keptevidence
