/*
 * Picks one weighted random act at a time, performs it on the running game, then lets the rival
 * respond and the screen settle. Most touches are aimed by pointOn(), which prefers what lies on
 * the topmost screen. Some effects outlast their act: the spare finger may stay down, and the
 * network may stay broken, until a later act or calmDown() ends them. The choices made here come
 * from one `dice`, so adding, dropping or reordering a roll changes what a seed does from there
 * on.
 */
#include "tools/src/soak/monkey/Monkey.h"

#include <numeric>

#include "App/RoomTable.h"
#include "App/SceneTags.h"
#include "Match/GamePlay.h"
#include "Menus/Push/PushMessage.h"
#include "Online/RoomSelectionScene.h"
#include "Popups/PackPopups.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "tools/src/soak/monkey/Screens.h"

using namespace engine;

namespace {

using Sandbox = JavaSide::Dialog;

// Ids apart from finger 0, which tapTwice() uses, so that the spare finger can stay down while
// other touches come and go.
constexpr int kSpareFinger = 1;
constexpr int kSecondFinger = 2;
constexpr float kLongestPlay = 600;
constexpr float kMenuEntrance = 2;

// Among them are format directives, control characters, bytes that are not valid UTF-8, and a text
// of 300 letters.
const std::string kTexts[] = {"a",          "Ann Lee",     "ann@example.com", "Zoë, \U0001F3AF",
                              "%s%n\"\\/?", " \t\r\n\x01", "\xff\xc3",        std::string(300, 'W')};
constexpr Key kKeys[] = {Key::Backspace, Key::Delete, Key::Left,  Key::Right, Key::Home,
                         Key::End,       Key::Tab,    Key::Enter, Key::Escape};

// pointOn() chooses between these overloads by its target type: a widget counts only while it is
// enabled and takes touches, a sprite always.
bool takesTouches(const Widget& widget) {
    return widget.isTouchEnabled() && widget.isEnabled();
}

bool takesTouches(const Sprite&) {
    return true;
}

}  // namespace

// The order of the members in the header matters: `network` has to exist before `rival`, whose
// constructor adds a player to it.
Monkey::Monkey(Driver& game, LivePlatform& platform, std::string rivalId, std::uint32_t seed)
    : game(game),
      platform(platform),
      rival(game, network, std::move(rivalId), seed),
      player(game, seed),
      dice(seed, 1) {}

const char* Monkey::act() {
    static constexpr struct Act {
        int weight;
        const char* name;
        void (Monkey::*perform)();
    } kActs[] = {
        {600, "tap on a button", &Monkey::tapButton},
        {200, "tap on a picture", &Monkey::tapPicture},
        {120, "tap anywhere", &Monkey::tapAnywhere},
        {80, "double tap", &Monkey::tapTwice},
        {80, "two taps at once", &Monkey::tapTwoAtOnce},
        {200, "drag", &Monkey::drag},
        {50, "cancelled press", &Monkey::cancelPress},
        {160, "spare finger", &Monkey::moveSpareFinger},
        {220, "towards a match", &Monkey::headForMatch},
        {160, "stroke", &Monkey::playStroke},
        {24, "play on", &Monkey::playOn},
        {60, "wheel", &Monkey::turnWheel},
        {120, "typing", &Monkey::type},
        {80, "pause", &Monkey::pause},
        {12, "long wait", &Monkey::waitLong},
        {10, "minimise", &Monkey::minimise},
        {160, "answer to a dialog", &Monkey::answerDialogs},
        {16, "push", &Monkey::receivePush},
        {5, "network down", &Monkey::breakNetwork},
        {60, "network up", &Monkey::mendNetwork},
        {2, "relaunch", &Monkey::relaunch},
    };
    // Each act takes a share of the roll as wide as its weight. A roll of 650 less 600 leaves 50,
    // and less 200 falls below zero, so the act is a tap on a picture. A roll below the sum of the
    // weights can't run past the table.
    int roll = dice.below(std::transform_reduce(std::begin(kActs), std::end(kActs), 0, std::plus(),
                                                [](const Act& act) { return act.weight; }));
    const Act* act = kActs;
    while ((roll -= act->weight) >= 0)
        ++act;
    (this->*act->perform)();
    rival.answerSearch();
    letScreenSettle();
    return act->name;
}

// There is little to touch on a screen without buttons, or on a menu whose buttons are still sliding in.
void Monkey::letScreenSettle() {
    const bool onMenu = director().runningScene()->tag() == scenetag::kMainMenu;
    // The exchange comes first, so `wasOnMenu` is brought up to date whether or not the menu
    // shows. One time in four the wait is skipped, and the next act meets the menu as it enters.
    const bool menuIsNew = !std::exchange(wasOnMenu, onMenu) && onMenu;
    if (menuIsNew && !dice.oneIn(4)) wait(kMenuEntrance);
    if (!game.find<Button>()) wait(1);
}

// Forgetting the menu makes letScreenSettle() treat it as new next time. The spare finger is
// cancelled without asking whether it is down.
void Monkey::calmDown() {
    wasOnMenu = false;
    game.touchCancel(kSpareFinger);
    spareFingerDown = false;
    mendNetwork();
    answerDialogs();
}

// --- Aiming a finger ---

Vec2 Monkey::anyPoint() {
    // Drawn in a statement of its own, because C++ does not fix the order in which arguments are
    // evaluated, and a seed has to give the same point everywhere.
    const float across = dice.between(0, 1);
    return visibleSize().at(across, dice.between(0, 1));
}

// Defined here because only this file uses it, with Widget and Sprite. Another type would need its
// own takesTouches().
template <class T>
Vec2 Monkey::pointOn() {
    const std::vector<screens::Showing> showing = screens::showing(game);
    // A null `top` lifts the limit to one screen, so one time in five a target may lie beneath the
    // topmost.
    const Node* top = showing.empty() || dice.oneIn(5) ? nullptr : showing.back().node;
    std::vector<T*> targets = game.findAll<T>();
    std::erase_if(targets, [top](const T* target) {
        return !takesTouches(*target) || (top && !target->isDescendantOf(*top)) ||
               !Driver::isOnScreen(*target);
    });
    if (targets.empty()) return anyPoint();
    const T& target = *dice.oneOf(targets);
    // Keeps away from the edges of the target. Braces evaluate from left to right, so these two
    // rolls have a fixed order.
    const Vec2 spot{dice.between(0.2f, 0.8f), dice.between(0.2f, 0.8f)};
    return target.toWorldSpace(target.pointAt(spot.x, spot.y));
}

// False as soon as another known screen lies on top of the match.
bool Monkey::isAtTheBoard() const {
    const std::vector<screens::Showing> showing = screens::showing(game);
    return !showing.empty() && dynamic_cast<GamePlay*>(showing.back().node);
}

// --- Fingers ---

void Monkey::tap(Vec2 point) {
    ++touchCount;
    game.tap(point);
}

void Monkey::tapButton() {
    // A match has few buttons, and they would soon end it.
    if (isAtTheBoard() && !dice.oneIn(3)) return tapPicture();
    tap(pointOn<Widget>());
}

void Monkey::tapPicture() {
    tap(pointOn<Sprite>());
}

void Monkey::tapAnywhere() {
    tap(anyPoint());
}

// Within one frame, as the events of a slow frame arrive.
void Monkey::tapTwice() {
    // The point is chosen once, so the second tap lands there even if the first has changed the
    // screen. Together they count as two touches.
    const Vec2 point = pointOn<Widget>();
    director().touches().dispatch(TouchPhase::Began, 0, point);
    director().touches().dispatch(TouchPhase::Ended, 0, point);
    ++touchCount;
    tap(point);
}

void Monkey::tapTwoAtOnce() {
    // Both targets are chosen before either finger goes down, as the first press may change what
    // can be touched.
    const Vec2 first = pointOn<Widget>();
    const Vec2 second = pointOn<Widget>();
    touchCount += 2;
    game.touchDown(first);
    game.touchDown(second, kSecondFinger);
    director().touches().dispatch(TouchPhase::Ended, 0, first);
    game.touchUp(second, kSecondFinger);
}

void Monkey::drag() {
    const Vec2 from = pointOn<Sprite>();
    // A mouse may be dragged out of the window.
    const Vec2 to = dice.oneIn(8) ? anyPoint() * 3 - visibleSize().at(1, 1) : anyPoint();
    ++touchCount;
    game.drag(from, to, 1 + dice.below(6));
}

void Monkey::cancelPress() {
    ++touchCount;
    game.touchDown(dice.oneIn(2) ? pointOn<Widget>() : pointOn<Sprite>());
    if (dice.oneIn(2)) game.touchMove(anyPoint());
    game.touchCancel();
}

// It stays down through whatever else happens, and is often lifted where it was put.
void Monkey::moveSpareFinger() {
    // The first call puts the finger down. Later ones move it one time in three and otherwise lift
    // it at the last point stored, so a move must store its point too.
    if (!std::exchange(spareFingerDown, true)) {
        ++touchCount;
        spareFingerPoint = dice.oneIn(2) ? pointOn<Widget>() : pointOn<Sprite>();
        game.touchDown(spareFingerPoint, kSpareFinger);
    } else if (dice.oneIn(3)) {
        game.touchMove(spareFingerPoint = anyPoint(), kSpareFinger);
    } else {
        spareFingerDown = false;
        game.touchUp(spareFingerPoint, kSpareFinger);
    }
}

// Left to chance, most touches would be spent in the store's lists.
void Monkey::headForMatch() {
    if (game.find<RoomSelectionScene>() && !game.find<CoinsScene>()) return tap(visibleSize().at(0.5f, 0.5f));
    const bool isSolo = isAtTheBoard() && storedGameType() == GameType::Timed;
    // Tries these in order and stops at the first that succeeds, which adds one touch; if none
    // does, the count stays. The menu button is tried only in a timed game.
    touchCount += game.tapPicture("btn_back.png") || game.tapPicture("btn_brimstall.png") ||
                  game.tapText("Leave") || (isSolo && game.tapPicture("menu_button.png"));
}

void Monkey::playStroke() {
    if (!isAtTheBoard() || !ScriptedPlayer::canPlay()) return;
    ++touchCount;
    player.playTurn({.wildStroke = 0.7, .item = 0.5});
}

// Random touches alone would never see the end of a game.
void Monkey::playOn() {
    // The timed game is the easiest to get into, and would take most of the time.
    if (!isAtTheBoard() || (storedGameType() == GameType::Timed && !dice.oneIn(8))) return;
    // A broken network or a finger left down would otherwise last through the whole stretch of
    // play.
    calmDown();
    const float seconds = dice.between(0, kLongestPlay);
    // Seconds become frames: 60 seconds at 1/60 of a second each are 3600. Play ends sooner if the
    // board is no longer on top, and its strokes are not added to `touchCount`.
    const long lastFrame = game.frameCount() + std::lround(seconds / director().frameInterval());
    while (game.frameCount() < lastFrame && isAtTheBoard()) {
        if (ScriptedPlayer::canPlay()) player.playTurn({.item = 0.5});
        game.run(1);
    }
}

// --- Everything else ---

void Monkey::turnWheel() {
    const Vec2 point = anyPoint();
    game.wheel(point, dice.between(-8, 8));
}

void Monkey::type() {
    // Without a focused field there is nothing to type into.
    if (!director().keyboardFocus()) return;
    if (!dice.oneIn(3)) game.type(dice.oneOf(kTexts));
    game.press(dice.oneIn(2) ? Key::Tab : dice.oneOf(kKeys));
}

void Monkey::wait(float seconds) {
    // Runs at most a second at a time, so that the rival can answer a search that begins
    // meanwhile: 2.5 seconds run as 1, 1 and 0.5.
    for (; seconds > 0; --seconds) {
        game.run(std::min(seconds, 1.0f));
        rival.answerSearch();
    }
}

void Monkey::pause() {
    wait(dice.between(0, 1.5f));
}

void Monkey::waitLong() {
    wait(dice.between(2, 20));
}

void Monkey::minimise() {
    game.enterBackground();
    wait(dice.between(0, 3));
    game.enterForeground();
}

// Answers each kind of dialog without looking whether it is open. One time in three the answer is
// to cancel.
void Monkey::answerDialogs() {
    JavaSide& java = platform.java;
    for (const Sandbox dialog : {Sandbox::Billing, Sandbox::Video, Sandbox::Share}) {
        dice.oneIn(3) ? java.cancel(dialog) : java.accept(dialog);
    }
    dice.oneIn(3) ? java.cancel(Sandbox::SignIn)
                  : java.signInAs(dice.oneIn(2) ? "Ann Lee" : "Zoë, \U0001F3AF");
    // Years run from 1900 to 2025, and a 28th exists in every month.
    dice.oneIn(3) ? java.cancel(Sandbox::Date) : java.pickDate(1900 + dice.below(126), 2, 28);
}

void Monkey::receivePush() {
    // Half the time 0, otherwise from 0 up to and including the number of rooms.
    const int roomId = dice.oneIn(2) ? 0 : dice.below(static_cast<int>(RoomTable::rooms().size()) + 1);
    const int requestId = dice.oneIn(3) ? Challenge::kReply : Challenge::kFirst;
    const std::string texts[] = {
        "Rival added you as friend",
        challengeText("Rival", roomId, requestId, "rival", requestId == Challenge::kReply ? "rivals" : ""),
        "Rival,,-1,"};
    const std::string sender = dice.oneIn(8) ? "nobody" : rival.objectId();
    platform.java.push(sender, dice.oneOf(texts));
}

// The two rolls are independent: both connections fail in four cases out of nine, and neither in
// one.
void Monkey::breakNetwork() {
    if (!dice.oneIn(3)) network.cable().cut();
    if (!dice.oneIn(3)) config().backendBaseUrl = noBackend.url();
}

// Restores both, whichever was broken. Its act weighs 60 against 5 for breaking, so an outage
// tends to be short.
void Monkey::mendNetwork() {
    network.cable().mend();
    config().backendBaseUrl = platform.backend.url();
}

void Monkey::relaunch() {
    platform.relaunch();
    // act() goes on to read the running scene, so the game takes a step first.
    game.step();
}
