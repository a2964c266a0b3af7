/*
 * Draws a rectangular part of a texture as one quad. The part is kept in pixels and becomes
 * texture coordinates only in draw(), so setTexture() must reset it to fit the new picture, though
 * it leaves the node's size alone.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/platform/TextureCache.h"
#include "engine/scene/Canvas.h"

namespace engine {

Sprite::Sprite(std::string_view file) {
    setAnchor({0.5f, 0.5f});
    setTexture(file);
    setSize(picture->size());
}

void Sprite::setTexture(Texture* value) {
    if (!value) return;
    change(picture, RefPtr<Texture>(value));
    change(part, {0, 0, picture->size().width, picture->size().height});
}

void Sprite::setTexture(std::string_view file) {
    setTexture(textures().load(file));
}

void Sprite::setTextureRect(const Rect& rect) {
    change(part, rect);
    setSize({std::max(rect.width, 0.0f), std::max(rect.height, 0.0f)});
}

void Sprite::draw(Canvas& canvas, const Transform& toWorld, float opacity) {
    const Size pixels = picture->size();
    // A part that reaches past the picture is cut to it, yet still fills the node's whole size.
    Rect uv = Rect{part.x / pixels.width, part.y / pixels.height, part.width / pixels.width,
                   part.height / pixels.height}
                  .intersection(Canvas::kWholeTexture);
    // Mirrors by starting at the right edge with a negative width: 0 to 0.25 becomes x 0.25, width
    // -0.25. It follows the clipping, which needs the plain rectangle.
    if (flippedX) uv = {uv.maxX(), uv.y, -uv.width, uv.height};
    canvas.drawQuad(picture, toWorld, {0, 0, width(), height()}, color().withAlpha(255), opacity, uv);
}

}  // namespace engine
