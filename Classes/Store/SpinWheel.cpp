/*
 * Runs the lucky wheel from the press to the prize message. A press spends one spin within a
 * RecordRequest and remembers its key; the answer with that key brings the prize number, which
 * decides how far the wheel turns. From the press until the wheel rests, the buttons are off and
 * the counters held, so that the credited prize does not show early. A finished turn and an answer
 * without a valid prize both release the counters, reread them and enable the buttons.
 */
#include "Store/SpinWheel.h"

#include <algorithm>
#include <utility>

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "App/Notifications.h"
#include "App/RecordRequest.h"
#include "App/Resources.h"
#include "App/SHUtils.h"
#include "App/Screens.h"
#include "Popups/PackPopups.h"
#include "Store/Wheel/WheelPrizes.h"
#include "Widgets/Buttons.h"
#include "Widgets/Counter.h"
#include "Widgets/Labels.h"
#include "Widgets/RewardEffects.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

constexpr float kSpinSeconds = 15;
/// Any larger, and the wheel of a wide screen would run into the title.
constexpr float kMaxWheelScale = 1.1f;
constexpr int kPopupZ = 1000;
constexpr const char* kTicking = "playSound";

// Numbers start at 1 and the table at 0, so prize 16 is at index 15. The range is not checked
// here: onSpinAnswered() does that before it stores the number.
const SpinWheelItem& prizeNumbered(int number) {
    return wheel::prizes()[number - 1];
}

void addToWheel(Sprite& wheel, Node* node, const SpinWheelItem::Place& place, int z) {
    wheel.add(node, wheel.pointAt(place.at.x, place.at.y), z)->setRotation(place.rotation);
}

}  // namespace

Scene* SpinWheel::createScene() {
    return makeSceneWith<SpinWheel>();
}

bool SpinWheel::init() {
    createUI();
    observe<Dictionary>(notif::kRecordAnswered, [this](Dictionary* answer) { onSpinAnswered(*answer); });
    return true;
}

void SpinWheel::onEnter() {
    Commons::showHeldPopups();
}

void SpinWheel::updateValues() {
    balances.refresh();
    spinCounter->refresh();
}

void SpinWheel::holdCounters(bool held) {
    balances.hold(held);
    spinCounter->hold(held);
}

void SpinWheel::createUI() {
    PopupFrame* frame = PopupFrame::addTo(
        *this, {.title = "LUCKY WHEEL", .panel = "spin_bg_spin.png", .titleSize = 70, .backdrop = false},
        [this] { onBackPressed(); });
    addWheel(*frame);
    addSpinCounter(*frame);
    balances.addTo(*frame);

    // It has a sound of its own in place of the click.
    spinButton = frame->place(Button::create("btn_spin_spin.png"), 0.85f, 0.475f);
    spinButton->setTitle(LanguageManager::getString("SPIN"), kGameFont, 50);
    spinButton->onClick([this] { onSpinPressed(); });

    getMoreButton = makeTitledButton("btn_getspin.png", "Get More Spins", 30, [this] { onGetMorePressed(); });
    frame->place(getMoreButton, 0.2f, 0.15f);
}

void SpinWheel::addWheel(PopupFrame& frame) {
    // Scaled as one, so that the pointer meets the rim on a screen of any shape.
    Node* hub = frame.add(make<Node>(), frame.pointAt(0.5f, 0.45f));
    Commons::limitScale(hub, kMaxWheelScale);
    glowSprite = hub->add(Sprite::create("glowImage.png"), {});
    glowSprite->setOpacity(0);
    wheelSprite = hub->add(Sprite::create("spin_wheel_spin.png"), {});
    hub->add(Sprite::create("pointer_spin.png"), {0, 0.05f * frame.height()});

    for (const SpinWheelItem& prize : wheel::prizes()) {
        // The icons lie at z 1, above the labels at z 0, wherever the two overlap.
        addToWheel(*wheelSprite, Sprite::create(prize.iconName()), prize.icon, 1);
        addToWheel(*wheelSprite, makeLabel(prize.labelText(), 26), prize.label, 0);
    }
}

void SpinWheel::addSpinCounter(PopupFrame& frame) {
    constexpr float kFontSize = 40;
    spinCounter = make<Counter>("spin_count_spin.png", keys::kSpins, Vec2{0.5f, 0.35f}, kFontSize);
    for (const auto& [caption, y] : {std::pair{"AVAILABLE", 0.75f}, std::pair{"SPINS", 0.6f}}) {
        spinCounter->add(makeLabel(LanguageManager::getString(caption), kFontSize),
                         spinCounter->pointAt(0.5f, y));
    }
    frame.place(spinCounter, 0.15f, 0.475f);
}

// The backend draws the prize, and has credited it when it answers; the turn of the wheel only shows it.
void SpinWheel::onSpinPressed() {
    Commons::playSound(sounds::kWheelTick);
    // Both this check and the login check return before the spin is spent and before the buttons
    // go off, so there is nothing to undo.
    if (counters::get(keys::kSpins) < 1) {
        MessageBox::show("You have no more spins left", "No more spins");
        return;
    }
    if (!SHUtils::isCurrentUserLogedin()) return;
    enableButtons(false);
    {
        const RecordRequest spin("wheel_spin");
        // Kept as a member because the request ends with this block, while the answer comes later
        // and is matched by this key.
        spinKey = spin.key();
        counters::spend(keys::kSpins, 1);
    }
    // The spent spin shows at once, say 5 becoming 4; from the hold on, changed counts stay hidden
    // until the wheel rests.
    spinCounter->refresh();
    holdCounters(true);
}

void SpinWheel::onSpinAnswered(const Dictionary& answer) {
    // Without a waiting spin, or with another key, the answer is not for this wheel. Clearing the
    // key below makes a second answer to the same spin fall through here too.
    if (spinKey.empty() || json::textField(&answer, "key") != spinKey) return;
    spinKey.clear();
    const int prize = json::intField(&answer, "prize");
    // A number outside 1 to 16 starts no turn, so what onAnimationComplete() would have restored
    // is restored here.
    if (prize < 1 || prize > std::ssize(wheel::prizes())) {
        holdCounters(false);
        updateValues();
        return enableButtons(true);
    }
    wonNumber = prize;
    startTurning();
}

void SpinWheel::startTurning() {
    // turnTo() counts from rotation 0, so the angle left by the previous spin has to go first. The
    // tick's reference below restarts from the same 0.
    wheelSprite->setRotation(0);
    wheelSprite->runAction(
        act::sequence(act::rotateBy(kSpinSeconds, wheel::turnTo(prizeNumbered(wonNumber)), ease::cubicOut),
                      act::call([this] { onAnimationComplete(); })));
    lastTickRotation = 0;
    schedule(kTicking, 0, [this](float) { playSound(); });
}

void SpinWheel::playSound() {
    // The wheel turns towards negative rotations, so a tick is due once it has dropped by more
    // than a sector: from 0, -22 is silent and -23 ticks. One call plays one tick at most, however
    // many sectors went by.
    if (wheelSprite->rotation() - lastTickRotation >= -wheel::kSectorAngle) return;
    Commons::playSound(sounds::kWheelTick);
    lastTickRotation = wheelSprite->rotation();
}

void SpinWheel::onAnimationComplete() {
    Commons::playSound(sounds::kItemUsed);
    unschedule(kTicking);
    glowSprite->runAction(act::repeat(act::sequence(act::fadeIn(0.5f), act::fadeOut(0.5f)), 3));
    // The exchange sets wonNumber back to kNoPrize while the old number still picks the message.
    showBanner(*this, prizeNumbered(std::exchange(wonNumber, kNoPrize)).message(), 5);
    // The prize shows in the counters only now, as the wheel comes to rest.
    holdCounters(false);
    updateValues();
    enableButtons(true);
}

void SpinWheel::enableButtons(bool enabled) {
    // "Get More Spins" goes off as well, so its popup cannot be opened from here during a spin.
    for (Button* button : {spinButton, getMoreButton}) {
        button->setEnabled(enabled);
        button->picture()->setColor(enabled ? colors::kWhite : colors::kGrey);
    }
}

void SpinWheel::onGetMorePressed() {
    addChild(create<BuySpinWheelScene>(), kPopupZ);
}

void SpinWheel::onBackPressed() {
    screens::open(Screen::MainMenu);
}
