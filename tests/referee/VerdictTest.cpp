/*
 * Checks the signed form of a referee's ruling and the numbers the referee shares with the game.
 * One fixed ruling is turned into text, signed, written to an event table and read back, then
 * altered piece by piece to see which step refuses it. A second test holds the key to published
 * Ed25519 values, and the last compares constants that are defined separately on each side.
 */
#include <gmock/gmock.h>

#include "NetworkLogic/EventCodes.h"
#include "Online/Board/TurnChannel.h"
#include "referee/MatchCodes.h"
#include "referee/events/MatchEvents.h"
#include "referee/verdict/Verdict.h"
#include "tests/rig/LoopbackReferee.h"

namespace {

// The two seats are filled with different bytes, so swapped seats would change the text, and 0x01
// shows whether a leading zero survives as "01".
verdict::Verdict sample() {
    verdict::Verdict ruling{
        .room = "5f0c", .match = 2, .outcome = 1, .reason = verdict::Reason::Claim, .type = 4};
    ruling.seat1.fill(0xab);
    ruling.seat2.fill(0x01);
    return ruling;
}

}  // namespace

TEST(Verdict, TheSignedTextIsOneLineThatEveryKeyOfTheEventChanges) {
    std::string seat1;
    std::string seat2;
    // Thirty-two rounds of two digits give 64 hex digits for each seat.
    for (int i = 0; i < 32; ++i) {
        seat1 += "ab";
        seat2 += "01";
    }
    EXPECT_EQ(
        verdict::text(sample()),
        "brimstall-verdict/1 room=5f0c match=2 outcome=1 reason=3 type=4 seat1=" + seat1 + " seat2=" + seat2);

    const verdict::SigningKey key = *verdict::SigningKey::fromHex(LoopbackReferee::kKeySeed);
    const verdict::Signature signature = key.sign(verdict::text(sample()));
    const std::optional<verdict::Signed> read = verdict::read(verdict::write(sample(), signature), "5f0c");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->verdict, sample());
    EXPECT_TRUE(verdict::isSignedBy(verdict::text(read->verdict), read->signature, key.publicKey()));

    // The room is the game's own, and a verdict of another room checks nowhere else.
    const verdict::Verdict elsewhere = verdict::read(verdict::write(sample(), signature), "5f0d")->verdict;
    // The room comes from the reader's argument, so reading under "5f0d" succeeds; the text
    // rebuilt with that room then no longer matches the signature.
    EXPECT_FALSE(verdict::isSignedBy(verdict::text(elsewhere), signature, key.publicKey()));
    relay::Table cut = verdict::write(sample(), signature);
    cut.entries.erase(263);
    EXPECT_FALSE(verdict::read(cut, "5f0c")) << "a signature that lacks a byte";
    EXPECT_FALSE(verdict::read(relay::Table(cut).put(1, 3), "5f0c")) << "an outcome that names no player";
    // Sixty-four hex digits make a well-formed seed, so the refusal below is due to the different
    // key alone.
    const verdict::SigningKey other = *verdict::SigningKey::fromHex(std::string(64, '7'));
    EXPECT_FALSE(verdict::isSignedBy(verdict::text(sample()), signature, other.publicKey()));
}

// The first test of RFC 8032: an Ed25519 that the backend's own can check.
TEST(Verdict, TheKeyIsStandardEd25519) {
    const verdict::SigningKey key = *verdict::SigningKey::fromHex(LoopbackReferee::kKeySeed);
    EXPECT_EQ(verdict::toHex(key.publicKey()),
              "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    // Ed25519 signatures are deterministic, so the whole signature can be compared with a fixed
    // value.
    EXPECT_EQ(verdict::toHex(key.sign("")),
              "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
              "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    EXPECT_FALSE(verdict::SigningKey::fromHex("9d61")) << "a seed is 32 bytes";
    // The length is right here, so only the digit check can refuse it.
    EXPECT_FALSE(verdict::SigningKey::fromHex(std::string(64, 'g')));
}

TEST(Verdict, TheRefereesNumbersAreTheGames) {
    EXPECT_EQ(matchcodes::kTossValue, static_cast<std::uint8_t>(EventCode::kTossValue));
    EXPECT_EQ(matchcodes::kSwitchTurn, static_cast<std::uint8_t>(EventCode::kSwitchTurn));
    EXPECT_EQ(matchcodes::kPlayerQuit, static_cast<std::uint8_t>(EventCode::kPlayerQuit));
    EXPECT_EQ(matchcodes::kImpulseValue, static_cast<std::uint8_t>(EventCode::kImpulseValue));
    EXPECT_EQ(matchcodes::kLastGameCode, static_cast<std::uint8_t>(EventCode::kPlayerRejoined));
    EXPECT_EQ(matchcodes::kValueKey, matchevents::kValueKey);
    EXPECT_EQ(matchcodes::kClaimKey, matchevents::kClaimKey);
    EXPECT_EQ(matchcodes::kMatchKey, TurnChannel::kMatchKey);
    EXPECT_EQ(matchcodes::kTurnKey, TurnChannel::kTurnKey);
}
