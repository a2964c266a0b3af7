/*
 * Shows a shelf's strikers as rows and carries out what a row's button offers. A press comes back
 * through the callback given to each row; row.offer() decides between buying, selecting and
 * leaving for the wheel. Afterwards all rows and the balances are refreshed, whatever was done.
 */
#include "Popups/Strikers/StrikerListPopup.h"

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/LevelTable.h"
#include "App/RecordRequest.h"
#include "App/Screens.h"
#include "Popups/Strikers/StrikerRowView.h"
#include "Widgets/RewardEffects.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

bool StrikerListPopup::init() {
    createUI();
    return true;
}

void StrikerListPopup::createUI() {
    PopupFrame* frame = addFrame({.title = shelf.title});
    balances.addTo(*frame, {0.2f, 0.9f});

    // Read once, so all rows are built against the same level.
    const int playerLevel = LevelTable::playerLevel().number;
    ListView* listView = ListView::create(frame->panelSize(), ScrollDirection::Vertical);
    for (const StrikerRow& striker : shelf.strikerRows()) {
        rows.push_back(createStrikerRow(striker, playerLevel));
        listView->addItem(rows.back());
    }
    Commons::makeFullWidth(listView->content());
    frame->fillPanel(listView);
    listView->showScrollBar();
}

StrikerRowView* StrikerListPopup::createStrikerRow(const StrikerRow& striker, int playerLevel) {
    return make<StrikerRowView>(shelf, striker, playerLevel,
                                [this](StrikerRowView& row) { onBuyItemPressed(row); });
}

void StrikerListPopup::onBuyItemPressed(StrikerRowView& row) {
    using Offer = StrikerRowView::Offer;
    switch (row.offer()) {
        case Offer::Buy: buy(row.striker); break;
        case Offer::Select: StrikerCatalogue::select(row.striker.strikerID); break;
        case Offer::SpinWheel: screens::open(Screen::SpinWheel); break;
        case Offer::ComingSoon:
        case Offer::Locked:
        case Offer::Using: break;
    }
    // One press can change other rows too: selecting a striker ends the use of another, and buying
    // lowers the balance.
    for (StrikerRowView* each : rows) {
        each->refresh();
    }
    balances.refresh();
}

void StrikerListPopup::buy(const StrikerRow& striker) {
    // A balance equal to the cost is enough: at a cost of 500, 500 buys and 499 gets the message.
    // Nothing has been unlocked or spent when it returns here.
    if (counters::get(shelf.balanceKey) < striker.strikerCost) {
        MessageBox::show(shelf.refusalText, shelf.refusalTitle);
        return;
    }
    // Stays alive until the end of buy(), so the unlocking and the spending both happen within its
    // lifetime.
    const RecordRequest purchase("striker_bought", json::object({{"striker", striker.strikerID}}));
    StrikerCatalogue::unlock(striker.strikerID);
    counters::spend(shelf.balanceKey, striker.strikerCost);
    scheduleOnce("playPurchaseSound", kPurchaseEffectDelay, [this] { playPurchaseSound(); });
}

void StrikerListPopup::playPurchaseSound() {
    showItemPurchased(*this);
}
