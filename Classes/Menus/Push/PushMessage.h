#pragma once

#include <optional>
#include <string>
#include <string_view>

// The texts that players push to each other:
//
//   <nickname> added you as friend
//   <nickname> Challenge you to Play,<room index>,<request id>,<sender's push key>
//   <nickname> Challenge you to Play,<room index>,2,<sender's push key>,<relay room>
//
// The reply to a challenge names the relay room in which its sender waits: the relay named it, and only the
// two players know the name. A nickname may itself hold commas, so a text is always read from its end.

struct Challenge {
    /// The request ids: a challenge, and the one that accepting it sends back.
    static constexpr int kFirst = 1;
    static constexpr int kReply = 2;

    /// What the pop-up says.
    std::string newMessage;
    int roomID = 0;
    int requestID = 0;
    /// The sender's push key.
    std::string oneSignalID;
    /// In a reply, the relay room in which its sender waits.
    std::string roomName;
};

bool isFriendRequest(std::string_view text);

/// Nothing when a field is missing or a number is not one, or a reply names no room.
std::optional<Challenge> parseChallenge(std::string_view text);
std::string challengeText(const std::string& nickname, int roomId, int requestId, const std::string& pushKey,
                          const std::string& roomName = {});
