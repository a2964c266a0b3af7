#pragma once

#include <string>

#include "engine/core/Lifetime.h"

struct PackShelf;

/// Credits every paid pack, once, to the count that its product id names. It belongs to no screen, because
/// the platform may answer when the popup that asked is long gone.
class PurchaseLedger {
public:
    /// The application calls this at launch. Further calls change nothing.
    static void install();

    PurchaseLedger();

private:
    static void credit(const PackShelf& shelf, const std::string& productId);

    engine::Lifetime lifetime;
};
