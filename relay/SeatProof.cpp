/*
 * Derives an Ed25519 key pair from a seat's secret and uses it to show who holds the seat.
 * lockOf() gives the public half; prove() signs the challenge together with player number and
 * room, and opens() rebuilds that text and checks the signature against the lock. A proof
 * therefore holds for one challenge, room and player, and checking it never needs the secret.
 */
#include "relay/SeatProof.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string_view>

namespace relay {
namespace {

// Each signature says what it is for, so that none made by this protocol can pass for another's.
constexpr std::string_view kPurpose = "brimstall relay seat\n";

struct FreeKey {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeContext {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Context = std::unique_ptr<EVP_MD_CTX, FreeContext>;

template <std::size_t N>
std::array<std::uint8_t, N> randomBytes() {
    std::array<std::uint8_t, N> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1) return bytes;
    std::random_device entropy;
    // Each draw is cut down to its low byte.
    std::ranges::generate(bytes, [&] { return static_cast<std::uint8_t>(entropy()); });
    return bytes;
}

// The signing key's 32 bytes are drawn out of the secret's 16, with a hash.
Key signingKey(const SeatKey& secret) {
    std::array<std::uint8_t, 32> seed{};
    unsigned int size = 0;
    std::string material(kPurpose);
    material.append(secret.begin(), secret.end());
    // SHA-256 yields exactly the 32 bytes of an Ed25519 seed. The same secret always gives the
    // same pair, which is why lockOf() and prove() agree; another kPurpose would change every
    // lock.
    EVP_Digest(material.data(), material.size(), seed.data(), &size, EVP_sha256(), nullptr);
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()));
}

std::string signedText(const Challenge& challenge, const std::string& room, int playerNr) {
    std::string text(kPurpose);
    text.append(challenge.begin(), challenge.end());
    // The newline keeps number and room apart: without it, player 1 in room "2x" and player 12 in
    // room "x" would share one text. The room comes last, so it needs no end mark.
    text += std::to_string(playerNr) + '\n' + room;
    return text;
}

}  // namespace

SeatKey newSeatKey() {
    return randomBytes<sizeof(SeatKey)>();
}

Challenge newChallenge() {
    return randomBytes<sizeof(Challenge)>();
}

SeatLock lockOf(const SeatKey& key) {
    SeatLock lock{};
    std::size_t size = lock.size();
    EVP_PKEY_get_raw_public_key(signingKey(key).get(), lock.data(), &size);
    return lock;
}

SeatProof prove(const SeatKey& key, const Challenge& challenge, const std::string& room, int playerNr) {
    return signAsSeat(key, signedText(challenge, room, playerNr));
}

SeatProof signAsSeat(const SeatKey& key, const std::string& text) {
    // The text is signed exactly as given; the purpose line in a proof comes from signedText().
    const Key signing = signingKey(key);
    const Context context(EVP_MD_CTX_new());
    SeatProof proof{};
    std::size_t size = proof.size();
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, signing.get());
    EVP_DigestSign(context.get(), proof.data(), &size, reinterpret_cast<const unsigned char*>(text.data()),
                   text.size());
    return proof;
}

bool opens(const SeatLock& lock, const SeatProof& proof, const Challenge& challenge, const std::string& room,
           int playerNr) {
    const Key checking(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, lock.data(), lock.size()));
    const Context context(EVP_MD_CTX_new());
    if (!checking || !context) return false;
    const std::string text = signedText(challenge, room, playerNr);
    return EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, checking.get()) == 1 &&
           EVP_DigestVerify(context.get(), proof.data(), proof.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

}  // namespace relay
