/*
 * Reads a join condition from left to right into a list of comparisons, then tests a room's
 * properties against it. Each step cuts its token off the front of one shared view, so the order
 * of the calls is the grammar: name, operator, number, then AND before the next name. Whatever
 * does not fit makes the whole parse fail, while an empty text gives an empty list, which admits
 * every room.
 */
#include "relay/server/LobbyFilter.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace relay {
namespace {

struct Operator {
    std::string_view symbol;
    bool (*holds)(int, int);
};

// Two-character operators first, so that "<=" is not read as "<".
constexpr Operator kOperators[] = {
    {"<=", [](int a, int b) { return a <= b; }}, {">=", [](int a, int b) { return a >= b; }},
    {"!=", [](int a, int b) { return a != b; }}, {"<>", [](int a, int b) { return a != b; }},
    {"<", [](int a, int b) { return a < b; }},   {">", [](int a, int b) { return a > b; }},
    {"=", [](int a, int b) { return a == b; }},
};

void skipSpaces(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
}

// Each take function removes its token, and the spaces after it, from the front of `text`.

std::string_view takeWord(std::string_view& text) {
    // The parameter is unsigned because isalnum is undefined for negative values. An empty word
    // means that no name stood here.
    const auto end =
        std::ranges::find_if_not(text, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    const std::string_view word(text.begin(), end);
    text.remove_prefix(word.size());
    skipSpaces(text);
    return word;
}

const Operator* takeOperator(std::string_view& text) {
    for (const Operator& candidate : kOperators) {
        if (!text.starts_with(candidate.symbol)) continue;
        text.remove_prefix(candidate.symbol.size());
        skipSpaces(text);
        return &candidate;
    }
    return nullptr;
}

// from_chars takes a minus sign but no plus, and a number too large for an int fails like a
// missing one.
std::optional<int> takeInteger(std::string_view& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    text.remove_prefix(end - text.data());
    skipSpaces(text);
    return value;
}

}  // namespace

std::optional<LobbyFilter> LobbyFilter::parse(std::string_view text) {
    LobbyFilter filter;
    skipSpaces(text);
    while (!text.empty()) {
        // The first comparison has no AND before it. With "a=1 AND b<=2" the second round takes
        // AND, then b, <= and 2; a text that ends in AND fails, as no comparison follows.
        if (!filter.comparisons.empty() && takeWord(text) != "AND") return std::nullopt;
        std::optional<Comparison> comparison = takeComparison(text);
        if (!comparison) return std::nullopt;
        filter.comparisons.push_back(std::move(*comparison));
    }
    return filter;
}

bool LobbyFilter::admits(const RoomProperties& properties) const {
    return std::ranges::all_of(comparisons, [&](const Comparison& comparison) {
        const auto property = properties.find(comparison.property);
        return property != properties.end() && comparison.holds(property->second, comparison.operand);
    });
}

std::optional<LobbyFilter::Comparison> LobbyFilter::takeComparison(std::string_view& text) {
    const std::string_view property = takeWord(text);
    const Operator* relation = takeOperator(text);
    const std::optional<int> operand = takeInteger(text);
    if (property.empty() || !relation || !operand) return std::nullopt;
    return Comparison{std::string(property), relation->holds, *operand};
}

}  // namespace relay
