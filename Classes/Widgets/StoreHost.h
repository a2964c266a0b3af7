#pragma once

/// A screen over which the store's popups open. A popup that closes tells its parent through this, so that it
/// need not know which screen that is.
class StoreHost {
public:
    virtual ~StoreHost() = default;

    /// The balances, the items or the selected striker may have changed.
    virtual void onStoreClosed() = 0;
};
