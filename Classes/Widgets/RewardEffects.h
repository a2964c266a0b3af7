#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Node.h"

// Each effect plays in the middle of the screen, on a layer that covers it, and removes itself.

/// A coin, or another picture, grows and fades, to the sound of a purchase.
void showGrowingReward(engine::Node& layer, std::string_view picture = "coin_large.png");

/// The banner "Item purchased", to the sound of a purchase.
void showItemPurchased(engine::Node& layer);

/// Golden letters bounce in, stay for two seconds and fade. Silent. Takes the place of the previous banner.
void showBanner(engine::Node& layer, std::string text, int outline);
