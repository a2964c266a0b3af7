#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "relay/wire/Messages.h"

namespace relay {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kMaxMessageSize = 4096;

// Empty when the message is too large, or holds a text or a list that the format cannot carry.
std::optional<Bytes> encode(const ClientMessage& message);
std::optional<Bytes> encode(const ServerMessage& message);
std::optional<Bytes> encode(const TapMessage& message);
std::optional<Bytes> encode(const RefereeMessage& message);

// Empty unless `bytes` is exactly what encode makes of some message.
std::optional<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> bytes);
std::optional<ServerMessage> decodeServerMessage(std::span<const std::uint8_t> bytes);
std::optional<TapMessage> decodeTapMessage(std::span<const std::uint8_t> bytes);
std::optional<RefereeMessage> decodeRefereeMessage(std::span<const std::uint8_t> bytes);

}  // namespace relay
