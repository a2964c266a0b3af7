/*
 * Runs an item button from its count. A press is possible only while the match allows it through
 * offer() and the item is still usable. consume() ends that, so later offers leave the button
 * disabled until restock() finds the count above zero.
 */
#include "Match/Hud/ItemButton.h"

#include "App/Commons.h"
#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/RecordRequest.h"
#include "App/Resources.h"

using namespace engine;

ItemButton::ItemButton(const std::string& pictureStem, std::string_view counterKey, Stock stock)
    : Button(pictureStem + (stock == Stock::Tutorial ? "_tut.png" : ".png")),
      pictureStem(pictureStem),
      counterKey(counterKey),
      stock(stock),
      count(stock == Stock::Tutorial ? 1 : counters::get(counterKey)),
      usable(count > 0),
      countLabel(add(Label::create(std::to_string(count), kGameFont, 30), pointAt(0.8168f, 0.1622f), 1)) {
    countLabel->setColor(colors::kBlack);
    countLabel->setMaxWidth(0.3f * width());
    countLabel->setVisible(stock == Stock::Owned);
}

void ItemButton::offer(bool offered) {
    setEnabled(offered && usable);
    if (stock == Stock::Owned) setNormalPicture(pictureStem + (isEnabled() ? ".png" : "_dis.png"));
}

void ItemButton::consume() {
    // A tutorial button skips this, so its count stays at 1 and restock() makes it usable again.
    if (stock == Stock::Owned) {
        const RecordRequest use(
            "item_used", json::object({{"item", counterKey == keys::kPowder ? "powder" : "bullseye"}}));
        count = counters::add(counterKey, -1);
    }
    countLabel->setText(std::to_string(count));
    usable = false;
    offer(false);
    Commons::playSound(sounds::kItemUsed);
}
