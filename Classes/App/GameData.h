#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "App/RefereeVerdict.h"
#include "engine/core/Containers.h"
#include "engine/core/Service.h"
#include "engine/platform/Texture.h"

/// The set-up and the outcome of a match, on their way from the screens that choose it to the results
/// screen. Nothing clears it between matches: each screen overwrites what it owns.
class GameData {
public:
    /// The values of lastGameWinner.
    static constexpr int kLocalPlayerWon = 1;
    static constexpr int kOpponentWon = 2;

    static GameData* getinstance() { return &engine::service<GameData>(); }

    /// The terms of the first real match after the tutorial.
    void resetValues() {
        winningPoints = 80;
        losingPoints = 35;
        backshotsAllowed = true;
    }

    bool getBackshotsAllowed() const { return backshotsAllowed; }
    void setBackshotsAllowed(bool allowed) { backshotsAllowed = allowed; }

    /// Games won in the series against this opponent.
    int playerScore = 0;
    int opponentScore = 0;
    int lastGameWinner = 0;
    bool opponentIsBot = false;
    bool opponentLeftGame = false;
    /// In coins; the prize is twice as much.
    int entryFee = 0;
    /// What this match has cost; a match that is called off pays it back, once.
    int paidFee = 0;
    /// The backend's key of the request that paid the fee, which the match's end names.
    std::string enteredMatch;
    /// The key of the online match among App/OpenMatches.h, until its end is counted.
    std::string openMatch;
    /// How the referee says that the online match ended; the backend pays by nothing else.
    std::optional<RefereeVerdict> verdict;
    /// Experience points.
    int winningPoints = 0;
    int losingPoints = 0;
    engine::RefPtr<engine::Texture> opponentTexture;
    /// The player's level before the match.
    int playerSkillLevel = -1;
    /// The login screen is to start the Facebook sign-in by itself.
    bool autoFacebookLogin = false;
    /// The opponent's user record. It comes from outside: read it with the functions of App/JsonFields.h.
    engine::RefPtr<engine::Dictionary> opponentData;
    /// The log of the match against the computer that has just ended, and its seed, which the backend replays
    /// before it pays the result. Empty after any other match.
    std::string strokes;
    std::uint32_t strokesSeed = 0;

private:
    bool backshotsAllowed = false;
};
