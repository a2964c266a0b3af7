#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

/// The frame of a full-screen popup or menu screen: backdrop, inner panel, title and back button. It is
/// stretched over the whole screen, so a fraction of the popup is the same fraction of the screen, and it
/// keeps every touch from what lies behind. A screen adds it as its first child.
class PopupFrame : public engine::Layer {
public:
    struct Style {
        /// Passes through the text lookup.
        std::string title;
        std::string panel = "settings_bg copy.png";
        /// The middle of the panel, as a fraction of the height.
        float panelY = 0.45f;
        float titleSize = 80;
        int titleOutline = 5;
        /// Whether the main menu's background lies behind the frame and hides the screen below.
        bool backdrop = true;
    };

    /// Builds a frame on `screen`. The back button plays the click sound and calls `onBack`.
    static PopupFrame* addTo(engine::Node& screen, const Style& style, std::function<void()> onBack);

    PopupFrame(const Style& style, std::function<void()> onBack);

    /// Adds the node at these fractions of the screen, and scales it with the screen's width.
    template <class T>
    T* place(T* node, float fractionX, float fractionY, int z = 0) {
        placeNode(node, pointAt(fractionX, fractionY), z);
        return node;
    }

    /// The inside of the usual panel, for a scroll or list view.
    engine::Size panelSize() const { return {0.88f * width(), 0.75f * height()}; }
    /// Adds a view of panelSize() in the middle of the usual panel, unscaled.
    void fillPanel(engine::Node* view);

private:
    void addPopup(const Style& style);
    void placeNode(engine::Node* node, engine::Vec2 position, int z);
};
