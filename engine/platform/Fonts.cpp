#include "engine/platform/Fonts.h"

#include <SDL_ttf.h>
#include <hb.h>
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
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
/// Coverage does not depend on the size, so one small face of each font answers which characters it has.
constexpr int kProbeSize = 16;
/// Letters are compared at a size large enough that rounding leaves their ratio within 1 percent.
constexpr int kLetterProbeSize = 128;
/// The height of a line per unit of size, in the faces that a fixed-size face is scaled to match.
constexpr float kLineHeightPerSize = 1.17f;
/// The letter whose height every font is brought to: a capital stands on the baseline and has no accent.
constexpr char32_t kReferenceLetter = 'H';
/// A font larger than this is read from its file as its glyphs are needed.
constexpr std::uintmax_t kMostHeldBytes = 4 << 20;
/// A font file is one font, or a collection of them whose first face is taken.
constexpr const char* kFontEndings[] = {".ttf", ".ttc"};

constexpr char32_t kPresentationSelector = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;
constexpr char32_t kFirstPictograph = 0x1F000;

/// Part of a line that one font draws in one script: HarfBuzz shapes it as a whole.
struct Run {
    std::size_t font = 0;
    hb_script_t script = HB_SCRIPT_UNKNOWN;
    std::u32string characters;
    int width = 0;
};

struct Line {
    std::vector<Run> runs;
    int width = 0;
};

/// A text broken into lines. The sizes are in pixels and include the outline.
struct Paragraph {
    std::vector<Line> lines;
    int lineHeight = 0;
    int ascent = 0;
    int width = 0;
    int height = 0;
};

/// Where letters, their outline and the colour glyphs go, each the paragraph's size.
struct Canvases {
    Image letters;
    std::optional<Image> outline;
    std::optional<Image> colours;
};

bool isShown(char32_t c) {
    return c >= ' ' || c == '\n';
}

/// Composed, so that a font which has "é" but no combining accent still draws it.
std::u32string printableCharacters(std::string_view text) {
    const std::string valid = utf8::encode(utf8::decode(utf8::truncate(text, kMaxTextBytes)));
    const Handle<utf8proc_uint8_t, std::free> composed(
        utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(valid.c_str())));
    std::u32string characters =
        utf8::decode(composed ? reinterpret_cast<const char*>(composed.get()) : valid);
    std::erase_if(characters, [](char32_t c) { return !isShown(c); });
    return characters;
}

/// Characters that shape the ones around them and need no glyph of their own: joiners, selectors, tags.
bool needsNoGlyph(char32_t c) {
    return utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->ignorable;
}

bool wantsEmoji(std::u32string_view cluster) {
    return cluster.front() >= kFirstPictograph || cluster.find(kPresentationSelector) != cluster.npos ||
           cluster.find(kKeycap) != cluster.npos;
}

/// The script of the cluster's first letter; none for spaces, digits and punctuation, which any script has.
hb_script_t scriptOf(std::u32string_view cluster) {
    for (const char32_t c : cluster) {
        const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), c);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN)
            return script;
    }
    return HB_SCRIPT_UNKNOWN;
}

/// SDL_ttf's blended rendering, straight ARGB, scaled by an area average when `scale` is below 1.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    Pixels(const SDL_Surface& surface, float scale)
        : width(std::max(1, static_cast<int>(std::lround(surface.w * scale)))),
          height(std::max(1, static_cast<int>(std::lround(surface.h * scale)))),
          argb(static_cast<std::size_t>(width) * height) {
        const auto sourceAt = [&](int x, int y) {
            return static_cast<const std::uint32_t*>(surface.pixels)[y * surface.pitch / 4 + x];
        };
        if (width == surface.w && height == surface.h) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    argb[y * width + x] = sourceAt(x, y);
            return;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int x0 = x * surface.w / width, x1 = std::max(x0 + 1, (x + 1) * surface.w / width);
                const int y0 = y * surface.h / height, y1 = std::max(y0 + 1, (y + 1) * surface.h / height);
                double a = 0, r = 0, g = 0, b = 0;
                for (int sy = y0; sy < y1; ++sy) {
                    for (int sx = x0; sx < x1; ++sx) {
                        const std::uint32_t p = sourceAt(sx, sy);
                        const double alpha = p >> 24;
                        a += alpha;
                        r += alpha * (p >> 16 & 0xFF);
                        g += alpha * (p >> 8 & 0xFF);
                        b += alpha * (p & 0xFF);
                    }
                }
                const double count = (x1 - x0) * (y1 - y0);
                const auto channel = [&](double sum) {
                    return static_cast<std::uint32_t>(a > 0 ? sum / a : 0);
                };
                argb[y * width + x] = static_cast<std::uint32_t>(a / count) << 24 | channel(r) << 16 |
                                      channel(g) << 8 | channel(b);
            }
        }
    }

    /// White letters stay white; a colour font's glyphs do not.
    bool hasColour() const {
        return std::ranges::any_of(argb, [](std::uint32_t p) {
            const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            return (p >> 24) > 0 && (r != g || g != b);
        });
    }

    void addCoverage(Image& image, int left, int top, int spread = 0) const {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto coverage = static_cast<std::uint8_t>(argb[y * width + x] >> 24);
                if (coverage == 0) continue;
                for (int dy = -spread; dy <= spread; ++dy)
                    for (int dx = -spread; dx <= spread; ++dx)
                        if (dx * dx + dy * dy <= spread * spread)
                            image.addWhite(left + x + dx, top + y + dy, coverage);
            }
        }
    }

    void addColours(Image& image, int left, int top) const {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int px = left + x, py = top + y;
                if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
                const std::uint32_t p = argb[y * width + x];
                const std::uint32_t alpha = p >> 24;
                std::uint8_t* target = image.pixels.data() + (py * image.width + px) * Image::kBytesPerPixel;
                const std::uint32_t source[] = {p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF, 255};
                for (int i = 0; i < Image::kBytesPerPixel; ++i) {
                    target[i] =
                        static_cast<std::uint8_t>((source[i] * alpha + target[i] * (255 - alpha)) / 255);
                }
            }
        }
    }
};

}  // namespace

struct Fonts::Library {
    Library() { TTF_Init(); }
    ~Library() {
        faces.clear();
        TTF_Quit();
    }

    /// One face for each size and outline, because changing either throws its glyphs away. Null when
    /// unusable.
    TTF_Font* face(const std::string& name, int pixels, int outline) {
        const auto [entry, isNew] = faces.try_emplace({name, pixels, outline});
        if (!isNew) return entry->second.get();

        if (SDL_RWops* source = open(fileOf(name))) entry->second.reset(TTF_OpenFontRW(source, 1, pixels));
        if (TTF_Font* font = entry->second.get()) {
            TTF_SetFontHinting(font, TTF_HINTING_NONE);
            TTF_SetFontOutline(font, outline);
        } else {
            files().reportUnusable(name);
        }
        return entry->second.get();
    }

    /// Where a face reads its font from: the bytes, or for a large font its file, from which only the glyphs
    /// that are drawn are read. Noto Sans CJK alone would hold 20 MB.
    struct FontFile {
        std::string bytes;
        std::string path;
    };

    const FontFile& fileOf(const std::string& name) {
        const auto [entry, isNew] = fontFiles.try_emplace(name);
        if (!isNew) return entry->second;
        std::string file = name;
        for (const char* ending : kFontEndings) {
            if (files().find(name + ending)) file = name + ending;
        }
        std::error_code error;
        const std::optional<std::string> path = files().find(file);
        if (path && std::filesystem::file_size(*path, error) > kMostHeldBytes && !error) {
            entry->second.path = *path;
        } else {
            entry->second.bytes = files().read(file).value_or("");
        }
        return entry->second;
    }

    static SDL_RWops* open(const FontFile& file) {
        if (!file.path.empty()) return SDL_RWFromFile(file.path.c_str(), "rb");
        if (file.bytes.empty()) return nullptr;
        return SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    }

    /// The text's own font first, then the fallbacks.
    const std::string& fontName(const TextStyle& style, std::size_t font) const {
        return font == 0 ? style.font : fallbacks[font - 1];
    }

    /// A font of bitmaps in a few sizes, as colour emoji are, is as tall at any size it is asked for.
    bool isFixedSize(std::size_t font, const TextStyle& style) {
        TTF_Font* probe = face(fontName(style, font), kProbeSize, 0);
        TTF_Font* twice = face(fontName(style, font), 2 * kProbeSize, 0);
        return probe && twice && TTF_FontHeight(probe) == TTF_FontHeight(twice);
    }

    /// How tall the reference letter stands at its probe size: in the font itself, or else in the first
    /// fallback, with whose letters the others are drawn to stand. 0 when neither has it.
    int letterHeight(const std::string& name) {
        const auto [entry, isNew] = letterHeights.try_emplace(name, 0);
        if (!isNew) return entry->second;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        TTF_Font* probe = face(name, kLetterProbeSize, 0);
        if (probe && TTF_GlyphIsProvided32(probe, kReferenceLetter) &&
            TTF_GlyphMetrics32(probe, kReferenceLetter, &minX, &maxX, &minY, &maxY, &advance) == 0) {
            entry->second = maxY - minY;
        } else if (!fallbacks.empty() && name != fallbacks.front()) {
            entry->second = letterHeight(fallbacks.front());
        }
        return entry->second;
    }

    /// The size at which a fallback's letters stand as tall as those of the text's own font.
    float sizeInFont(std::size_t font, const TextStyle& style) {
        if (font == 0) return style.size;
        const int own = letterHeight(style.font);
        const int theirs = letterHeight(fontName(style, font));
        return own > 0 && theirs > 0 ? style.size * static_cast<float>(own) / static_cast<float>(theirs)
                                     : style.size;
    }

    bool provides(std::size_t font, const TextStyle& style, std::u32string_view cluster) {
        TTF_Font* probe = face(fontName(style, font), kProbeSize, 0);
        return probe && std::ranges::all_of(cluster, [probe](char32_t c) {
                   return needsNoGlyph(c) || TTF_GlyphIsProvided32(probe, c);
               });
    }

    /// The first font that has every glyph of the cluster; colour emoji before the rest where a cluster asks
    /// for them. The text's own font when none has, so that the missing letters show as its boxes.
    std::size_t fontFor(std::u32string_view cluster, const TextStyle& style, const Run* current) {
        if (current && scriptOf(cluster) == HB_SCRIPT_UNKNOWN && provides(current->font, style, cluster))
            return current->font;
        const std::size_t count = fallbacks.size() + 1;
        if (wantsEmoji(cluster)) {
            for (std::size_t font = 1; font < count; ++font)
                if (isFixedSize(font, style) && provides(font, style, cluster)) return font;
        }
        for (std::size_t font = 0; font < count; ++font)
            if (provides(font, style, cluster)) return font;
        return 0;
    }

    /// The face of a run's font at the size that matches the text's letters, ready to shape the run's script,
    /// and the scale that brings a fixed-size face to the style's size.
    std::pair<TTF_Font*, float> faceFor(const Run& run, const TextStyle& style, int outline) {
        const bool fixedSize = isFixedSize(run.font, style);
        const float size = fixedSize ? style.size : sizeInFont(run.font, style);
        const int pixels = std::max(1, static_cast<int>(std::lround(size)));
        TTF_Font* font = face(fontName(style, run.font), pixels, outline);
        if (!font) return {nullptr, 1};
        char tag[5] = {};
        hb_tag_to_string(run.script, tag);
        TTF_SetFontScriptName(font, tag);
        const bool rightToLeft = hb_script_get_horizontal_direction(run.script) == HB_DIRECTION_RTL;
        TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        const float height = static_cast<float>(TTF_FontHeight(face(fontName(style, run.font), pixels, 0)));
        const bool scaled = fixedSize && height > pixels * kLineHeightPerSize;
        return {font, scaled ? pixels * kLineHeightPerSize / height : 1};
    }

    Line measureLine(std::u32string_view characters, const TextStyle& style) {
        Line line;
        for (const std::u32string_view cluster : utf8::graphemes(characters)) {
            Run* current = line.runs.empty() ? nullptr : &line.runs.back();
            const std::size_t font = fontFor(cluster, style, current);
            const hb_script_t script = scriptOf(cluster);
            const bool sameScript =
                current && (script == HB_SCRIPT_UNKNOWN || current->script == HB_SCRIPT_UNKNOWN ||
                            script == current->script);
            if (current && current->font == font && sameScript) {
                current->characters += cluster;
                if (current->script == HB_SCRIPT_UNKNOWN) current->script = script;
            } else {
                line.runs.push_back({font, script, std::u32string(cluster)});
            }
        }
        for (Run& run : line.runs) {
            const auto [font, scale] = faceFor(run, style, 0);
            int width = 0;
            if (font) TTF_SizeUTF8(font, utf8::encode(run.characters).c_str(), &width, nullptr);
            run.width = static_cast<int>(std::lround(width * scale));
            line.width += run.width;
        }
        return line;
    }

    /// How many characters go on the next line: whole words when one fits, and never none.
    std::size_t fittingLength(std::u32string_view characters, const TextStyle& style, int maxWidth) {
        const auto fits = [&](std::size_t length) {
            return measureLine(characters.substr(0, length), style).width <= maxWidth;
        };
        std::size_t length = 0;
        while (length < characters.size()) {
            const std::size_t wordEnd = std::min(characters.find(' ', length + 1), characters.size());
            if (!fits(wordEnd)) break;
            length = wordEnd;
        }
        if (length > 0 || characters.empty()) return length;
        for (const std::u32string_view cluster : utf8::graphemes(characters)) {
            if (length > 0 && !fits(length + cluster.size())) break;
            length += cluster.size();
        }
        return length;
    }

    std::vector<Line> breakLines(std::u32string_view rest, const TextStyle& style,
                                 std::optional<int> maxWidth) {
        std::vector<Line> lines;
        do {
            const std::u32string_view toNewline = rest.substr(0, rest.find('\n'));
            const std::size_t length =
                maxWidth ? fittingLength(toNewline, style, *maxWidth) : toNewline.size();
            lines.push_back(measureLine(rest.substr(0, length), style));
            rest.remove_prefix(length);
            if (rest.starts_with('\n') || rest.starts_with(' ')) rest.remove_prefix(1);
        } while (!rest.empty());
        return lines;
    }

    Paragraph layOut(std::string_view text, const TextStyle& style) {
        Paragraph paragraph;
        TTF_Font* font = face(style.font, std::max(1, static_cast<int>(std::lround(style.size))), 0);
        if (!font) return paragraph;

        std::optional<int> maxWidth;
        if (style.wrapWidth > 0) maxWidth = static_cast<int>(style.wrapWidth) - 2 * style.outline;
        paragraph.lines = breakLines(printableCharacters(text), style, maxWidth);

        // Lines are as tall as the tallest font in them needs, and never less than the text's own font.
        int ascent = TTF_FontAscent(font);
        int descent = TTF_FontHeight(font) - ascent;
        for (const Line& line : paragraph.lines) {
            for (const Run& run : line.runs) {
                const auto [runFont, scale] = faceFor(run, style, 0);
                if (!runFont) continue;
                ascent = std::max(ascent, static_cast<int>(std::ceil(TTF_FontAscent(runFont) * scale)));
                descent = std::max(descent, static_cast<int>(std::ceil(-TTF_FontDescent(runFont) * scale)));
            }
        }
        paragraph.ascent = ascent;
        paragraph.lineHeight = ascent + descent;
        const int widest = std::ranges::max(paragraph.lines, {}, &Line::width).width;
        const int tall = paragraph.lineHeight * static_cast<int>(paragraph.lines.size());
        paragraph.width = widest > 0 ? std::min(widest + 2 * style.outline, Image::kMaxSide) : 0;
        paragraph.height = std::min(tall + 2 * style.outline, Image::kMaxSide);
        return paragraph;
    }

    void paintRun(const Run& run, const TextStyle& style, Vec2 baseline, Canvases& canvases) {
        const auto [font, scale] = faceFor(run, style, 0);
        if (!font) return;
        const std::string text = utf8::encode(run.characters);
        const Handle<SDL_Surface, SDL_FreeSurface> surface(
            TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255}));
        if (!surface || SDL_LockSurface(surface.get()) != 0) return;
        const Pixels glyphs(*surface, scale);
        SDL_UnlockSurface(surface.get());
        const int left = static_cast<int>(baseline.x);
        const int top =
            static_cast<int>(baseline.y) - static_cast<int>(std::lround(TTF_FontAscent(font) * scale));

        if (glyphs.hasColour()) {
            if (!canvases.colours) canvases.colours.emplace(canvases.letters.width, canvases.letters.height);
            glyphs.addColours(*canvases.colours, left, top);
            if (canvases.outline) glyphs.addCoverage(*canvases.outline, left, top, style.outline);
            return;
        }
        glyphs.addCoverage(canvases.letters, left, top);
        if (!canvases.outline) return;
        const auto [outlined, outlineScale] = faceFor(run, style, style.outline);
        if (!outlined) return;
        const Handle<SDL_Surface, SDL_FreeSurface> rim(
            TTF_RenderUTF8_Blended(outlined, text.c_str(), {255, 255, 255, 255}));
        if (!rim || SDL_LockSurface(rim.get()) != 0) return;
        Pixels(*rim, outlineScale).addCoverage(*canvases.outline, left - style.outline, top - style.outline);
        SDL_UnlockSurface(rim.get());
    }

    Canvases paint(const Paragraph& paragraph, const TextStyle& style) {
        Canvases canvases{Image(paragraph.width, paragraph.height)};
        if (style.outline > 0) canvases.outline.emplace(paragraph.width, paragraph.height);
        int top = style.outline;
        for (const Line& line : paragraph.lines) {
            const int slack = std::max(0, paragraph.width - 2 * style.outline - line.width);
            int left = style.outline + (style.align == TextAlign::Centre ? slack / 2 : 0);
            for (const Run& run : line.runs) {
                paintRun(run, style, {static_cast<float>(left), static_cast<float>(top + paragraph.ascent)},
                         canvases);
                left += run.width;
            }
            top += paragraph.lineHeight;
        }
        return canvases;
    }

    std::vector<std::string> fallbacks;
    std::map<std::string, FontFile> fontFiles;
    std::map<std::string, int> letterHeights;
    std::map<std::tuple<std::string, int, int>, Handle<TTF_Font, TTF_CloseFont>> faces;
};

Fonts::Fonts() : library(std::make_unique<Library>()) {}

Fonts::~Fonts() = default;

void Fonts::setFallbacks(std::vector<std::string> fonts) {
    library->fallbacks = std::move(fonts);
    library->letterHeights.clear();
}

Size Fonts::measure(std::string_view text, const TextStyle& style) {
    const Paragraph paragraph = library->layOut(text, style);
    return {static_cast<float>(paragraph.width), static_cast<float>(paragraph.height)};
}

Fonts::Rendering Fonts::render(std::string_view text, const TextStyle& style) {
    const Paragraph paragraph = library->layOut(text, style);
    if (paragraph.width == 0) return {};
    Canvases canvases = library->paint(paragraph, style);
    const auto upload = [](std::optional<Image>& image) {
        return image ? make<Texture>(std::move(*image)) : nullptr;
    };
    return {make<Texture>(std::move(canvases.letters)), upload(canvases.outline), upload(canvases.colours)};
}

bool Fonts::canDraw(std::string_view text, const std::string& font) {
    const TextStyle style{font, kProbeSize};
    const std::u32string characters = printableCharacters(text);
    return std::ranges::all_of(utf8::graphemes(characters), [&](std::u32string_view cluster) {
        return cluster == U"\n" ||
               library->provides(library->fontFor(cluster, style, nullptr), style, cluster);
    });
}

Fonts& fonts() {
    return service<Fonts>();
}

}  // namespace engine
