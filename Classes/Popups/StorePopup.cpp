/*
 * Closes a store popup, telling the host before the removal, while parent() still leads to it.
 */
#include "Popups/StorePopup.h"

#include "Widgets/StoreHost.h"

PopupFrame* StorePopup::addFrame(const PopupFrame::Style& style) {
    return PopupFrame::addTo(*this, style, [this] { close(); });
}

void StorePopup::close() {
    if (auto* host = dynamic_cast<StoreHost*>(parent())) host->onStoreClosed();
    removeFromParent();
}
