/*
 * Splits the work on a text in two. Setters that affect the layout run layOut(), which cuts the
 * text, measures it, shrinks it and sets the node's size; draw() renders the textures later, the
 * first time the label lies inside the clip. Colours and the shadow's offset are applied while
 * drawing, so changing them needs no new layout.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/core/Strings.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/DrawNode.h"

namespace engine {
namespace {

/// A text that is still too wide at this font size is squeezed as a picture.
constexpr float kSmallestFittedSize = 12;
/// Above and below the text, in font sizes.
constexpr float kPlateMargin = 0.15f;
constexpr std::string_view kEllipsis = "...";

}  // namespace

// `content` copies `wanted`, not `text`, which has been moved from by then; this needs `wanted` to
// be declared first.
Label::Label(std::string text, std::string font, float fontSize)
    : wanted(std::move(text)), content(wanted), style{std::move(font), fontSize} {
    setAnchor({0.5f, 0.5f});
    layOut();
}

void Label::setText(std::string value) {
    // Compares with the text as set, since `content` may be a cut form of it.
    if (value == wanted) return;
    wanted = std::move(value);
    layOut();
}

void Label::setFont(std::string file, float fontSize) {
    style.font = std::move(file);
    style.size = fontSize;
    layOut();
}

void Label::setOutline(Color color, int thickness) {
    outlineColor = color;
    style.outline = thickness;
    layOut();
}

void Label::setShadow(Color color, Vec2 offset) {
    change(shadowColor, color);
    change(shadowOffset, offset);
}

void Label::setDimensions(Size box) {
    dimensions = box;
    style.wrapWidth = box.width;
    layOut();
}

void Label::setAlignment(TextAlign value) {
    style.align = value;
    layOut();
}

void Label::setMaxWidth(float value) {
    maxWidth = value;
    layOut();
}

void Label::setCutWidth(float value) {
    cutWidth = value;
    layOut();
}

void Label::cutToWidth() {
    content = wanted;
    // Measured at the full font size: the cut comes before setMaxWidth() shrinks anything.
    if (cutWidth <= 0 || fonts().measure(content, style).width <= cutWidth) return;
    // The most letters that fit beside the ellipsis: a longer start is never narrower.
    const auto withEllipsis = [this](std::size_t letters) {
        std::string start(utf8::firstGraphemes(wanted, letters));
        while (start.ends_with(' '))
            start.pop_back();
        return start.append(kEllipsis);
    };
    std::size_t fitting = 0;
    std::size_t tooMany = utf8::graphemeCount(wanted);
    // Halves the range between a count that fits and one that does not. Of 10 letters it tries 5,
    // then 7 if those fit or 2 if not. When not even one letter fits, `fitting` stays 0 and the
    // ellipsis stands alone.
    while (tooMany - fitting > 1) {
        const std::size_t letters = (fitting + tooMany) / 2;
        (fonts().measure(withEllipsis(letters), style).width <= cutWidth ? fitting : tooMany) = letters;
    }
    content = withEllipsis(fitting);
}

void Label::layOut() {
    cutToWidth();
    fitted = style;
    textSize = fonts().measure(content, fitted);
    shrink = 1;
    if (maxWidth > 0 && textSize.width > maxWidth) {
        // At size 40, a text 500 wide with a limit of 200 gets floor(40 * 200 / 500) = 16. A limit
        // of 100 would give 8, so 12 is used and `shrink` squeezes the rest. The outer min keeps a
        // style already below 12 from growing.
        const float wanted = std::floor(style.size * maxWidth / textSize.width);
        fitted.size = std::min(style.size, std::max(wanted, kSmallestFittedSize));
        textSize = fonts().measure(content, fitted);
        shrink = std::min(1.0f, maxWidth / textSize.width);
    }
    setSize({dimensions.width > 0 ? dimensions.width : textSize.width * shrink,
             dimensions.height > 0 ? dimensions.height : textSize.height * shrink});
    rendered = false;
    markDirty();
}

void Label::drawPlate(const Rect& text, Canvas& canvas, const Transform& toWorld, float opacity) const {
    const float radius = text.height / 2 + kPlateMargin * fitted.size;
    // The round ends reach two thirds of the radius past the text. A text 200 by 40 at size 40 has
    // radius 20 + 6 = 26 and reaches about 17 beyond each side. A very narrow text gets a circle.
    const Vec2 half{std::max(text.width / 2 - radius / 3, 0.0f), 0};
    DrawNode::drawBand({text.centre() - half, text.centre() + half, radius, plateColor}, canvas, toWorld,
                       opacity);
}

void Label::draw(Canvas& canvas, const Transform& toWorld, float opacity) {
    const Size drawn{textSize.width * shrink, textSize.height * shrink};
    const float left = style.align == TextAlign::Centre ? (width() - drawn.width) / 2 : 0;
    // Hangs the text from the top of the box; lines that need more height run out below it.
    const Rect rect{left, height() - drawn.height, drawn.width, drawn.height};
    if (!toWorld.apply(rect).intersects(canvas.clip())) return;

    // The flag is set even if no letters come back, so an empty result is not rendered again until
    // the next layOut().
    if (!std::exchange(rendered, true)) {
        const Fonts::Rendering rendering = fonts().render(content, fitted);
        letters = rendering.letters;
        outline = rendering.outline;
        colours = rendering.colours;
    }
    if (!letters) return;
    if (plateColor.a > 0) drawPlate(rect, canvas, toWorld, opacity);
    const Rect shadow{rect.x + shadowOffset.x, rect.y + shadowOffset.y, rect.width, rect.height};
    canvas.drawQuad(outline ? outline : letters, toWorld, shadow, shadowColor, opacity);
    if (outline) canvas.drawQuad(outline, toWorld, rect, outlineColor, opacity);
    canvas.drawQuad(letters, toWorld, rect, color().withAlpha(255), opacity);
    if (colours) canvas.drawQuad(colours, toWorld, rect, colors::kWhite, opacity);
}

}  // namespace engine
