#pragma once

#include <map>
#include <string>

/// Purchases through the platform's billing.
class InAppController {
public:
    static InAppController* sharedInstence();

    /// Shows the busy indicator until the platform answers.
    void buyItem(const std::string& productId);
    /// A success posts all three purchase notifications; a failure posts nothing. A success's detail is the
    /// store's receipt, which the backend checks before it credits the pack.
    void onInAppResponse(bool success, const std::string& detail, const std::string& productId);

    /// The receipt of the last granted purchase of the product; empty when there is none.
    std::string receiptFor(const std::string& productId) const;

private:
    std::map<std::string, std::string> receipts;
};
