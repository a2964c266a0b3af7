#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);
[[gnu::format(printf, 1, 0)]] std::string formatList(const char* pattern, std::va_list arguments);

/// The decimal number at the start of the text: 0 when there is none, saturated at the range of an int.
int parseInt(std::string_view text);

/// The pieces between the separators, empty ones included. An empty text is one empty piece.
std::vector<std::string> split(std::string_view text, char separator);

namespace utf8 {

/// The longest start of the text that has at most `maxBytes` bytes and ends between two grapheme clusters.
std::string_view truncate(std::string_view text, std::size_t maxBytes);

/// The longest start of the text that has at most `count` grapheme clusters.
std::string_view firstGraphemes(std::string_view text, std::size_t count);
/// How many grapheme clusters the text has: the letters that a reader counts.
std::size_t graphemeCount(std::string_view text);

/// The text in grapheme clusters: what a reader takes for one letter. A cluster keeps a letter with its
/// marks, a consonant with the virama and consonant that join it into a conjunct, and an emoji with its
/// modifiers and the emoji that a joiner binds to it.
std::vector<std::u32string_view> graphemes(std::u32string_view characters);

/// Bytes that are not valid UTF-8 become U+FFFD.
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view characters);

}  // namespace utf8
}  // namespace engine
