#pragma once

#include "engine/platform/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

/// A picture, anchored at its centre. It takes the picture's size, one design unit to a pixel.
class Sprite : public Node {
public:
    /// A file that is missing or corrupt is logged and gives a blank picture, never null.
    static Sprite* create(std::string_view file) { return make<Sprite>(file); }

    explicit Sprite(std::string_view file);

    Texture* texture() const { return picture; }
    /// Shows the whole of another picture, stretched to the sprite's present size. Null is ignored.
    void setTexture(Texture* value);
    void setTexture(std::string_view file);

    /// The part of the picture that is shown, in pixels from its top-left corner.
    Rect textureRect() const { return part; }
    /// Also gives the sprite the size of that part. Nothing is drawn of a part without width or height.
    void setTextureRect(const Rect& rect);

    void setFlippedX(bool value) { change(flippedX, value); }

protected:
    void draw(Canvas& canvas, const Transform& toWorld, float opacity) override;

private:
    RefPtr<Texture> picture;
    Rect part;
    bool flippedX = false;
};

}  // namespace engine
