#pragma once

#include <string>
#include <vector>

#include "engine/core/Containers.h"
#include "engine/scene/Layer.h"

namespace engine {
class ListView;
class Sprite;
}  // namespace engine
class PopupFrame;

/// What the player's own profile and another player's have in common. Places are fractions of the screen.
class ProfilePopup : public engine::Layer {
protected:
    struct Style {
        const char* title;
        int titleOutline;
        float nameSize;
        int nameOutline;
        const char* boxCaption;
    };

    struct Statistic {
        const char* caption;
        std::string value;
    };

    /// Where the captions of the statistics end, and the height of their topmost possible line.
    static constexpr float kCaptionsRight = 0.85f;
    static constexpr float kTopLineY = 0.67f;

    static Statistic gamesWon(const engine::Dictionary* user);
    static Statistic winPercentage(const engine::Dictionary* user);
    static Statistic bestTime(const engine::Dictionary* user);
    /// A striker's picture on its mount.
    static engine::Sprite* makeMountedStriker(const std::string& picture);

    /// Builds the frame, the placeholder picture, the name and id, and the empty box.
    void createFrame(const Style& style, const engine::Dictionary* user);
    /// One to a line; the last one always stands at the same height.
    void addStatistics(const std::vector<Statistic>& statistics);
    /// A row of mounted strikers that scrolls sideways, with its middle at `x`.
    void addStrikerList(const std::vector<std::string>& pictures, float x);

    PopupFrame* frame = nullptr;
    engine::Sprite* picture = nullptr;
    engine::Sprite* box = nullptr;

private:
    void addIdentity(const Style& style, const engine::Dictionary* user);
    void onBackPressed() { removeFromParent(); }
};
