#pragma once

#include "Widgets/StoreHost.h"
#include "engine/scene/Layer.h"

/// The room chooser: a layer over the main menu that shows the rooms in a carousel.
class RoomSelectionScene : public engine::Layer, public StoreHost {
public:
    bool init();

    void onRoomButtonPressedWithID(int id);
    void backFromStore();
    void onStoreClosed() override { backFromStore(); }

private:
    void onEnter() override;
    void createUI();
    void addRoomScroller();
    void onBackPressed();
};
