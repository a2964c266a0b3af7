#pragma once

#include <string>
#include <string_view>

/// Purchases through the platform's billing.
class InAppController {
public:
    /// Every successful purchase posts all three, in this order, with the product id as a String.
    static constexpr std::string_view kCashPurchasedNotif = "inappCashPurchased";
    static constexpr std::string_view kCoinsPurchasedNotif = "inappCoinsPurchased";
    static constexpr std::string_view kItemPurchasedNotif = "inappItemPurchased";

    static InAppController* sharedInstence();

    /// Shows the busy indicator until the platform answers.
    void buyItem(const std::string& productId);
    void onInAppResponse(bool success, const std::string& detail, const std::string& productId);
};
