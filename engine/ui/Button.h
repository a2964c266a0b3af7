#pragma once

#include "engine/scene/Label.h"
#include "engine/ui/ImageView.h"

namespace engine {

/// A picture with an optional title that takes presses. Without a pressed picture it dips while it is held.
class Button : public ImageView {
public:
    static Button* create(std::string normal, std::string pressed = {}) {
        return make<Button>(std::move(normal), std::move(pressed));
    }

    explicit Button(std::string normal, std::string pressed = {});

    const std::string& normalPicture() const { return normalFile; }
    /// The button takes the size of the new picture.
    void setNormalPicture(std::string file);

    /// White with a thin dark outline, in the middle. A title too long for the button is made smaller.
    void setTitle(std::string text, std::string font, float fontSize);
    /// Keeps the font of the last setTitle().
    void setTitleText(std::string text);
    std::string titleText() const;
    /// Null until setTitle().
    Label* titleLabel() const { return title; }

protected:
    void onHighlightChanged(bool highlighted) override;
    void onSizeChanged() override;

private:
    std::string normalFile;
    std::string pressedFile;
    Label* title = nullptr;
};

}  // namespace engine
