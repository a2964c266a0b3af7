/*
 * Turns a match result into a line of text to sign and into an event table, and back again.
 * SigningKey::sign and isSignedBy work on the bytes that text() builds, while write() spreads
 * verdict and signature over numbered table keys and read() gathers them up. The room is part of
 * the signed line but not of the table, so the reader supplies it. read() checks presence and
 * range, not the signature: that takes text() of the result and isSignedBy.
 */
#include "referee/verdict/Verdict.h"

#include <openssl/evp.h>

#include <memory>

namespace verdict {
namespace {

namespace key {
constexpr int kMatch = 96;
constexpr int kOutcome = 1;
constexpr int kReason = 2;
constexpr int kType = 3;
// Each byte array takes a run of consecutive keys from its first one, so the runs must not meet:
// seat1 has 40 keys before seat2 begins, seat2 has 60 before the signature, and the signature's 64
// bytes fill 200 to 263.
constexpr int kSeat1 = 100;
constexpr int kSeat2 = 140;
constexpr int kSignature = 200;
}  // namespace key

// Lets every early return release its OpenSSL objects.
struct FreeKey {
    void operator()(EVP_PKEY* pkey) const { EVP_PKEY_free(pkey); }
};
struct FreeContext {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Context = std::unique_ptr<EVP_MD_CTX, FreeContext>;

template <std::size_t N>
void putBytes(relay::Table& table, int firstKey, const std::array<std::uint8_t, N>& bytes) {
    for (std::size_t i = 0; i < N; ++i) {
        table.put(firstKey + static_cast<int>(i), bytes[i]);
    }
}

template <std::size_t N>
bool readBytes(const relay::Table& table, int firstKey, std::array<std::uint8_t, N>& bytes) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<std::uint8_t> byte = table.get<std::uint8_t>(firstKey + static_cast<int>(i));
        // A gap anywhere in the run fails the whole read. The array may then be partly filled, so
        // read() drops its result.
        if (!byte) return false;
        bytes[i] = *byte;
    }
    return true;
}

}  // namespace

std::string text(const Verdict& verdict) {
    // Signer and checker must arrive at the same bytes, so field order, spacing and the numeric
    // form of the enum belong to the format: Reason::Quit appears as reason=2. Changing any of
    // them invalidates signatures made over the former text.
    return "brimstall-verdict/1 room=" + verdict.room + " match=" + std::to_string(verdict.match) +
           " outcome=" + std::to_string(verdict.outcome) +
           " reason=" + std::to_string(static_cast<int>(verdict.reason)) +
           " type=" + std::to_string(verdict.type) + " seat1=" + toHex(verdict.seat1) +
           " seat2=" + toHex(verdict.seat2);
}

std::optional<SigningKey> SigningKey::fromHex(std::string_view seedHex) {
    // The qualifier reaches the free function, since plain fromHex would find this static member.
    // 32 bytes means exactly 64 hex digits.
    const std::optional<std::vector<std::uint8_t>> seed = verdict::fromHex(seedHex, 32);
    if (!seed) return std::nullopt;
    SigningKey signing;
    std::copy(seed->begin(), seed->end(), signing.seed.begin());
    const Key pkey(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, signing.seed.data(), signing.seed.size()));
    // On entry size is the room in the buffer, and OpenSSL replaces it with the length written.
    // Deriving the public key from the seed keeps the pair matched.
    std::size_t size = signing.lock.size();
    if (!pkey || EVP_PKEY_get_raw_public_key(pkey.get(), signing.lock.data(), &size) != 1)
        return std::nullopt;
    return signing;
}

Signature SigningKey::sign(std::string_view message) const {
    const Key pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()));
    const Context context(EVP_MD_CTX_new());
    Signature signature{};
    std::size_t size = signature.size();
    // Ed25519 does its own hashing, so no digest is named, and the message goes through in a
    // single call rather than by updates.
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, pkey.get());
    EVP_DigestSign(context.get(), signature.data(), &size,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    return signature;
}

bool isSignedBy(std::string_view message, const Signature& signature, const PublicKey& publicKey) {
    const Key checking(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    const Context context(EVP_MD_CTX_new());
    if (!checking || !context) return false;
    // Success is exactly 1. A mismatch gives 0 and other failures may be negative, so a plain
    // truth test would accept errors.
    return EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, checking.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

relay::Table write(const Verdict& verdict, const Signature& signature) {
    relay::Table table;
    table.put(key::kMatch, verdict.match)
        .put(key::kOutcome, verdict.outcome)
        .put(key::kReason, static_cast<int>(verdict.reason))
        .put(key::kType, verdict.type);
    putBytes(table, key::kSeat1, verdict.seat1);
    putBytes(table, key::kSeat2, verdict.seat2);
    putBytes(table, key::kSignature, signature);
    return table;
}

std::optional<Signed> read(const relay::Table& table, const std::string& room) {
    const std::optional<int> match = table.get<int>(key::kMatch);
    const std::optional<int> outcome = table.get<int>(key::kOutcome);
    const std::optional<int> reason = table.get<int>(key::kReason);
    const std::optional<int> type = table.get<int>(key::kType);
    // Outcome may be 0, 1 or 2, and reason 1 to 4. The reason has to be checked before the
    // conversion below, since Reason would hold an unlisted number such as 9 without complaint.
    if (!match || !outcome || !reason || !type || *outcome < kCalledOff || *outcome > 2 ||
        *reason < static_cast<int>(Reason::Rules) || *reason > static_cast<int>(Reason::NothingDecisive)) {
        return std::nullopt;
    }
    Signed result{
        .verdict = {
            .room = room, .match = *match, .outcome = *outcome, .reason = Reason{*reason}, .type = *type}};
    if (!readBytes(table, key::kSeat1, result.verdict.seat1) ||
        !readBytes(table, key::kSeat2, result.verdict.seat2) ||
        !readBytes(table, key::kSignature, result.signature)) {
        return std::nullopt;
    }
    return result;
}

std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : bytes) {
        // High half first: 0xa7 gives 'a', then '7'.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text, std::size_t bytes) {
    // This also keeps text[i + 1] inside the text, as the length is even from here on.
    if (text.size() != 2 * bytes) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> result;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "a7", 10 << 4 is 160, and 160 | 7 is 167.
        result.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return result;
}

}  // namespace verdict
