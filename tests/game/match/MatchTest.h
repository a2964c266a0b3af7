#pragma once

#include <algorithm>

#include "App/Config.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/Keys.h"
#include "Match/GamePlay.h"
#include "carrom/aim/PhysicsCalculations.h"
#include "engine/core/Strings.h"
#include "tests/driver/BoardSetup.h"
#include "tests/driver/GameTest.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/driver/TestBackend.h"

class MatchTest : public GameTest {
protected:
    using Phase = BoardLayer::Phase;
    using Vec2 = engine::Vec2;

    static constexpr int kWhite = 2;
    static constexpr int kBlack = 11;
    /// In a straight line from the middle of the lower baseline to the upper left pocket.
    static constexpr Vec2 kSitter{155, 871};
    static constexpr float kSitterPull = 0.45f;

    MatchTest() { config().backendBaseUrl = TestBackend::shared().url(); }
    ~MatchTest() override { config() = Config(); }

    static BoardLayer& board() { return *ScriptedPlayer::board(); }
    static const Table& table() { return board().boardTable(); }
    /// For a test to move the pieces itself.
    static Table& tableToArrange() { return BoardSetup(board()).table(); }
    static const Player& me() { return board().turnOrder().playerOne; }
    static Vec2 onScreen(Vec2 point) { return table().boardSprite().toWorldSpace(point); }

    /// Tosses until the wanted side breaks.
    void openBotMatch(Seat first = Seat::Lower, const matchsetup::BotMatch& match = {}) {
        matchsetup::openBotMatchBrokenBy(game, first, match);
        game.run(0.2f);
    }

    /// Leaves the player to move, after the break, with these discs on the board.
    void openEndgame(const std::vector<Table::PlacedDisk>& disks, const matchsetup::BotMatch& match = {}) {
        openBotMatch(Seat::Lower, match);
        matchsetup::arrange(board(), {{kWhite, {440, 386}}, {kWhite + 1, {900, 540}}, {kBlack, {950, 600}}});
        ASSERT_TRUE(player.aimAt({440, 386}) && player.pull(1));
        awaitNextTurn();
        ASSERT_TRUE(board().isLocalPlayerTurn());
        matchsetup::arrange(board(), disks);
    }

    void potSitter() {
        ASSERT_TRUE(player.placeStriker(540) && player.aimAt(kSitter) && player.pull(kSitterPull));
    }
    /// A stroke that reaches nothing.
    void passTurn() { ASSERT_TRUE(player.pull(0.01f)); }

    void awaitPhase(Phase phase) {
        ASSERT_TRUE(game.runUntil([phase] { return board().phase() == phase; }));
    }
    /// And for its aim, and for any text to grow.
    void awaitNextTurn() {
        const int turn = board().turnNumber();
        ASSERT_TRUE(game.runUntil([turn] { return board().turnNumber() > turn; }));
        game.run(0.2f);
    }
    void awaitOwnTurn() { ASSERT_TRUE(game.runUntil(ScriptedPlayer::canPlay, 600)); }

    int timesPlayed(std::string_view sound) {
        return static_cast<int>(std::ranges::count(game.sounds(), sound));
    }

    ScriptedPlayer player{game};
};
