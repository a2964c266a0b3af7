#pragma once

#include "Match/Board/BoardLayer.h"
#include "Online/Board/MatchConnection.h"
#include "Online/Board/MatchEvents.h"
#include "Online/Board/TurnChannel.h"

namespace engine {
class Label;
}

/// A match against another device. Both run the same physics: the mover sends its stroke, and the other board
/// replays it turned through 180 degrees. When the pieces rest both report, the mover's result holds, and the
/// turn passes once each has heard from the other.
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
        bool opponentUsedPowder = false;
        /// A report of the mover that arrived while the replay was still rolling.
        std::optional<matchevents::TurnReport> moverReport;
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
    void onReport(const matchevents::TurnReport& report);
    void adoptMoverReport();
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
    /// The side, which is also the relay player number, that the turn as it stands makes the winner.
    std::optional<int> decidedWinner() const;

    // --- MatchConnection::Delegate ---
    bool matchStarted() const override { return isBuilt(); }
    bool isAwaitingOpponent() const override;
    void readEvents() override;
    void onRejoined() override { resendDue = true; }
    bool finishDecidedGame() override;
    bool isRolling() const override { return phase() == Phase::Rolling; }
    void onOpponentForfeited() override;
    void onClaimedByOpponent() override;
    void onAbandoned() override;

    NetworkLogic& m_networkLogic;
    TurnChannel channel;
    MatchConnection* connection;
    engine::Label* waitingLabel;
    /// What the room's creator has thrown; none on the other device.
    std::optional<int> ownToss;
    Barrier barrier;
    bool resendDue = false;
};
