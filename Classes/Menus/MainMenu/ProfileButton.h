#pragma once

#include "engine/ui/Button.h"

/// The player's corner of the main menu: picture, nickname, experience bar and level.
class ProfileButton : public engine::Button {
public:
    ProfileButton();

    /// Takes no more presses, and shows it.
    void disable();

protected:
    void onHighlightChanged(bool highlighted) override;

private:
    void addPicture();
    void addLevel();
    void loadImage();

    engine::Sprite* profileFrame = nullptr;
    engine::Sprite* profilePicture = nullptr;
};
