/*
 * Photographs the store's pages, one purchase and one spin of the lucky wheel. Each tour signs in
 * and opens the menu before its first press, and each page is left with the back button so that
 * the next entry can be found again.
 */
#include "tools/src/screenshots/Tour.h"

namespace {

void visit(Tour& tour, std::string_view entry, std::string_view name, std::string_view proof) {
    tour.press(entry);
    tour.save(name, proof);
    tour.goBack();
}

void tourStrikers(Tour& tour) {
    tour.press("btn_striker.png");
    tour.save("strikers", "btn_striker_premium.png");
    // Each word makes both the button's file and the picture's name: "premium" presses
    // btn_striker_premium.png and saves "premium" and "premium-end".
    for (const std::string list : {"standard", "premium"}) {
        tour.press("btn_striker_" + list + ".png");
        tour.save(list, "Select");
        tour.scrollToEnd();
        tour.save(list + "-end", "Power");
        tour.goBack();
    }
    tour.goBack();
}

}  // namespace

void tourStore(Tour& tour) {
    tour.signInRegular();
    tour.openMenu();
    tour.press("btn_store.png");
    tour.save("store", "btn_luckywheel_store.png");
    tourStrikers(tour);
    visit(tour, "btn_cash.png", "cash", "$79.99");
    visit(tour, "btn_coin.png", "coins", "$79.99");
    visit(tour, "btn_luckywheel_store.png", "spins", "$2.49");

    tour.press("btn_Item.png");
    tour.save("items", "ITEMS");
    visit(tour, "btn_bullseye.png", "bullseyes", "$0.99");
    tour.press("btn_powder.png");
    tour.save("powder", "$0.99");
    tour.press("$0.99");
    // The price only opens the billing dialog; nothing is bought until it is accepted.
    Tour::require(tour.platform.java.accept(JavaSide::Dialog::Billing), "pay");
    tour.game.run(1);
    tour.save("purchased", "Item purchased");
}

void tourWheel(Tour& tour) {
    constexpr float kUntilThePrizeShows = 15.5f;
    tour.signInRegular();
    tour.openMenu();
    tour.press("btn_luckywheel.png");
    tour.save("wheel", "SPIN");
    // SPIN is on screen before and after, so it can't prove a prize. A growing number of texts
    // does.
    const std::size_t textsBefore = tour.game.texts().size();
    tour.press("SPIN");
    tour.game.run(kUntilThePrizeShows);
    Tour::require(tour.game.texts().size() > textsBefore, "win a prize");
    tour.save("prize", "SPIN");
}
