#pragma once

#include <optional>
#include <string>

#include "engine/core/Containers.h"

/// The referee's signed word on how an online match ended, as the backend is given it with the match's end:
/// the backend pays against this, not against what the game says.
struct RefereeVerdict {
    /// The line that the referee signed.
    std::string text;
    /// The referee's signature of `text`, in hex.
    std::string signature;
    /// Our relay player number, 1 or 2.
    int seat = 0;
    /// The seat's own signature, in hex, which shows that the player who sends the verdict holds the seat.
    std::string seatSignature;
};

namespace refereeverdict {

/// Adds the verdict's fields to a request to the backend, or to what is stored of an open match.
void putInto(engine::Dictionary& fields, const RefereeVerdict& verdict);
/// What putInto() wrote; nothing when a field is missing.
std::optional<RefereeVerdict> readFrom(const engine::Dictionary* fields);

}  // namespace refereeverdict
