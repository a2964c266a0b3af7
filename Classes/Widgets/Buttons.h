#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"

/// Makes a button play the click sound and then call `onClick`.
void setClickAction(engine::Button& button, std::function<void()> onClick);

/// A button that plays the click sound and then calls `onClick`.
engine::Button* makeButton(std::string picture, std::function<void()> onClick);
engine::Button* makeButton(std::string picture, std::string pressedPicture, std::function<void()> onClick);

/// The same with a title in the game's font. The title passes through the text lookup.
engine::Button* makeTitledButton(std::string picture, const std::string& title, float fontSize,
                                 std::function<void()> onClick);

engine::Button* makeBackButton(std::function<void()> onClick);
