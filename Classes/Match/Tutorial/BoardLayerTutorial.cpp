/*
 * Leads a solo match through numbered steps by one counter, stepNumber, which also decides which
 * controls answer. increaseStepAndShowLabel moves the counter, shows the hint and lets enterStep
 * set up what the step needs. The next move comes from a touch, a changed striker or a delay:
 * reading delays run as actions, practice delays as a scheduled callback that starts after a turn
 * or a used item. The last step opens a dialog that leads to an online match or back to the board.
 */
#include "Match/Tutorial/BoardLayerTutorial.h"

#include <algorithm>

#include "App/GameData.h"
#include "App/Keys.h"
#include "App/SHUtils.h"
#include "App/Screens.h"
#include "Match/GamePlay.h"
#include "Match/Tutorial/TutorialHints.h"
#include "Widgets/Dialog.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

// Ordered like Step and read as kHints[step - 1], so a new step needs its text at the matching
// place.
constexpr std::array kHints{
    "Move the striker along the baseline to get into position!",
    "Drag anywhere on the screen to aim!",
    "Drag for power and break!",
    "Sink your assigned colour before the opponent has sunk his to win the game",
    "Keep an eye on the time so it doesn’t run out!",
    "But remember, the Queen needs to be sunk and covered before your last piece goes in!",
    "Improve the aim on 1 important shot per game with “Bulls Eye”",
    "Reduce friction on the board by applying powder!",
    "Get better strikers here, or in the SHOP. Better strikers have longer aim, more time and better power!",
    "You are ready to go!",
};

constexpr std::string_view kPracticeKey = "increaseTimeAfterTime";
constexpr float kBreakPracticeSeconds = 10;
constexpr float kItemPracticeSeconds = 13;
constexpr float kReadingSeconds = 5;
constexpr float kShopSeconds = 10;
constexpr float kDoneSeconds = 3;
constexpr float kBlinkSeconds = 0.2f;

constexpr int kHintsZ = 1000;
constexpr int kDialogZ = 2000;

constexpr int kFirstRoom = 0;
constexpr int kFirstRoomFee = 50;

}  // namespace

BoardLayerTutorial::BoardLayerTutorial(GamePlay& matchLayer) : BoardLayer(matchLayer), match(matchLayer) {
    SHUtils::ShowFlurryEventWithTime("Single Mode Played");
    creatUI({.itemStock = ItemButton::Stock::Tutorial});
    addTouchEvents();
    hints = add(make<TutorialHints>(boardTable().boardSprite().boundingBox(), geometry()), {}, kHintsZ);
    increaseStepAndShowLabel();
}

// --- The steps ---

void BoardLayerTutorial::increaseStepAndShowLabel() {
    ++stepNumber;
    log("stepNumber is %i", stepNumber);
    // Hidden before enterStep runs, because the kTimer step makes the timer blink there and a
    // later hide would undo it.
    hidePlayerTimer();
    // The counter can pass kDone, for instance when the striker is changed after the end, and the
    // clamp keeps the index in range: step 11 reads entry 9, the last one.
    hints->showHint(kHints[std::min<int>(stepNumber, kDone) - 1]);
    enterStep();
}

void BoardLayerTutorial::enterStep() {
    switch (stepNumber) {
        case kPlace:
            hints->pointAlongBaseline(boardTable().boardSprite().toWorldSpace(strikerPosition()));
            break;
        case kBreak: hints->pointDownPowerBar(powerBarControl().boundingBox()); break;
        // Falls through on purpose: the timer step blinks and then moves on after 5 seconds like
        // its neighbours.
        case kTimer: blinkPlayerTimer(kBlinkSeconds); [[fallthrough]];
        case kGoal:
        case kQueen: advanceAfterReading(kReadingSeconds); break;
        case kBullseye: hints->pointAtButton(matchItems().bullseyeButton().position()); break;
        case kPowder:
            // From above, the arrow would lie on the bullseye button.
            hints->pointAtButton(matchItems().powderButton().position(),
                                 TutorialHints::Approach::FromTheRight);
            break;
        case kShop:
            // Two things can end this step: the 10-second action below, or onStrikerChanged.
            match.strikerButton().setEnabled(true);
            hints->pointAtButton(match.strikerButton().position());
            advanceAfterReading(kShopSeconds);
            break;
        case kDone:
            log("we are in the last step");
            hints->hidePointer();
            runAction(act::after(kDoneSeconds, [this] { showTutorialEndDialouge(); }));
            break;
        default: break;
    }
}

// An action, so that opening the striker shop, which stops the board's actions, cancels it.
void BoardLayerTutorial::advanceAfterReading(float seconds) {
    runAction(act::after(seconds, [this] { increaseStepAndShowLabel(); }));
}

void BoardLayerTutorial::advanceAfterPractice(float seconds) {
    // Scheduled under a key, unlike the reading delay, so that beforeNextTurn can ask whether it
    // is already running.
    scheduleOnce(kPracticeKey, seconds, [this] { increaseTimeAfterTime(); });
}

void BoardLayerTutorial::increaseTimeAfterTime() {
    log("10 seconds completed");
    increaseStepAndShowLabel();
}

void BoardLayerTutorial::hideHints() {
    hints->hidePointer();
    hints->hideHint();
}

// --- What the player does ---

bool BoardLayerTutorial::allowsTouchStep(TouchStep touch) const {
    // Compares with >=, so a control once opened stays open: at step 2 the power bar is refused
    // and other touches pass, and from step 3 on both pass.
    return stepNumber >= (touch == TouchStep::PowerBarGrabbed ? kBreak : kAim);
}

void BoardLayerTutorial::onTouchStep(TouchStep touch, Vec2 /*point*/) {
    if (touch == TouchStep::StrikerGrabbed) {
        hints->hidePlacementArrows();
    } else if ((touch == TouchStep::StrikerPlaced && stepNumber == kPlace) ||
               (touch == TouchStep::AimReleased && stepNumber == kAim)) {
        increaseStepAndShowLabel();
    } else if (touch == TouchStep::PowerBarReleased && stepNumber == kBreak) {
        // The step stays kBreak while the shot plays out; beforeNextTurn starts the delay that
        // ends it.
        hideHints();
    }
}

// Each item only in its own step.
bool BoardLayerTutorial::allowsItem(Item item) const {
    return stepNumber == (item == Item::Bullseye ? kBullseye : kPowder);
}

void BoardLayerTutorial::onItemUsed(Item /*item*/) {
    hideHints();
    // The step number changes when these 13 seconds are over, which leaves time to play with the
    // item.
    advanceAfterPractice(kItemPracticeSeconds);
}

void BoardLayerTutorial::onStrikerChanged() {
    increaseStepAndShowLabel();
}

void BoardLayerTutorial::onTurnPlayed() {
    // An empty table ends the tutorial at whatever step it stands, without the closing dialog.
    pieces().empty() ? onMainMenuPressed() : scheduleNextTurn();
}

void BoardLayerTutorial::beforeNextTurn() {
    // Later turns within the 10 seconds find the key scheduled, and start neither the delay nor
    // the colour notice again.
    const bool extraTimeGiven = isScheduled(kPracticeKey);
    if (stepNumber == kBreak && !extraTimeGiven) {
        log("give 10 more seconds");
        advanceAfterPractice(kBreakPracticeSeconds);
        if (turnOrder().currentPlayer().pottedThisTurn.empty()) hints->showColourNotice();
    }
}

// --- The ways out ---

void BoardLayerTutorial::onMainMenuPressed() {
    stopPlay();
    GamePlay::openMainMenu();
}

void BoardLayerTutorial::showTutorialEndDialouge() {
    hints->hideHint();
    match.enableButtons(false);

    Dialog* dialog = Dialog::create("Complete", "Your tutorial is complete");
    dialog->addButton(
        Dialog::Slot::Left, "btn_keepplaying.png", "Start a real game!", [this] { onStartRealGameClicked(); },
        35);
    dialog->addButton(Dialog::Slot::Right, "btn_keepplaying.png", "Continue playing",
                      [this] { onContinuePlayingClick(); });
    addChild(endDialog = dialog, kDialogZ);
}

void BoardLayerTutorial::onStartRealGameClicked() {
    GameData::getinstance()->resetValues();
    storeGameType(GameType::Online);
    settings().setInt(keys::kRoomId, kFirstRoom);
    settings().setInt(keys::kRoomEntryFee, kFirstRoomFee);
    screens::open(Screen::PlayerSelection);
}

void BoardLayerTutorial::onContinuePlayingClick() {
    settings().setBool(keys::kPlayTutorial, false);
    // endDialog is cleared in the same expression, so it doesn't go on pointing at a removed
    // dialog.
    std::exchange(endDialog, nullptr)->removeFromParent();
    match.enableButtons(true);
}
