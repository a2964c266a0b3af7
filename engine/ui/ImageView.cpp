/*
 * Shows a picture through a child sprite that is kept centred and stretched to the widget's size.
 */
#include "engine/ui/ImageView.h"

#include <climits>

namespace engine {

ImageView::ImageView(std::string_view file) : sprite(Sprite::create(file)) {
    addChild(sprite, INT_MIN);
    setSize(sprite->size());
}

void ImageView::showPicture(std::string_view file) {
    sprite->setTexture(file);
    // Asks the texture, because setTexture() leaves the sprite's size unchanged.
    setSize(sprite->texture()->size());
}

void ImageView::onSizeChanged() {
    sprite->setSize(size());
    sprite->setPosition(centre());
}

}  // namespace engine
