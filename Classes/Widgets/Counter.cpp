/*
 * Shows a stored count on a plate and rereads it when a purchase is credited or the counts change.
 * Being held stops only these two observers: a direct refresh() still updates the number. Letting
 * go does not reread, so hold(false) needs a refresh() after it to show what was missed.
 */
#include "Widgets/Counter.h"

#include "App/Counters.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "Widgets/Labels.h"

using namespace engine;

namespace {
constexpr float kBalanceFontSize = 30;
/// The share of the plate that its icon and rim leave to the number.
constexpr float kLabelWidth = 0.55f;
}  // namespace

Counter* Counter::coins(Vec2 labelAt) {
    return make<Counter>("count_coins.png", keys::kCoins, labelAt, kBalanceFontSize);
}

Counter* Counter::cash() {
    return make<Counter>("count_cash.png", keys::kCash, Vec2{0.4714f, 0.5335f}, kBalanceFontSize);
}

Counter::Counter(std::string_view picture, std::string_view key, Vec2 labelAt, float fontSize)
    : Sprite(picture), key(key) {
    valueLabel = add(makeLabel("", fontSize), pointAt(labelAt.x, labelAt.y));
    valueLabel->setMaxWidth(kLabelWidth * width());
    refresh();
    observe(notif::kPurchaseCredited, [this] {
        if (!held) refresh();
    });
    observe(notif::kCountersChanged, [this] {
        if (!held) refresh();
    });
}

void Counter::refresh() {
    valueLabel->setText(std::to_string(counters::get(key)));
}
