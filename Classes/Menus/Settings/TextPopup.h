#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ScrollView;
}

/// A popup with a column of text to scroll through. Its back button removes it.
class TextPopup : public engine::Layer {
protected:
    void addFrame(std::string title);
    /// Hangs the labels of the scroll view one below the other, in a column of this height.
    void stack(float columnHeight, float gap);

    engine::ScrollView* scrollView = nullptr;

private:
    void onBackPressed() { removeFromParent(); }
};
