#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "App/RefereeVerdict.h"

/// The online matches whose entry fee has been paid and whose end has not been counted, kept in the settings
/// store through restarts. A match is written here in the frame that pays its fee, and taken out in the frame
/// that counts its end, so that however the game stops in between, each is settled once.
namespace openmatches {

struct OpenMatch {
    /// Also for a rematch in the same room.
    std::string key() const;

    /// The account that paid.
    std::string objectId;
    /// The relay process that held the room, and the seat there.
    std::string server;
    std::string room;
    int playerNr = 0;
    std::array<std::uint8_t, 16> seatKey{};
    /// Counts the games of a series of rematches.
    int match = 0;
    int paidFee = 0;
    /// The backend's key of the request that paid it.
    std::string entered;
    /// The terms, for an end counted after a restart.
    int entryFee = 0;
    int winningPoints = 0;
    int losingPoints = 0;
    std::time_t openedAt = 0;
    /// Kept from the moment that it arrives, so that a game killed before it counts the end still has it.
    std::optional<RefereeVerdict> verdict;
};

void open(const OpenMatch& match);
/// Nothing happens for a key that is not open, so a match can be closed only once.
bool close(const std::string& key);
std::optional<OpenMatch> find(const std::string& key);
/// Nothing happens for a key that is not open.
void keepVerdict(const std::string& key, const RefereeVerdict& verdict);
std::vector<OpenMatch> all();

/// The match is over without a result: pays back its fee and takes it out of the games played, once, on the
/// strength of the referee's verdict that the match keeps. Answers what the player is to be told, or nothing
/// when the match was not open.
std::optional<std::string> callOff(const std::string& key);

}  // namespace openmatches
