#pragma once

#include "Match/Board/BoardLayer.h"
#include "Online/Board/MatchConnection.h"
#include "Online/Board/MatchEvents.h"
#include "Online/Board/TurnChannel.h"

namespace engine {
class Label;
}

/// A match against another device. Both run the same physics: the mover sends its stroke, and the other board
/// replays it turned through 180 degrees. When the pieces rest both report, and the turn passes once each has
/// heard from the other and the referee's report of it has come: its result holds on both boards, the
/// mover's too. The match ends by the referee's verdict.
class BoardLayerMultiplayer : public BoardLayer, private MatchConnection::Delegate {
public:
    explicit BoardLayerMultiplayer(GamePlay& matchLayer);

    void onMainMenuPressed() override;

private:
    /// How far the current turn has come.
    struct Barrier {
        bool strokeInProgress = false;
        bool ownSwitchSent = false;
        bool otherSwitchReceived = false;
        /// The board has settled to the referee's report.
        bool refereeReported = false;
        bool opponentUsedPowder = false;
        /// The referee's report, from its arrival until the pieces here have come to rest.
        std::optional<matchevents::TurnReport> refereeReport;
        /// The referee's report makes this relay player the winner.
        std::optional<int> winner;
    };

    void onEnter() override;
    void tick();
    void handle(const TurnChannel::Event& event);
    void handleMoverEvent(const TurnChannel::Event& event);

    void onTossValue(std::optional<int> value);
    void startMatchWithTossValue(int toss);
    void openMatch();
    void creatUIWithTossValue(int toss);
    /// The side that moves first.
    int makeToss(int toss) const;
    void sendStrikerId();
    void oppStrikerDataReceived(int strikerId);
    void onOpponentUsedBullsEye();
    void onOpponentUsedPowder();

    void sendswitchTurnEvent();
    void onRefereeReport(const relay::Table& content);
    void settleToReferee();
    void onReport(const matchevents::TurnReport& report);
    void onVerdict(const relay::Table& content);
    void switchTurnGlobalCallBack();
    void showWaitingLabelSoon();
    void showWaitingLabel();
    void hideWaitingLabel();

    // --- BoardLayer ---
    void onTouchStep(TouchStep step, engine::Vec2 point) override;
    void adjustVelocityIfNeeded(float& vx, float& vy) override;
    void onStrikerChanged() override;
    void onItemUsed(Item item) override;
    void beforeStroke(const Stroke& stroke) override;
    void onTimerRanOut(bool opponents) override;
    void onTurnPlayed() override;
    void beforeNextTurn() override;
    void afterNextTurn() override;
    void beforeSwitchTurn() override;
    void onGameDecided(int winningSide) override;
    void movetoWinScreen() override;
    /// The side, which is also the relay player number, that the turn as it stands makes the winner.
    std::optional<int> decidedWinner() const;

    // --- MatchConnection::Delegate ---
    bool matchStarted() const override { return isBuilt(); }
    bool isAwaitingOpponent() const override;
    void readEvents() override;
    void onRejoined() override { resendDue = true; }
    bool finishDecidedGame() override;
    bool isRolling() const override { return phase() == Phase::Rolling; }
    void onDecided(int winnerNr, bool byRules, bool opponentLeft) override;
    void showVerdict();
    void onAbandoned() override;
    /// The player leaves the match for the menu, and loses it.
    void quit();

    NetworkLogic& m_networkLogic;
    TurnChannel channel;
    MatchConnection* connection;
    engine::Label* waitingLabel;
    /// What the room's creator has thrown; none on the other device.
    std::optional<int> ownToss;
    Barrier barrier;
    bool resendDue = false;
    /// The game has ended on the board, as the side of this relay player number won it; the results screen
    /// waits for the verdict.
    std::optional<int> endedHere;
    /// The relay player number of the winner, once the verdict has come.
    std::optional<int> verdictWinner;
    /// The winner that the referee's report of the last turn named.
    std::optional<int> refereesWinner;
};
