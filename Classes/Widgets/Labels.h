#pragma once

#include <string>

#include "engine/scene/Label.h"

inline constexpr engine::Color kGold{255, 215, 0};
/// For Label::setPlate(), where a text lies over the board or other pictures.
inline constexpr engine::Color kTextPlate{28, 14, 8, 205};

/// Anchors for a label that starts, or ends, at its position.
inline constexpr engine::Vec2 kAnchorLeft{0, 0.5f};
inline constexpr engine::Vec2 kAnchorRight{1, 0.5f};

/// White letters in the game's font, with a black outline of that thickness.
engine::Label* makeLabel(std::string text, float fontSize, int outline = 3);

/// The same, starting at its position.
engine::Label* makeLeftLabel(std::string text, float fontSize, int outline = 3);

/// The same, ending at its position.
engine::Label* makeRightLabel(std::string text, float fontSize, int outline = 3);
