/*
 * Formats, parses and splits text, and cuts or counts UTF-8 by what a reader sees as one
 * character. The UTF-8 functions share two parts: takeCharacter() decodes from the front of a
 * view, and ClusterBreaker is then told each character in order and says where a new cluster
 * begins. The breaker remembers what came before, so each pass over a text needs a fresh one.
 * Results that are views point into the caller's text and last no longer than it does.
 */
#include "engine/core/Strings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <utf8proc.h>

namespace engine {

std::string format(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    std::string text = formatList(pattern, arguments);
    va_end(arguments);
    return text;
}

std::string formatList(const char* pattern, std::va_list arguments) {
    char* buffer = nullptr;
    const int length = vasprintf(&buffer, pattern, arguments);
    // On failure the buffer's content is undefined, so it is neither read nor freed.
    if (length < 0) return {};
    std::string text(buffer, length);
    std::free(buffer);
    return text;
}

int parseInt(std::string_view text) {
    // The copy supplies the terminating zero that strtoll needs and a view may lack. Text without
    // leading digits gives 0, and "12abc" gives 12.
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::vector<std::string> split(std::string_view text, char separator) {
    // Starts with one empty piece, so n separators always give n + 1 pieces: "a,,b" becomes "a",
    // "" and "b", and an empty text gives one empty piece.
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

namespace utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

int continuationsFor(char32_t character) {
    // Counts the bytes after the lead byte: 0 for 0x41, 1 for 0xE9, 2 for 0x20AC.
    return (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
}

/// Takes one character, or one bad byte, off the front of the text.
char32_t takeCharacter(std::string_view& text) {
    // The text must not be empty. At least one byte is always taken, which is what lets the
    // callers' loops end.
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    if (lead < 0xC0 || lead >= 0xF8) return kReplacement;

    const int continuations = 1 + (lead >= 0xE0) + (lead >= 0xF0);
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F and leaves 2; the
    // next two bytes make it 0x82 and then 0x20AC.
    char32_t character = lead & (0x3F >> continuations);
    for (int i = 0; i < continuations; ++i) {
        // The byte that breaks the sequence stays in the text, so E2 82 41 gives one replacement
        // character and then "A".
        if (text.empty() || !isContinuation(text.front())) return kReplacement;
        character = character << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // An overlong form spends more bytes than its value needs, as C0 80 does for zero.
    const bool overlong = continuationsFor(character) != continuations;
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    return overlong || surrogate || character > 0x10FFFF ? kReplacement : character;
}

/// Finds the boundaries of grapheme clusters, one character at a time.
class ClusterBreaker {
public:
    /// Whether a cluster ends before this character, the text's first one excepted.
    bool breaksBefore(char32_t next) {
        const bool first = std::exchange(isFirst, false);
        const auto code = static_cast<utf8proc_int32_t>(next);
        // Called for the first character as well, whose answer is discarded, so that the state
        // covers the text from its start.
        const bool breaks = utf8proc_grapheme_break_stateful(previous, code, &state);
        // Unicode's rule for conjuncts: a virama, with any joiners after it, binds the letter that follows.
        // The library does not know it yet, and without it a cut could end on a bare virama. Tamil's pulli
        // makes no conjuncts: a consonant with it is a letter of its own.
        const bool joinsConjunct = afterVirama && utf8proc_category(code) == UTF8PROC_CATEGORY_LO;
        // Updated only after joinsConjunct has read it, since the flag speaks of the characters
        // before this one. Joiners leave it as it is.
        if (utf8proc_get_property(code)->combining_class == kViramaClass && next != kTamilPulli) {
            afterVirama = true;
        } else if (next != kJoiner && next != kNonJoiner) {
            afterVirama = false;
        }
        previous = code;
        return !first && breaks && !joinsConjunct;
    }

private:
    static constexpr int kViramaClass = 9;
    static constexpr char32_t kJoiner = 0x200D;
    static constexpr char32_t kNonJoiner = 0x200C;
    static constexpr char32_t kTamilPulli = 0x0BCD;

    utf8proc_int32_t previous = 0;
    utf8proc_int32_t state = 0;
    bool isFirst = true;
    bool afterVirama = false;
};

}  // namespace

std::string_view truncate(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    ClusterBreaker breaker;
    std::size_t cut = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t start = text.size() - rest.size();
        // A cluster that starts exactly at maxBytes still counts, because everything before it
        // fits. With "a", "e" and a two-byte combining accent, a limit of 2 gives "a": the accent
        // belongs to the "e". A first cluster that is too long gives an empty result.
        if (start > maxBytes) break;
        if (breaker.breaksBefore(takeCharacter(rest))) cut = start;
    }
    return text.substr(0, cut);
}

std::string_view firstGraphemes(std::string_view text, std::size_t count) {
    // The loop below never returns less than one cluster, so zero is handled here.
    if (count == 0) return text.substr(0, 0);
    ClusterBreaker breaker;
    // Starts at 1 because the breaker reports no break before the first character. For two
    // clusters of "abc", the break before "c" raises this to 3 and the text is cut there.
    std::size_t clusters = 1;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t start = text.size() - rest.size();
        if (breaker.breaksBefore(takeCharacter(rest)) && ++clusters > count) return text.substr(0, start);
    }
    return text;
}

std::size_t graphemeCount(std::string_view text) {
    ClusterBreaker breaker;
    std::size_t clusters = 0;
    for (std::string_view rest = text; !rest.empty();)
        clusters += breaker.breaksBefore(takeCharacter(rest));
    // Breaks lie between clusters, so a text that is not empty has one cluster more than breaks.
    return clusters + !text.empty();
}

std::vector<std::u32string_view> graphemes(std::u32string_view characters) {
    std::vector<std::u32string_view> clusters;
    ClusterBreaker breaker;
    std::size_t start = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (breaker.breaksBefore(characters[i])) {
            clusters.push_back(characters.substr(start, i - start));
            start = i;
        }
    }
    // No break follows the last cluster, so it is added here; only an empty input has none.
    if (start < characters.size()) clusters.push_back(characters.substr(start));
    return clusters;
}

std::u32string decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty())
        characters += takeCharacter(text);
    return characters;
}

std::string encode(std::u32string_view characters) {
    constexpr unsigned kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    std::string text;
    for (const char32_t character : characters) {
        const int continuations = continuationsFor(character);
        // The lead byte takes the topmost bits and the loop adds six at a time: 0x20AC becomes E2,
        // 82, AC.
        text += static_cast<char>(kLeadBits[continuations] | character >> (6 * continuations));
        for (int i = continuations - 1; i >= 0; --i) {
            text += static_cast<char>(0x80 | (character >> (6 * i) & 0x3F));
        }
    }
    return text;
}

}  // namespace utf8
}  // namespace engine
