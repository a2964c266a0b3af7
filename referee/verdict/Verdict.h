#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "relay/SeatProof.h"
#include "relay/Table.h"

/// How a match ended, as the referee signs it. The game rebuilds the same text from the event and its room's
/// name, and hands text and signature to the backend, which pays against them.
namespace verdict {

/// The values travel in the event and in the signed text.
enum class Reason { Rules = 1, Quit = 2, Claim = 3, NothingDecisive = 4 };
/// `outcome`: 0 when the match was called off, else the player number of the winner.
inline constexpr int kCalledOff = 0;

struct Verdict {
    std::string room;
    int match = 0;
    int outcome = kCalledOff;
    Reason reason = Reason::NothingDecisive;
    /// The room's type, the index of its table of fees.
    int type = 0;
    relay::SeatLock seat1{};
    relay::SeatLock seat2{};

    bool operator==(const Verdict&) const = default;
};

using Signature = std::array<std::uint8_t, 64>;
using PublicKey = std::array<std::uint8_t, 32>;

/// One line of ASCII: "brimstall-verdict/1 room=... match=... outcome=... reason=... type=... seat1=...
/// seat2=...".
std::string text(const Verdict& verdict);

/// The referee's key, from the hex of its 32-byte seed.
class SigningKey {
public:
    static std::optional<SigningKey> fromHex(std::string_view seedHex);

    Signature sign(std::string_view text) const;
    PublicKey publicKey() const { return lock; }

private:
    std::array<std::uint8_t, 32> seed{};
    PublicKey lock{};
};

bool isSignedBy(std::string_view text, const Signature& signature, const PublicKey& key);

/// The event's table; the room's name is the room's own, and travels in none of it.
relay::Table write(const Verdict& verdict, const Signature& signature);
struct Signed {
    Verdict verdict;
    Signature signature{};
};
/// Nothing unless every key is there and in range.
std::optional<Signed> read(const relay::Table& table, const std::string& room);

std::string toHex(std::span<const std::uint8_t> bytes);
/// Nothing for text that is not lower- or upper-case hex of that many bytes.
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text, std::size_t bytes);

}  // namespace verdict
