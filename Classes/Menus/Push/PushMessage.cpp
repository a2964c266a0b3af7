/*
 * Reads and writes the comma-separated texts of pushes. Reading takes fields off the end, so
 * commas left over belong to the nickname. The field order in challengeText() and parseFields()
 * must stay the same, or devices stop understanding each other.
 */
#include "Menus/Push/PushMessage.h"

#include <charconv>

#include "engine/core/Strings.h"

namespace {

/// Cuts the last comma and what follows it off the text.
std::optional<std::string_view> takeLastField(std::string_view& text) {
    const std::size_t comma = text.rfind(',');
    if (comma == text.npos) return std::nullopt;
    const std::string_view field = text.substr(comma + 1);
    text = text.substr(0, comma);
    return field;
}

std::optional<int> takeLastNumber(std::string_view& text) {
    const std::optional<std::string_view> field = takeLastField(text);
    if (!field) return std::nullopt;
    int number = 0;
    const char* end = field->data() + field->size();
    const auto [stop, error] = std::from_chars(field->data(), end, number);
    // Requiring the parse to reach the end rejects "12x"; an empty or overflowing field fails with
    // an error. "-3" does pass, so the range is left to the room lookup.
    return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

/// Reads the fields that follow the words, last first.
std::optional<Challenge> parseFields(std::string_view text, bool namesRoom) {
    // Each call shortens the text, so the order matters: "Ann Challenge you to
    // Play,3,2,key9,room7" yields room7, key9, 2 and 3, and leaves the words.
    const std::optional<std::string_view> roomName = namesRoom ? takeLastField(text) : std::string_view();
    const std::optional<std::string_view> pushKey = takeLastField(text);
    const std::optional<int> requestId = takeLastNumber(text);
    const std::optional<int> roomId = takeLastNumber(text);
    if (!roomName || !pushKey || !requestId || !roomId) return std::nullopt;
    // Five fields must go with request id 2 and four with another id, so a reply without its room
    // is refused.
    if (namesRoom != (*requestId == Challenge::kReply) || (namesRoom && roomName->empty()))
        return std::nullopt;
    return Challenge{std::string(text), *roomId, *requestId, std::string(*pushKey), std::string(*roomName)};
}

}  // namespace

bool isFriendRequest(std::string_view text) {
    // The ending is tested as well because a nickname may hold a comma.
    return text.find(',') == text.npos || text.ends_with(" added you as friend");
}

// The words before the fields are never a number, so the two forms cannot be taken for each other.
std::optional<Challenge> parseChallenge(std::string_view text) {
    if (std::optional<Challenge> reply = parseFields(text, true)) return reply;
    return parseFields(text, false);
}

std::string challengeText(const std::string& nickname, int roomId, int requestId, const std::string& pushKey,
                          const std::string& roomName) {
    const std::string text = engine::format("%s Challenge you to Play,%i,%i,%s", nickname.c_str(), roomId,
                                            requestId, pushKey.c_str());
    return roomName.empty() ? text : text + ',' + roomName;
}
