#include "App/InAppController.h"

#include <algorithm>

#include "App/ActivityIndicatorLayer.h"
#include "App/JavaBridge.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "engine/core/Containers.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

/// Far more than can be granted between two starts of the game.
constexpr std::size_t kTokensKept = 32;

std::vector<std::string> creditedTokens() {
    std::vector<std::string> tokens = split(settings().getString(keys::kCreditedPurchases), ' ');
    std::erase(tokens, "");
    return tokens;
}

}  // namespace

InAppController* InAppController::sharedInstence() {
    return &service<InAppController>();
}

InAppController::InAppController() {
    settings().whenSaved(lifetime, [this] { consumeWhatIsSaved(); });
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
    ActivityIndicatorLayer::getInstance()->stopActivity();
    if (!success) return;
    receipts[productId] = detail;
    const bool again = !detail.empty() && wasCredited(detail);
    if (!again) {
        for (const char* name : {notif::kCashPurchased, notif::kCoinsPurchased, notif::kItemPurchased}) {
            notifications().post(name, make<String>(productId));
        }
    }
    if (detail.empty()) return;
    noteCredited(detail);
    // One credited before is saved already, and no save may follow soon.
    consumeWhatIsSaved();
}

void InAppController::resumePurchases() {
    javabridge::queryPurchases();
}

bool InAppController::wasCredited(const std::string& token) const {
    const std::vector<std::string> tokens = creditedTokens();
    return std::ranges::find(tokens, token) != tokens.end();
}

// In the same change as the credit, so that both reach the file together.
void InAppController::noteCredited(const std::string& token) {
    std::vector<std::string> tokens = creditedTokens();
    if (std::ranges::find(tokens, token) == tokens.end()) tokens.push_back(token);
    if (tokens.size() > kTokensKept) tokens.erase(tokens.begin(), tokens.end() - kTokensKept);
    std::string text;
    for (const std::string& kept : tokens) {
        text += (text.empty() ? "" : " ") + kept;
    }
    settings().setString(keys::kCreditedPurchases, text);
    if (std::ranges::find(unconsumed, token, &Credited::token) == unconsumed.end())
        unconsumed.push_back({token, settings().changeCount()});
}

void InAppController::consumeWhatIsSaved() {
    std::erase_if(unconsumed, [](const Credited& credited) {
        if (!settings().isSaved(credited.change)) return false;
        javabridge::consumePurchase(credited.token);
        return true;
    });
}

std::string InAppController::receiptFor(const std::string& productId) const {
    const auto found = receipts.find(productId);
    return found == receipts.end() ? std::string() : found->second;
}
