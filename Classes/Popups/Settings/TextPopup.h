#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ScrollView;
}

/// A popup with a column of text to scroll through. Its back button removes it.
class TextPopup : public engine::Layer {
protected:
    void addFrame(std::string title);
    /// Hangs the label below the last one.
    engine::Node* addLine(engine::Node* label, float gapAbove);

private:
    void onBackPressed() { removeFromParent(); }

    engine::ScrollView* scrollView = nullptr;
    float textHeight = 0;
};
