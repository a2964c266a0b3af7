#include "engine/platform/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/Handle.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"
#include "engine/platform/Texture.h"

namespace engine {
namespace {

/// Far more than a screen holds. It bounds the work that a hostile name can cause.
constexpr std::size_t kMaxTextBytes = 2048;

struct Line {
    std::string text;
    int width = 0;
};

/// A text broken into lines. The sizes are in pixels and include the outline.
struct Paragraph {
    const std::string* fontName = nullptr;
    std::vector<Line> lines;
    int lineHeight = 0;
    int width = 0;
    int height = 0;
};

std::u32string printableCharacters(std::string_view text) {
    std::u32string characters = utf8::decode(utf8::truncate(text, kMaxTextBytes));
    std::erase_if(characters, [](char32_t c) { return c < ' ' && c != '\n'; });
    return characters;
}

Line measureLine(TTF_Font* font, std::u32string_view characters) {
    Line line{utf8::encode(characters)};
    TTF_SizeUTF8(font, line.text.c_str(), &line.width, nullptr);
    return line;
}

/// How many characters go on the next line: whole words when one fits, and never none.
std::size_t fittingLength(TTF_Font* font, std::u32string_view characters, int maxWidth) {
    const auto fits = [&](std::size_t length) {
        return measureLine(font, characters.substr(0, length)).width <= maxWidth;
    };
    std::size_t length = 0;
    while (length < characters.size()) {
        const std::size_t wordEnd = std::min(characters.find(' ', length + 1), characters.size());
        if (!fits(wordEnd)) break;
        length = wordEnd;
    }
    if (length > 0 || characters.empty()) return length;
    for (length = 1; length < characters.size() && fits(length + 1);)
        ++length;
    return length;
}

std::vector<Line> breakLines(TTF_Font* font, std::u32string_view rest, std::optional<int> maxWidth) {
    std::vector<Line> lines;
    do {
        const std::u32string_view toNewline = rest.substr(0, rest.find('\n'));
        const std::size_t length = maxWidth ? fittingLength(font, toNewline, *maxWidth) : toNewline.size();
        lines.push_back(measureLine(font, rest.substr(0, length)));
        rest.remove_prefix(length);
        if (rest.starts_with('\n') || rest.starts_with(' ')) rest.remove_prefix(1);
    } while (!rest.empty());
    return lines;
}

/// `inset` is the room that the font does not fill around each line.
Texture* paint(TTF_Font* font, const Paragraph& paragraph, const TextStyle& style, int inset) {
    if (!font) return nullptr;
    Image image(paragraph.width, paragraph.height);
    int top = inset;
    for (const Line& line : paragraph.lines) {
        const int slack = std::max(0, paragraph.width - 2 * style.outline - line.width);
        const int left = inset + (style.align == TextAlign::Centre ? slack / 2 : 0);
        const Handle<SDL_Surface, SDL_FreeSurface> glyphs(
            TTF_RenderUTF8_Blended(font, line.text.c_str(), {255, 255, 255, 255}));
        for (int y = 0; glyphs && y < glyphs->h; ++y) {
            const auto* row = static_cast<const std::uint32_t*>(glyphs->pixels) + y * glyphs->pitch / 4;
            for (int x = 0; x < glyphs->w; ++x)
                image.addWhite(left + x, top + y, row[x] >> 24);
        }
        top += paragraph.lineHeight;
    }
    return make<Texture>(std::move(image));
}

}  // namespace

struct Fonts::Library {
    Library() { TTF_Init(); }
    ~Library() {
        faces.clear();
        TTF_Quit();
    }

    /// One face for each size and outline, because changing either throws its glyphs away. Null when
    /// unusable.
    TTF_Font* face(const std::string& name, float size, int outline) {
        const int pixels = std::max(1, static_cast<int>(std::lround(size)));
        const auto [entry, isNew] = faces.try_emplace({name, pixels, outline});
        if (!isNew) return entry->second.get();

        const std::string& bytes = fileOf(name);
        if (!bytes.empty()) {
            entry->second.reset(
                TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixels));
        }
        if (TTF_Font* font = entry->second.get()) {
            TTF_SetFontHinting(font, TTF_HINTING_NONE);
            TTF_SetFontOutline(font, outline);
        } else {
            files().reportUnusable(name);
        }
        return entry->second.get();
    }

    const std::string& fileOf(const std::string& name) {
        const auto [entry, isNew] = fontFiles.try_emplace(name);
        if (isNew) {
            const std::string withEnding = name + ".ttf";
            entry->second = files().read(files().find(withEnding) ? withEnding : name).value_or("");
        }
        return entry->second;
    }

    Paragraph layOut(std::string_view text, const TextStyle& style) {
        const std::u32string characters = printableCharacters(text);
        Paragraph paragraph{&style.font};
        TTF_Font* font = face(style.font, style.size, 0);
        const auto lacks = [font](char32_t c) {
            return !font || (c != '\n' && !TTF_GlyphIsProvided32(font, c));
        };
        if (!fallback.empty() && std::ranges::any_of(characters, lacks)) {
            paragraph.fontName = &fallback;
            font = face(fallback, style.size, 0);
        }
        if (!font) return paragraph;

        std::optional<int> maxWidth;
        if (style.wrapWidth > 0) maxWidth = static_cast<int>(style.wrapWidth) - 2 * style.outline;
        paragraph.lines = breakLines(font, characters, maxWidth);
        paragraph.lineHeight = TTF_FontHeight(font);
        const int widest = std::ranges::max(paragraph.lines, {}, &Line::width).width;
        const int tall = paragraph.lineHeight * static_cast<int>(paragraph.lines.size());
        paragraph.width = widest > 0 ? std::min(widest + 2 * style.outline, Image::kMaxSide) : 0;
        paragraph.height = std::min(tall + 2 * style.outline, Image::kMaxSide);
        return paragraph;
    }

    std::string fallback;
    std::map<std::string, std::string> fontFiles;
    std::map<std::tuple<std::string, int, int>, Handle<TTF_Font, TTF_CloseFont>> faces;
};

Fonts::Fonts() : library(std::make_unique<Library>()) {}

Fonts::~Fonts() = default;

void Fonts::setFallback(std::string font) {
    library->fallback = std::move(font);
}

Size Fonts::measure(std::string_view text, const TextStyle& style) {
    const Paragraph paragraph = library->layOut(text, style);
    return {static_cast<float>(paragraph.width), static_cast<float>(paragraph.height)};
}

Fonts::Rendering Fonts::render(std::string_view text, const TextStyle& style) {
    const Paragraph paragraph = library->layOut(text, style);
    if (paragraph.width == 0) return {};
    const auto face = [&](int outline) { return library->face(*paragraph.fontName, style.size, outline); };
    return {paint(face(0), paragraph, style, style.outline),
            style.outline > 0 ? paint(face(style.outline), paragraph, style, 0) : nullptr};
}

Fonts& fonts() {
    return service<Fonts>();
}

}  // namespace engine
