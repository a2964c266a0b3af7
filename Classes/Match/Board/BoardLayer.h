#pragma once

#include <memory>
#include <optional>

#include "Match/Aim/Aim.h"
#include "Match/Board/BoardView.h"
#include "Match/Board/PlayerMoves.h"
#include "Match/Board/StrikerValues.h"
#include "Match/Board/Table.h"
#include "Match/Hud/Commentary.h"
#include "Match/Hud/MatchItems.h"
#include "Match/Hud/SidePanels.h"
#include "Match/Hud/StripLayout.h"
#include "Match/Stroke/PowerBar.h"
#include "Match/Stroke/RollingStroke.h"
#include "Match/Stroke/StrikerPlacement.h"
#include "Match/Stroke/TouchControls.h"
#include "carrom/rules/TurnResult.h"
#include "carrom/table/Stroke.h"
#include "engine/scene/Layer.h"

class GamePlay;

/// One game of carrom. The board leads its parts through each turn; a subclass says who the opponent is and
/// what must happen between two turns.
///
///     Aiming --stroke--> Rolling --all at rest--> BetweenTurns --reArrangeStriker()--> Aiming or Over
///        '---------------------time-out---------------^
class BoardLayer : public engine::Layer,
                   public BoardView,
                   public PlayerMoves,
                   protected TouchControls::Delegate,
                   protected RollingStroke::Delegate {
public:
    /// Posted when a side covers the queen.
    static constexpr std::string_view kQueenCoveredNotif = "QueenCoveredNotif";

    // --- BoardView ---

    Phase phase() const override { return currentPhase; }
    int turnNumber() const override { return turnCount; }
    bool isLocalPlayerTurn() const override { return turns.isLocalPlayerTurn(); }
    bool isBreakShot() const override { return breakToPlay; }
    const StrikerValues& moverStriker() const override {
        return isLocalPlayerTurn() ? strikerRecord : opponentStrikerRecord;
    }
    const Turns& turnOrder() const override { return turns; }
    const StrokeStart& lastStroke() const override { return played; }
    bool isBuilt() const override { return table != nullptr; }
    const BoardGeometry& geometry() const override { return table->geometry(); }
    std::span<const Disk* const> pieces() const override { return table->pieces(); }
    engine::Vec2 strikerPosition() const override { return table->striker().position(); }
    engine::Vec2 ghostPosition() const override { return table->ghostStriker().position(); }
    Baseline baseline() const override { return placement->baseline(); }
    float aimAngle() const override { return aim->aimAngle; }
    const AimPrediction& aimPrediction() const override { return aim->prediction; }
    const Table& boardTable() const override { return *table; }
    const Aim& aimGuide() const override { return *aim; }
    const PowerBar& powerBarControl() const override { return *powerBar; }
    const SidePanels& sidePanels() const override { return *panels; }
    const MatchItems& matchItems() const override { return *items; }

    // --- PlayerMoves ---

    const BoardView& view() const override { return *this; }
    void placeStriker(engine::Vec2 spot) override;
    void slideStriker(engine::Vec2 spot, float seconds, bool animated,
                      std::function<void()> arrived) override;
    void hideStrikerBehindGhost() override;
    void showStriker() override;
    void returnStrikerToGhost() override;
    void finishPlacing() override { placement->finish(); }
    void grabStriker() override { placement->strikerGrabbed(); }
    void dragStriker(engine::Vec2 point) override { placement->updateStrikerPosition(point); }
    void letGoStriker(std::optional<engine::Vec2> point) override;
    void setAimAngle(float angle) override { aim->aimAngle = angle; }
    void turnAim(float delta, bool newDrawNode = true) override { aim->drawLine(delta, newDrawNode); }
    void pull(float reading, float seconds) override { powerBar->pullTo(reading, seconds); }
    void dragPull(engine::Vec2 point) override { powerBar->updatePowerBaronTouchMoved(point); }
    void releasePull() override { powerBar->reset(); }
    void strike(float reading) override;
    void useItem(Item item) override { item == Item::Bullseye ? onBullEyeClick() : onPowderClick(); }

    /// The player has chosen to leave the match.
    virtual void onMainMenuPressed();
    /// The striker shop has closed.
    void playerStrikerChanged();

    /// Moves the pieces on by `count` steps of the physics, as a frame does, while they roll: in a stroke, or
    /// after the game ended during one. Between strokes the table stands still, so that the pieces lie
    /// exactly where the physics left them, as in every replay of the match.
    void stepTable(float seconds, int count = 1);

    /// The player's touches reach the striker, the aim and the power bar.
    bool takesTouches() const { return controls->takesTouches(); }

protected:
    struct Setup {
        int localSide = 1;
        int firstSide = 1;
        int opponentStrikerId = StrikerCatalogue::kDefaultStriker;
        int opponentExtraSeconds = 0;
        /// The opponent has a board of its own, turned through 180 degrees, so whatever is laid out in its
        /// turn is mirrored here.
        bool mirrorsOpponent = false;
        ItemButton::Stock itemStock = ItemButton::Stock::Owned;
        Commentary::Wording wording;
    };

    explicit BoardLayer(GamePlay& matchLayer) : matchLayer(matchLayer) {}

    /// Builds the board and starts the first turn. The player can play once addTouchEvents() has been called.
    void creatUI(const Setup& chosen);
    void addTouchEvents() { controls->addTouchEvents(*this); }

    // --- A turn, in order. Each step does all of the board's work; a subclass adds to it by the hooks below.
    // ---

    /// The aim is drawn, a moment after the set-up.
    void drawLineafterReArranging();
    void onBullEyeClick();
    void onPowderClick();
    /// Starts a stroke, the mover's own or a replay. It may also follow a time-out that came too early.
    void playShotsWithImpulse(const Stroke& stroke);
    /// The player's time has run out, or the opponent's.
    void leftTimerCompleted() { turnTimerCompleted(false); }
    void rightTimerCompleted() { turnTimerCompleted(true); }
    void turnTimerCompleted(bool opponents);
    /// reArrangeStriker() follows in a second, once however often this is called meanwhile.
    void scheduleNextTurn();
    /// Judges the turn, and then sets up the next one or ends the game.
    void reArrangeStriker();
    void switchTurn();
    /// Counts the game in the series and opens the results screen.
    void gameOverWithWinner(int winningSide);
    /// The same, for a game that the opponent's device has decided: onGameDecided() is not called.
    void endGame(int winningSide);

    // --- The hooks, each called by the step that it is named after ---

    /// After the board's own work.
    virtual void onAimDrawn() {}
    virtual void onStrikerChanged() {}
    /// Before anything is done: false leaves the click unheard.
    virtual bool allowsItem(Item /*item*/) const { return true; }
    /// After the board's own work.
    virtual void onItemUsed(Item /*item*/) {}
    /// Before the stroke starts.
    virtual void beforeStroke(const Stroke& /*stroke*/) {}
    /// Before the board's own work, whatever the phase, so also when the turn was no longer waiting on it.
    virtual void onTimerRanOut(bool /*opponents*/) {}
    /// The pieces rest, or the time is up. Unless an override decides otherwise, the next turn follows.
    virtual void onTurnPlayed() { scheduleNextTurn(); }
    /// Before the turn is judged, and after the next has been set up or the game has ended.
    virtual void beforeNextTurn() {}
    virtual void afterNextTurn() {}
    /// Before the turn passes.
    virtual void beforeSwitchTurn() {}
    /// Before the game ends as the board has judged it.
    virtual void onGameDecided(int /*winningSide*/) {}

    /// Nothing more happens on the board.
    void stopPlay();
    /// An override may hold the results screen back until the result is confirmed.
    virtual void movetoWinScreen();
    /// Adds the pieces that the player pocketed to the record, once a match.
    void updateDiskPottedtoDataBase();

    // --- For an opponent who plays on another device ---

    TurnResult turnResult() const { return TurnResult::of(table->physics(), turns.currentPlayer()); }
    /// Makes the turn end as given, whatever happened here and even while the pieces roll, without a call of
    /// onTurnPlayed(). False, and no change, when the turn cannot have ended so.
    bool imposeResult(const TurnResult& result);
    void setOpponentStriker(int strikerId);
    /// For the mover, whoever that is.
    void activateBullseye();
    /// The opponent has used powder. Here it is only shown: the stroke brings its physics along.
    void showOpponentPowder() { items->playPowderPurchasedAnimation(); }
    /// While held, neither timer moves.
    void holdTimers(bool held) { panels->holdTimers(held); }

    // --- For a game without a clock ---

    /// The player's timer, which a solo game hides, shows and hides every `seconds` until hidePlayerTimer().
    void blinkPlayerTimer(float seconds) { panels->blinkPlayerTimer(seconds); }
    void hidePlayerTimer() { panels->hidePlayerTimer(); }

    void update(float seconds) override;
    /// Every way out of a match ends here, also those that no button starts.
    void onExit() override;

private:
    /// For the driver, the tests and the tools to set up a position; it is no part of the game.
    friend class BoardSetup;

    void powerBarTouchEnded() override;
    void onDiskPotted() override;

    void addParts();
    void addPanels();
    /// Shares the strips beside the board between the racks, the items, the power bar and the score.
    StripLayout layOutStrips();
    void addPowerBar(float room);
    void setPhase(Phase value);
    void startTurn();
    void initPlayerValues();
    void refreshStriker();
    void setUpNextTurn();
    void checkFoulsAndPunish();
    void countPottedDisks(int count);
    static void addDiskPotted(int count);
    void addDiskPottedtoOpponentLocalDataBase(int count) const;
    bool isSolo() const;
    bool isFirstTurn() const { return turnCount == 0; }
    bool isMirroredTurn() const { return setup.mirrorsOpponent && !isLocalPlayerTurn(); }

    GamePlay& matchLayer;
    Setup setup;
    Turns turns;
    // Null until creatUI().
    std::unique_ptr<Table> table;
    std::unique_ptr<SidePanels> panels;
    std::unique_ptr<MatchItems> items;
    std::unique_ptr<Aim> aim;
    PowerBar* powerBar = nullptr;
    /// Where the match shows the series score.
    engine::Rect scoreRoom;
    std::unique_ptr<StrikerPlacement> placement;
    std::unique_ptr<TouchControls> controls;
    std::unique_ptr<Commentary> commentary;
    std::unique_ptr<RollingStroke> rolling;
    StrikerValues strikerRecord;
    StrikerValues opponentStrikerRecord;
    Phase currentPhase = Phase::NotBuilt;
    int turnCount = 0;
    bool breakToPlay = true;
    Turns turnsAtStart;
    StrokeStart played;
    std::vector<Table::PlacedDisk> layoutAtStart;
};
