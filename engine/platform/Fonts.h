#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Texture;

enum class TextAlign { Left, Centre };

struct TextStyle {
    std::string font;
    float size = 0;
    int outline = 0;
    /// Lines are broken to fit this width; 0 breaks them only at newlines.
    float wrapWidth = 0;
    TextAlign align = TextAlign::Left;
};

/// Measures and draws text, shaped by HarfBuzz so that conjuncts join and marks sit on their letters. A font
/// that is missing or corrupt is reported to files(), and its text is blank.
class Fonts {
public:
    /// Pictures of the same size, drawn one over the other: the outline and the letters white, to be tinted,
    /// and the glyphs of colour fonts as they are. Any may be null.
    struct Rendering {
        Texture* letters = nullptr;
        Texture* outline = nullptr;
        Texture* colours = nullptr;
    };

    Fonts();
    ~Fonts();

    /// Where each letter that a text's own font lacks is looked for, in this order. A font of fixed sizes
    /// only is taken for colour emoji: it is scaled to the text, and tried first for emoji.
    void setFallbacks(std::vector<std::string> fonts);
    /// Whether this font or a fallback has every letter of the text, so that none shows as a box.
    bool canDraw(std::string_view text, const std::string& font);

    /// With the outline.
    Size measure(std::string_view text, const TextStyle& style);
    Rendering render(std::string_view text, const TextStyle& style);

private:
    struct Library;
    std::unique_ptr<Library> library;
};

Fonts& fonts();

}  // namespace engine
