#pragma once

#include "Widgets/PopupFrame.h"

/// A full-screen popup of the store. Its back button tells the screen below, when that is a StoreHost, and
/// removes the popup.
class StorePopup : public engine::Layer {
public:
    /// As its back button does: the host hears of it, and it goes.
    void close();

protected:
    /// Seconds from a purchase to its effect, so that its sound does not drown the click.
    static constexpr float kPurchaseEffectDelay = 0.2f;

    PopupFrame* addFrame(const PopupFrame::Style& style);
};
