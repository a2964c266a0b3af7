#pragma once

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

/// A widget that shows a picture and takes its size.
class ImageView : public Widget {
public:
    static ImageView* create(std::string_view file) { return make<ImageView>(file); }

    explicit ImageView(std::string_view file);

    /// The child that draws the picture, behind all others: tint it to grey the widget out.
    Sprite* picture() const { return sprite; }

protected:
    /// Shows another picture and takes its size.
    void showPicture(std::string_view file);
    void onSizeChanged() override;

private:
    Sprite* sprite = nullptr;
};

}  // namespace engine
