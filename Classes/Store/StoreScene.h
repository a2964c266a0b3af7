#pragma once

#include "Popups/Balances.h"
#include "Widgets/StoreHost.h"
#include "engine/scene/Scene.h"

/// The store front: the player's balances and an entry for each kind of goods.
class StoreScene : public engine::Layer, public StoreHost {
public:
    static engine::Scene* createScene();

    bool init();
    void updateValues() { balances.refresh(); }
    void onStoreClosed() override { updateValues(); }

private:
    void onEnter() override;

    void createUI();
    engine::Node* createEntryList();

    void onStrikerPressed();
    void onCashPressed();
    void onCoinsPressed();
    void onConsumablesPressed();
    void onLuckyWheelPressed();
    void onBackPressed();

    Balances balances;
};
