#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"

/// Purchases through the platform's billing. The platform keeps a purchase until the game consumes it, and
/// the game does that only once the pack that it credited is in the settings store's file: a game killed
/// before then gets the purchase again at its next start, and credits it then.
class InAppController {
public:
    static InAppController* sharedInstence();

    InAppController();

    /// Shows the busy indicator until the platform answers.
    void buyItem(const std::string& productId);
    /// A success posts all three purchase notifications, once for each purchase. The detail of a granted one
    /// is the store's receipt, which names the purchase and which the backend checks before it credits the
    /// pack. A failure posts nothing.
    void onInAppResponse(bool success, const std::string& detail, const std::string& productId);
    /// Asks the platform for the purchases that it has granted and the game has not consumed.
    void resumePurchases();

    /// The receipt of the last granted purchase of the product; empty when there is none.
    std::string receiptFor(const std::string& productId) const;

private:
    struct Credited {
        std::string token;
        /// The settings store's change that holds it.
        std::uint64_t change;
    };

    bool wasCredited(const std::string& token) const;
    void noteCredited(const std::string& token);
    void consumeWhatIsSaved();

    std::map<std::string, std::string> receipts;
    std::vector<Credited> unconsumed;
    engine::Lifetime lifetime;
};
