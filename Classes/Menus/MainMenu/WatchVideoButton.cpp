#include "Menus/MainMenu/WatchVideoButton.h"

#include "App/LanguageManager.h"
#include "App/SHUtils.h"
#include "Widgets/Buttons.h"
#include "Widgets/Labels.h"

WatchVideoButton::WatchVideoButton() : Button("btnWatchVideo.png") {
    add(makeLabel(LanguageManager::getString("Free Coins"), 40), pointAt(0.45f, 0.7f));
    add(makeLabel(LanguageManager::getString("Collect 25 Coins!"), 27), pointAt(0.45f, 0.4f));
    setClickAction(*this, onWatchVideo);
}

void WatchVideoButton::onWatchVideo() {
    SHUtils::ShowFlurryEvent("ad viewed");
    SHUtils::showAdColonyAd();
}
