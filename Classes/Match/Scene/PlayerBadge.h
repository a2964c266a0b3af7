#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Label;
class Sprite;
class Texture;
}  // namespace engine

/// One player's name, level and picture, in a top corner of the match.
class PlayerBadge : public engine::Layer {
public:
    enum class Corner { Left, Right };

    struct Profile {
        std::string name;
        bool centredName = false;
        int level = 1;
        /// Null gives the placeholder.
        engine::Texture* picture = nullptr;
    };

    PlayerBadge(Corner corner, const Profile& profile, std::function<void()> onPictureClicked);

    /// Puts the picture between the name and the board, or below the name where there is no room for that.
    void repositionItems(const engine::Rect& board);
    /// The lowest point that the name and the picture reach.
    float bottom() const;

private:
    void addName(const Profile& profile);
    void fitName();
    void placePicture(engine::Vec2 point);

    bool left;
    engine::Sprite* panel;
    engine::Node* star = nullptr;
    engine::Label* name = nullptr;
    bool centredName = false;
    engine::Sprite* picture;
    engine::Button* profileButton;
};
