/*
 * Builds the match scene around a board that it gets from the table of makers, and serves that
 * board while it plays. The board reports back once its table is ready; from then on the scene's
 * tick steps the physics, and a match that is not timed is paid for. Buttons, badges and popups
 * call back into the scene, which passes on to the board what concerns it, such as a new striker
 * or the wish to leave.
 */
#include "Match/GamePlay.h"

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/GameData.h"
#include "App/Keys.h"
#include "App/LevelTable.h"
#include "App/RecordRequest.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "App/SceneTags.h"
#include "App/Screens.h"
#include "Match/Board/BoardLayer.h"
#include "Match/BoardMakers.h"
#include "Match/Hud/TimerSprite.h"
#include "Match/OpponentRecord.h"
#include "Match/Results/MatchStatistics.h"
#include "Match/Scene/MatchMenu.h"
#include "Match/Scene/PlayerBadge.h"
#include "Match/Scene/ScorePanel.h"
#include "Match/Timed/SoloClock.h"
#include "Popups/Profile/ProfileLayer.h"
#include "Popups/Profile/PublicViewProfileLayer.h"
#include "Popups/Settings/SettingGamePlay.h"
#include "Popups/StrikerSelectionScene.h"
#include "Widgets/Buttons.h"
#include "Widgets/Dialog.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr int kTutorialBackground = 3;

constexpr int kBadgeZ = 1;
constexpr int kButtonZ = 1000;
constexpr int kProfileZ = 1000;
constexpr int kPopupZ = 2000;

}  // namespace

Scene* GamePlay::createScene(GameType type, int roomId) {
    // Type and room travel to init through the settings, so both must be stored before the layer
    // is created.
    storeGameType(type);
    settings().setInt(keys::kRoomId, roomId);

    auto* scene = make<Scene>();
    if (auto* layer = create<GamePlay>()) scene->addChild(layer);
    scene->setTag(scenetag::kDropsChallenges);
    scene->subTag = scenetag::kMatchSubTag;
    return scene;
}

bool GamePlay::init() {
    tutorialFlag = storedGameType() == GameType::Tutorial;
    // From here on type never holds Tutorial. Code that must tell the tutorial from a timed game
    // has to test tutorialFlag, and test it first.
    type = tutorialFlag ? GameType::Timed : storedGameType();
    room = settings().getInt(keys::kRoomId);

    Commons::dropHeldPopups();
    settings().setBool(keys::kIsFromStore, false);
    Commons::makeWithFixedHeight();
    if (tutorialFlag) SHUtils::ShowFlurryEventWithTime("Tutorial Played");

    createUI();
    startTickMethode();
    // The striker shop hides the table: rather than let the player's turns run out unseen behind it, it
    // closes when one has.
    observe(TimerSprite::kLeftTimerEndNotif, [this] { closeStrikerShop(); });
    return true;
}

void GamePlay::createUI() {
    Commons::playSound(sounds::kDiscHit);
    Sprite* background =
        add(Sprite::create(format("roombg%i.jpg", tutorialFlag ? kTutorialBackground : room)), centre());
    // Stretches a narrow picture and never shrinks a wide one: on a width of 1000, a picture 800
    // wide is scaled by 1.25 and one 1200 wide stays at 1.
    background->setScale(std::max(width() / background->width(), 1.0f));

    // In a timed game badges stays empty and scorePanel stays null, so whatever uses the panel
    // must check the type before.
    if (type != GameType::Timed) {
        addPlayerBadges();
        addLeftScorePanel();
    }

    strikerShopButton = makeButton("Striker_button.png", [this] { onStrikerButtonClicked(); });
    strikerShopButton->setEnabled(!tutorialFlag);
    add(strikerShopButton, {width() - strikerShopButton->width() / 2, strikerShopButton->height() / 2},
        kButtonZ);
    menuButton = make<MatchMenu>([this] { showLeaveDailogue(); }, [this] { onSettingsClicked(); });
    add(menuButton, menuButton->centre(), kButtonZ);

    // The board comes last because it is handed this match, whose placeBadges, enableButtons and
    // onMatchStarted use the items made above. The boardLayer pointer is set only after the maker
    // returns, so board() cannot be used while the board is being constructed. The tutorial is
    // looked up by its flag, since its type would fetch the timed board.
    addChild(boardLayer = boardMakers().make(tutorialFlag ? GameType::Tutorial : type, *this));
}

void GamePlay::addLeftScorePanel() {
    scorePanel = add(make<ScorePanel>(), {}, kBadgeZ);
}

void GamePlay::addPlayerBadges() {
    const bool online = type == GameType::Online;
    const PlayerBadge::Profile own{.name = settings().getString(keys::kNickName),
                                   .level = LevelTable::playerLevel().number,
                                   .picture = Commons::getInstance()->userProfileTexture};
    // An online opponent's level is worked out from the recorded experience; the computer's is
    // stored as it stands.
    const PlayerBadge::Profile other{.name = opponent::text(keys::kNickName),
                                     .centredName = online,
                                     .level = online
                                                  ? LevelTable::levelFor(opponent::number(keys::kXp)).number
                                                  : opponent::number(keys::kBotLevel),
                                     .picture = GameData::getinstance()->opponentTexture};
    badges = {add(make<PlayerBadge>(PlayerBadge::Corner::Left, own, [this] { onOwnProfileClicked(); }), {},
                  kBadgeZ),
              add(make<PlayerBadge>(PlayerBadge::Corner::Right, other, [this] { onOppProfileClicked(); }), {},
                  kBadgeZ)};
}

void GamePlay::startTickMethode() {
    schedule("tickk", PhysicsClock::kStep, [this](float seconds) { tickk(seconds); });
}

// The clock runs from the start, whether or not there is a table to step yet.
void GamePlay::tickk(float seconds) {
    const int steps = physicsClock.advance(seconds);
    // A tick can owe no step or several. The table gets their number and one fixed length, not the
    // raw time since the last tick.
    if (tableBoard && steps > 0) tableBoard->stepTable(PhysicsClock::kStep, steps);
}

// --- The stake ---

GamePlay::Span GamePlay::placeBadges(const Rect& boardBox) {
    // The span runs from the higher of the two buttons' tops to the lower of the badges' bottoms.
    // Buttons reaching 90 and 120 with badges down to 700 and 680 leave 120 to 680; without badges
    // it goes up to the full height.
    Span free{.bottom = std::max(menuButton->boundingBox().maxY(), strikerShopButton->boundingBox().maxY()),
              .top = height()};
    for (PlayerBadge* badge : badges) {
        // The badge must be moved first, as its bottom edge is read straight after.
        badge->repositionItems(boardBox);
        free.top = std::min(free.top, badge->bottom());
    }
    return free;
}

void GamePlay::onMatchStarted(BoardLayer& board, const Rect& scoreRoom) {
    // Set ahead of the early return, so that timed games and the tutorial have their tables
    // stepped too. The rest is meant for one call a match: another would record a second entry.
    tableBoard = &board;
    if (type == GameType::Timed) return;
    // On a narrow screen it would hide the player's timer.
    scorePanel->fitInto(scoreRoom);
    saveCoinstoDataBase();
    updateDataBase();
}

// The first match after the tutorial is free. The counter stops at 0, for a player who came through a
// replayed tutorial and so was never asked for the fee.
void GamePlay::saveCoinstoDataBase() {
    // The flag is read before it is cleared, so it frees one match at most.
    const bool free = settings().getBool(keys::kPlayTutorial);
    settings().setBool(keys::kPlayTutorial, false);
    recordMatchEntry(*GameData::getinstance(), room, free, type);
}

void GamePlay::updateDataBase() {
    if (type == GameType::Online) opponent::addToCounter(keys::kGames, 1);
}

// --- Popups ---

void GamePlay::onOwnProfileClicked() {
    addChild(ProfileLayer::create(), kProfileZ);
}

void GamePlay::onOppProfileClicked() {
    addChild(PublicViewProfileLayer::create(GameData::getinstance()->opponentData), kProfileZ);
}

void GamePlay::onSettingsClicked() {
    addChild(create<SettingGamePlay>(), kPopupZ);
}

void GamePlay::onStrikerButtonClicked() {
    // Halts the actions running on the tutorial's board as the shop opens over it.
    if (tutorialFlag) boardLayer->stopAllActions();
    settings().setBool(keys::kFromGame, true);
    addChild(create<StrikerSelectionScene>(), kPopupZ);
}

void GamePlay::closeStrikerShop() {
    // The loop runs over a copy, since closing a shop may change the list of children. The
    // references in the copy also keep each node alive until the loop ends.
    for (const RefPtr<Node>& child : std::vector(children())) {
        if (auto* shop = dynamic_cast<StrikerSelectionScene*>(child.get())) shop->close();
    }
}

void GamePlay::strikerChanged() {
    log("striker is changed");
    // In the tutorial, closing the shop disables its button again, as createUI first left it.
    if (tutorialFlag) strikerShopButton->setEnabled(false);
    boardLayer->playerStrikerChanged();
}

// --- Dialogs ---

void GamePlay::enableButtons(bool enabled) {
    menuButton->setEnabled(enabled);
    strikerShopButton->setEnabled(enabled);
}

// The clock can run out behind the leave dialog, whose place the end dialog then takes.
void GamePlay::openDialog(const std::string& title, const std::string& message) {
    // One dialog is open at a time, and dialogPanel must be null or point to one that is still in
    // the scene.
    if (dialogPanel) dialogPanel->removeFromParent();
    dialogPanel = Dialog::create(title, message);
    dialogPanel->swallowTouches();
    addChild(dialogPanel, kPopupZ);
}

void GamePlay::showLeaveDailogue() {
    openDialog("Leave", tutorialFlag              ? "Are you sure you want to leave the tutorial?"
                        : type == GameType::Timed ? "All progress will be lost if you leave!"
                                                  : "Your opponent will win if you leave!");
    if (tutorialFlag) dialogPanel->messageLabel()->setScale(0.9f);
    dialogPanel->addButton(Dialog::Slot::Left, "btn_leave.png", "Leave", [this] { onLeaveClicked(); });
    dialogPanel->addButton(Dialog::Slot::Right, "btn_keepplaying.png", "Keep Playing",
                           [this] { onKeepPlayingClick(); });
}

void GamePlay::showTimesUpDialouge(bool timeUp, int seconds) {
    // The seconds count only when everything was potted; when time is up they are ignored.
    openDialog("Game over!",
               timeUp ? "Time's up! Play again?"
                      : format("Your time was %s ! Play again?", SoloClock::timeText(seconds).c_str()));
    dialogPanel->titleLabel()->setFont(kGameFont, 60);
    dialogPanel->addButton(Dialog::Slot::Left, "btn_leave.png", "Main menu", [this] { onLeaveClicked(); });
    dialogPanel->addButton(Dialog::Slot::Right, "btn_keepplaying.png", "Play again",
                           [this] { onRestartClick(); });
}

void GamePlay::onRestartClick() {
    // The new scene stores its own type and room over the old ones, and room 0 selects
    // roombg0.jpg.
    director().replaceScene(createScene(GameType::Timed, 0));
}

void GamePlay::onKeepPlayingClick() {
    // The pointer is cleared along with the removal, or the next openDialog would try to remove a
    // dialog that is gone.
    std::exchange(dialogPanel, nullptr)->removeFromParent();
}

void GamePlay::onLeaveClicked() {
    // Leaving also uses up the free entry that saveCoinstoDataBase looks for, even when no match
    // was paid for.
    settings().setBool(keys::kPlayTutorial, false);
    if (type != GameType::Timed) {
        // The request needs a name: it then lives to the end of the block, around the change of
        // the streak, where a temporary would be destroyed before it. Timed games and the tutorial
        // leave the streak as it is.
        const RecordRequest leaving("match_left");
        counters::set(keys::kWinStreak, 0);
    }
    boardLayer->onMainMenuPressed();
}

void GamePlay::openMainMenu() {
    screens::open(Screen::MainMenu);
}
