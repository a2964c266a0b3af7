#pragma once

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "carrom/bot/BotLevel.h"
#include "carrom/log/StrokeLog.h"
#include "carrom/table/StrikerStrength.h"

/// What a StrokeLog's turns, played out again one by one on a table that nothing draws, come to.
struct ReplayFinding {
    /// Empty when every turn replays; otherwise the first reason why not.
    std::string fault;
    /// The side that won the match against the computer; 0 in the game against the clock.
    int winner = 0;
    int strokes = 0;
    /// The least that the clock of the game against it can have shown for these strokes, in whole seconds.
    int shortestSeconds = 0;
    /// The strikers that each side played with.
    std::array<std::set<int>, 2> strikers;
    /// The player's items: strokes with a bullseye, and the times that powder began to lie on the board, each
    /// of which an item spent.
    int bullseyes = 0;
    int powders = 0;

    bool replays() const { return fault.empty(); }
};

/// The strength of the striker with this id, or nothing when there is no such striker.
using StrikerLookup = std::function<std::optional<StrikerStrength>(int id)>;

/// The computer's level, from 1, or nothing when there is no such level.
using BotLevelLookup = std::function<std::optional<BotLevel>(int level)>;

/// Replays every turn of `log` with the game's rules, turns and physics. A turn that no honest board could
/// have played ends the replay: a striker off its baseline or on a disc, an aim that the room bars, a pull
/// that the power bar cannot make. Each of the computer's turns is decided again from the table as the
/// replay holds it, and must be what it decides, played or run out.
ReplayFinding replayMatch(const StrokeLog& log, const StrikerLookup& strikers, const BotLevelLookup& levels);
