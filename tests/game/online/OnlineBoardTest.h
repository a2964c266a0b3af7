#pragma once

#include "App/JsonFields.h"
#include "Match/GamePlay.h"
#include "Match/WinningScene.h"
#include "Online/Board/MatchConnection.h"
#include "Online/BoardLayerMultiplayer.h"
#include "referee/MatchTables.h"
#include "tests/driver/BoardSetup.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/game/lobby/LobbyTest.h"

/// The game's online board against an opponent whose every event the test writes.
class OnlineBoardTest : public LobbyTest {
protected:
    using Phase = BoardLayer::Phase;
    using Vec2 = engine::Vec2;

    static constexpr int kWhite = 2;
    static constexpr int kBlack = 11;

    static BoardLayer& board() { return *ScriptedPlayer::board(); }
    /// For a test to change the board itself.
    static BoardSetup setUp() { return BoardSetup(board()); }
    static const BoardGeometry& geometry() { return board().geometry(); }

    void seat(int playerNr) {
        peer = network.seatWithGame(playerNr);
        ASSERT_NE(peer, nullptr);
        match().entryFee = kFee;
        match().opponentData = json::object({{keys::kNickName, "Rival"}});
    }
    void openBoard() { game.open(GamePlay::createScene(GameType::Online, 0)); }

    /// The game is the joiner, so that the test can throw the toss.
    void start(Seat first) {
        seat(2);
        openBoard();
        toss(first);
    }
    /// As start(), in a game in which only these discs are left, where our screen shows them: on our board
    /// and on the referee's table alike. We have white and the opponent black, each credited with its missing
    /// discs; a missing queen has been covered by the opponent.
    void startFrom(Seat first, const std::vector<Table::PlacedDisk>& disks) {
        seat(2);
        openBoard();
        const matchsetup::EndGame records = matchsetup::endGame(disks);
        // We are player 2, whose screen is player 1's turned round. Our board is not built before the toss,
        // but its measures are the referee's table's.
        referee::RoomReferee::Opening opening{.one = records.opponent, .two = records.local};
        for (const Table::PlacedDisk& disk : disks) {
            opening.layout.push_back({disk.id, matchtables::tableGeometry().mirrored(disk.position)});
        }
        network.beginNextMatchAt(opening);
        toss(first);
        setUp().startFrom(opening.layout, opening.one, opening.two);
    }
    void toss(Seat first) {
        send(EventCode::kTossValue, 0, value(first == Seat::Lower ? 1 : 0));
        ASSERT_EQ(board().phase(), Phase::Aiming);
    }

    static relay::Table value(relay::Table::Value content) { return relay::Table().put(1, content); }

    /// Stamped as the opponent's board stamps it, in this game of the series unless it names another. Returns
    /// when the event has been handled.
    void send(EventCode code, int turn, relay::Table content = {}) {
        if (!content.get<int>(TurnChannel::kMatchKey))
            content.put(TurnChannel::kMatchKey, match().playerScore + match().opponentScore);
        // What the match cannot go on without, the board asks the room to keep.
        const bool keep = code == EventCode::kTossValue || code == EventCode::kSwitchTurn ||
                          code == EventCode::kImpulseValue || code == EventCode::kPlayerQuit;
        peer->send(code, content.put(TurnChannel::kTurnKey, turn), keep);
        game.step(4);
    }
    /// The opponent's last word, a quit or a claim, sent as its board sends it: also while our line is down.
    void opponentQuits(bool claim = false) {
        relay::Table content =
            value(true).put(TurnChannel::kMatchKey, match().playerScore + match().opponentScore);
        if (claim) content.put(matchevents::kClaimKey, true);
        peer->send(EventCode::kPlayerQuit, content, true);
    }
    int count(EventCode code) const { return static_cast<int>(peer->received(code).size()); }

    /// Straight ahead from the middle of the opponent's baseline.
    static relay::Table stroke(float impulse, bool powder = false) {
        const Vec2 start{geometry().board.width / 2, geometry().baselineY(Seat::Lower)};
        return matchevents::writeStroke({start, {0, impulse}, {}, powder}, geometry());
    }
    /// A stroke that reaches nothing.
    static relay::Table nudge() { return stroke(100); }

    /// The opponent's report that these discs dropped and the others lie where they now lie.
    static relay::Table moverReport(bool afterStroke, std::vector<int> potted = {}, Fouls fouls = {}) {
        TurnResult result{.potted = potted, .foul = fouls.code, .strokeVoid = fouls.strokeVoid};
        for (const Table::PlacedDisk& disk : board().boardTable().layout()) {
            if (std::ranges::count(potted, disk.id) == 0)
                result.positions.push_back(geometry().mirrored(disk.position));
        }
        return matchevents::writeReport({afterStroke, result}, geometry());
    }
    static relay::Table watcherReport(bool afterStroke) {
        return matchevents::writeReport({afterStroke}, geometry());
    }
    /// The opponent lets its time run out in this turn, and the referee passes the turn to us.
    bool opponentPasses(int turn) {
        send(EventCode::kSwitchTurn, turn, moverReport(false));
        return reachesTurn(turn + 1, 40);
    }

    bool reaches(Phase phase, float seconds = 60) {
        return game.runUntil([phase] { return board().phase() == phase; }, seconds);
    }
    bool reachesTurn(int turn, float seconds = 10) {
        return game.runUntil([turn] { return board().turnNumber() == turn; }, seconds);
    }
    bool reachesResults(float seconds) {
        return game.runUntil([this] { return game.find<WinningScene>() != nullptr; }, seconds);
    }
    bool reachesState(State state, float seconds) {
        return game.runUntil([state] { return logic().getState() == state; }, seconds);
    }

    /// The board has sent the player to the menu with the match still open, and said so. Closes that notice,
    /// which any word of the match's end waits behind.
    void closeStillOpenNotice() {
        ASSERT_TRUE(game.shows(MatchConnection::kStillOpen));
        ASSERT_TRUE(game.tapText("OK"));
        game.step(2);
        EXPECT_FALSE(game.shows(MatchConnection::kStillOpen));
    }

    /// The match begins with the player to move and these discs left besides its last white one, which it
    /// pots; a missing queen has been covered by the opponent.
    void playLastStroke(std::vector<Table::PlacedDisk> others = {{kBlack, {950, 600}}}) {
        // In line between the striker and the upper left pocket, and near enough for the break's slow cloth.
        constexpr Vec2 kSitter{440, 386};
        others.push_back({kWhite, kSitter});
        startFrom(Seat::Lower, others);
        ASSERT_TRUE(player.aimAt(kSitter) && player.pull(1));
    }

    void TearDown() override {
        if (HasFailure()) {
            for (const std::string& line : network.referee().logged)
                std::fprintf(stderr, "referee: %s\n", line.c_str());
        }
        LobbyTest::TearDown();
    }

    ScriptedPeer* peer = nullptr;
    ScriptedPlayer player{game};
};
