/*
 * Sends a purchase to the Java bridge and brings its result back to the screens. buyItem() starts
 * the busy indicator, which stays until onInAppResponse() stops it. A successful answer leaves its
 * receipt here for receiptFor(), by product id.
 */
#include "App/InAppController.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/JavaBridge.h"
#include "App/Notifications.h"
#include "engine/core/Containers.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Service.h"

using namespace engine;

InAppController* InAppController::sharedInstence() {
    return &service<InAppController>();
}

void InAppController::buyItem(const std::string& productId) {
    ActivityIndicatorLayer::getInstance()->startActivity();
    log("in app call send with id %s", productId.c_str());
    javabridge::sendInAppRequest(productId);
}

void InAppController::onInAppResponse(bool success, const std::string& detail, const std::string& productId) {
    // A receipt is as good as the pack until the backend has credited it, so it stays out of the log.
    log("in app responce recieved with %i, %s, %s", success, success ? "(receipt)" : detail.c_str(),
        productId.c_str());
    // This comes before the test for success, so that a failed purchase also frees the screen.
    ActivityIndicatorLayer::getInstance()->stopActivity();
    if (!success) return;
    // The receipt is stored before the posts, so an observer can already fetch it. A newer receipt
    // for the same product replaces the older one.
    receipts[productId] = detail;
    for (const char* name : {notif::kCashPurchased, notif::kCoinsPurchased, notif::kItemPurchased}) {
        notifications().post(name, make<String>(productId));
    }
}

std::string InAppController::receiptFor(const std::string& productId) const {
    const auto found = receipts.find(productId);
    return found == receipts.end() ? std::string() : found->second;
}
