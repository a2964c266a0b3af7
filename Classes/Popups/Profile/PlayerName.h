#pragma once

#include <string>

namespace engine {
class Dictionary;
}

/// The nickname in a user record, made fit for one line of a screen: another player can store anything there.
std::string displayName(const engine::Dictionary* user);

/// The text without control characters, cut off with "..." after `maxLetters` grapheme clusters.
std::string singleLine(const std::string& text, std::size_t maxLetters);
