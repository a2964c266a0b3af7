/*
 * Builds one row of a striker list and works out what its button offers. Release and level lock
 * are fixed in the constructor, while offer() reads ownership and selection afresh, so refresh()
 * has to be called after either of those changes. A press is handed to the callback with the row
 * itself as argument; the row neither buys nor selects.
 */
#include "Popups/Strikers/StrikerRowView.h"

#include "App/LanguageManager.h"
#include "Popups/Strikers/StrikerShelf.h"
#include "Widgets/Buttons.h"
#include "Widgets/Labels.h"
#include "Widgets/StatBars.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {
constexpr float kNameY = 0.75f;
constexpr float kStatsY = 0.33f;
constexpr float kSmallText = 30;
constexpr float kComingSoonText = 23;
constexpr const char* kBuyPicture = "btn_buy_striker1.png";
constexpr const char* kOwnedPicture = "btn_purchased.png";
constexpr const char* kDisabledPicture = "btn_buy_store_disable.png";
}  // namespace

StrikerRowView::StrikerRowView(const StrikerShelf& shelf, const StrikerRow& striker, int playerLevel,
                               std::function<void(StrikerRowView&)> onPressed)
    : ImageView(shelf.rowPicture),
      striker(striker),
      released(striker.strikerID < shelf.firstUnreleasedId),
      locked(playerLevel < striker.unlockLevel) {
    add(Sprite::create(striker.strikerImage), pointAt(0.075f, 0.5f));
    add(makeLeftLabel(striker.stikerName, 40), pointAt(0.15f, kNameY));
    // This striker is offered through the wheel and not for a price, see offer().
    if (striker.strikerID != StrikerCatalogue::kMysteryStriker) addPrice(shelf);
    addStat("Power", striker.powerValue, 0.185f);
    addStat("Clock", striker.timeValue, 0.4f);
    addStat("Aim", striker.aimValue, 0.615f);

    // The title stays empty here because refresh() fills it in, but the text size is settled now:
    // "Coming Soon.." gets the smaller one.
    offerButton = makeTitledButton(kBuyPicture, "", released ? kSmallText : kComingSoonText,
                                   [this, onPressed = std::move(onPressed)] { onPressed(*this); });
    offerButton->setTag(striker.strikerID);
    add(offerButton, pointAt(0.925f, 0.5f));
    refresh();

    if (released && locked) {
        Label* level = makeLabel(format("Level %i", striker.unlockLevel), kSmallText);
        offerButton->add(level, offerButton->pointAt(0.38f, 0.5f));
    }
}

void StrikerRowView::addPrice(const StrikerShelf& shelf) {
    add(Sprite::create(shelf.currencyIcon), pointAt(0.7f, kNameY));
    add(makeLeftLabel(std::to_string(striker.strikerCost), kSmallText), pointAt(shelf.priceX, kNameY));
}

void StrikerRowView::addStat(const char* caption, int value, float fractionX) {
    Label* label =
        add(makeLabel(LanguageManager::getString(caption), kSmallText), pointAt(fractionX, kStatsY));
    // Placed from the caption's measured width, so that a longer translation pushes the bars to
    // the right.
    add(StatBars::create(value), label->position() + Vec2{label->width() / 1.5f + StatBars::pitch(), 0});
}

StrikerRowView::Offer StrikerRowView::offer() const {
    const int id = striker.strikerID;
    // The order of the tests matters. A selected striker reports Using even if its level is
    // locked, and a locked one reports Locked even if it is owned.
    if (!released) return Offer::ComingSoon;
    if (id == StrikerCatalogue::selectedId()) return Offer::Using;
    if (locked) return Offer::Locked;
    if (StrikerCatalogue::owns(id)) return Offer::Select;
    return id == StrikerCatalogue::kMysteryStriker ? Offer::SpinWheel : Offer::Buy;
}

void StrikerRowView::refresh() {
    switch (offer()) {
        case Offer::ComingSoon: return showButton(kDisabledPicture, "Coming Soon..", false);
        case Offer::Locked: return showButton("btn_unavail.png", "", false);
        case Offer::Buy: return showButton(kBuyPicture, "BUY", true);
        case Offer::Select: return showButton(kOwnedPicture, "Select", true);
        // Using outranks Locked in offer(), so the lock is checked again here: a selected striker
        // above the player's level shows "Using" on a disabled button.
        case Offer::Using: return showButton(kOwnedPicture, "Using", !locked);
        case Offer::SpinWheel: {
            // Over a match, going to the wheel would abandon the match.
            const bool fromStore = settings().getBool(keys::kIsFromStore);
            return showButton(fromStore ? "btn_buy_store.png" : kDisabledPicture, "Spin Wheel", fromStore);
        }
    }
}

void StrikerRowView::showButton(const char* picture, const char* title, bool usable) {
    offerButton->setNormalPicture(picture);
    offerButton->setTitleText(LanguageManager::getString(title));
    offerButton->setEnabled(usable);
}
