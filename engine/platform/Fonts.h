#pragma once

#include <memory>
#include <string>
#include <string_view>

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

/// Measures and draws text. A font that is missing or corrupt is reported to files(), and its text is blank.
class Fonts {
public:
    /// Two white pictures of the same size, to be tinted and drawn one over the other. Either may be null.
    struct Rendering {
        Texture* letters = nullptr;
        Texture* outline = nullptr;
    };

    Fonts();
    ~Fonts();

    /// The font for any text that has a character which its own font lacks.
    void setFallback(std::string font);

    /// With the outline.
    Size measure(std::string_view text, const TextStyle& style);
    Rendering render(std::string_view text, const TextStyle& style);

private:
    struct Library;
    std::unique_ptr<Library> library;
};

Fonts& fonts();

}  // namespace engine
