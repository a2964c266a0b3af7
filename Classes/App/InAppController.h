#pragma once

#include <string>

/// Purchases through the platform's billing.
class InAppController {
public:
    static InAppController* sharedInstence();

    /// Shows the busy indicator until the platform answers.
    void buyItem(const std::string& productId);
    /// A success posts all three purchase notifications; a failure posts nothing.
    void onInAppResponse(bool success, const std::string& detail, const std::string& productId);
};
