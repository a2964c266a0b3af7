/*
 * Probes the connection and lets the match go on or gives it up. Answers arrive as notifications,
 * and a lost connection is probed again every so often under a waiting indicator until it returns
 * or the time limit passes. The scheduled limit itself marks that a wait is under way.
 */
#include "Match/Bot/InternetGate.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/Commons.h"
#include "App/JsonNumber.h"
#include "App/Notifications.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
constexpr std::string_view kRetryKey = "retry";
constexpr std::string_view kGiveUpKey = "giveUp";
constexpr float kRetrySeconds = 10;
constexpr float kGiveUpSeconds = 45;
}  // namespace

InternetGate::InternetGate(std::function<void()> onConnected, std::function<void()> internetIsNotConnected)
    : onConnected(std::move(onConnected)), internetIsNotConnected(std::move(internetIsNotConnected)) {
    observe<JsonNumber>(notif::kInternetConnectivity, [this](const JsonNumber* answer) {
        internetConnectivityResponce(answer && answer->intValue != 0);
    });
}

void InternetGate::checkConnectivity() {
    checking = true;
    Commons::checkInternetConnectivity();
}

void InternetGate::internetConnectivityResponce(bool connected) {
    // The answer to a probe that an earlier match sent can arrive in the middle of a turn.
    if (!checking) return;
    log("internet connection in the game is %i", connected);
    // Read before unscheduleAll, which clears the key and with it the only sign that the indicator
    // is showing.
    const bool waitingForInternet = isScheduled(kGiveUpKey);

    if (connected) {
        checking = false;
        unscheduleAll();
        if (waitingForInternet) ActivityIndicatorLayer::getInstance()->stopActivity();
        onConnected();
        return;
    }
    scheduleOnce(kRetryKey, kRetrySeconds, [this] { checkConnectivity(); });
    // A later failure keeps the first one's deadline, so the retries cannot push the 45 seconds
    // back.
    if (waitingForInternet) return;
    ActivityIndicatorLayer::getInstance()->startActivity();
    scheduleOnce(kGiveUpKey, kGiveUpSeconds, internetIsNotConnected);
}
