/*
 * Keeps the seed in the settings as text, so that no seed differs from seed 0. next() does not use
 * the seed up: it answers the same one until adopt() stores another.
 */
#include "App/BotSeed.h"

#include <charconv>
#include <string>

#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "engine/platform/Settings.h"

namespace botseed {

void adopt(const engine::Dictionary& record) {
    const auto* number = record.get<JsonNumber>(keys::kBotSeed);
    // Comparing with intValue rules out fractions: 12.5 equals no int, so it is forgotten rather
    // than rounded.
    const bool sound = number && number->doubleValue >= 0 && number->doubleValue <= kLargestSeed &&
                       number->doubleValue == static_cast<double>(number->intValue);
    engine::settings().setString(keys::kBotSeed, sound ? std::to_string(number->intValue) : "");
}

std::optional<std::uint32_t> next() {
    const std::string text = engine::settings().getString(keys::kBotSeed);
    std::uint32_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // from_chars stops at the first character that it cannot use, so without the test of the end
    // "12x" would pass as 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

}  // namespace botseed
