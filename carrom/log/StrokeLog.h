#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "carrom/aim/AimPredictor.h"
#include "engine/core/Geometry.h"

/// Every turn of a match that no second device followed, against the computer or against the clock, with what
/// decided each stroke: where the striker stood, where it was aimed, how far the power bar was pulled, and
/// the items in use. The game writes it as it plays; the backend has it replayed before it pays for the
/// match. Its text is one line of ASCII for the match and one for each turn, each number as its shortest
/// exact form.
struct StrokeLog {
    enum class Mode { Bot, Timed };

    /// What the table's pictures make of it: the measures of the board and of the aim's markers.
    struct Table {
        engine::Size board;
        engine::Size striker;
        engine::Size disk;
        engine::Size pocket;
        float strikerMarkerSize = 0;
        float diskMarkerSize = 0;
        float reach = 0;

        static Table of(const AimPredictor::Measures& measures);
        AimPredictor::Measures measures(float aimLength) const;
        bool operator==(const Table&) const = default;
    };

    struct Turn {
        /// 1 is the player, 2 the computer.
        int side = 1;
        /// Or the turn ran out.
        bool played = false;
        /// Of the mover's striker, in the tables of strikers.
        int striker = 0;
        engine::Vec2 strikerPosition;
        /// The last legal aim, as the stroke took it.
        float aimAngle = 0;
        /// Of the power bar: 1 is no pull, 0 the whole.
        float reading = 0;
        bool powder = false;
        bool bullseye = false;

        bool operator==(const Turn&) const = default;
    };

    /// Between two strokes the pieces lie exactly where the physics left them, so a turn names no disc.
    static constexpr std::string_view kVersion = "brimstall-strokes/2";

    Mode mode = Mode::Bot;
    /// The match's own, from which its toss follows.
    std::uint32_t seed = 0;
    /// The computer's, from 1.
    int botLevel = 0;
    bool backshotsAllowed = true;
    Table table;
    std::vector<Turn> turns;

    /// The side that takes the first turn of a match against the computer with this seed.
    static int tossOf(std::uint32_t seed) { return seed % 2 == 0 ? 1 : 2; }
    int firstSide() const { return mode == Mode::Bot ? tossOf(seed) : 1; }

    std::string text() const;
    /// Nothing, with the reason in `fault`, for a text that this version did not write.
    static std::optional<StrokeLog> read(std::string_view text, std::string& fault);

    bool operator==(const StrokeLog&) const = default;
};
