/*
 * Checks how the game handles the referee's signed verdict and turn reports, first through direct
 * calls and then inside a running lobby. The direct tests countersign a verdict with a seat's key,
 * and read one report table as each of the two seats. The lobby tests send events from a second
 * player to see which reach the event queue, then follow a verdict into the journalled requests
 * that end a match. The verdict's signature is filler bytes, while the seat's signature is real
 * and is checked through OpenSSL.
 */
#include <openssl/evp.h>

#include <memory>
#include <numeric>

#include "App/OpenMatches.h"
#include "App/RecordJournal.h"
#include "Match/Results/MatchStatistics.h"
#include "Online/Board/RefereeWords.h"
#include "tests/driver/JsonView.h"
#include "tests/game/lobby/LobbyTest.h"

using namespace engine;

namespace {

// The signature counts up from 0x80, so its hex form starts with "808182", which the signing test
// looks for. No key made it, so it cannot be verified. The second seat's lock is left for the
// caller to fill in.
verdict::Signed someVerdict() {
    verdict::Signed word{
        .verdict = {.room = "room", .match = 2, .outcome = 1, .reason = verdict::Reason::Claim}};
    std::iota(word.verdict.seat1.begin(), word.verdict.seat1.end(), std::uint8_t{0});
    std::iota(word.signature.begin(), word.signature.end(), std::uint8_t{0x80});
    return word;
}

// Reads two digits at a time and drops an odd one at the end: "abc" gives the single byte 0xAB.
// Text that does not start a pair with a hex digit makes std::stoi throw.
std::vector<std::uint8_t> fromHex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

/// As the backend checks it: a plain Ed25519 signature under the lock that the verdict names.
bool signedBy(const relay::SeatLock& lock, const std::string& signatureHex, const std::string& text) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, lock.data(), lock.size()), EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const std::vector<std::uint8_t> signature = fromHex(signatureHex);
    // Ed25519 hashes internally, so no digest is named and the whole text goes in with one call.
    // Comparing with 1 matters, because OpenSSL can report an error as a negative number, which
    // would otherwise count as true.
    return EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

}  // namespace

TEST(RefereeWordsTest, TheSeatSignsTheVerdictForItsOwnAccount) {
    const relay::SeatKey key = relay::newSeatKey();
    verdict::Signed word = someVerdict();
    // The seat handed over below is 2, so its lock has to be the one that belongs to the key.
    word.verdict.seat2 = relay::lockOf(key);
    const RefereeVerdict handed = refereewords::handOver(word, 2, key, "abcDEF1234");

    EXPECT_EQ(handed.seat, 2);
    EXPECT_EQ(handed.signature.substr(0, 6), "808182");
    EXPECT_EQ(handed.text, verdict::text(word.verdict));
    // An Ed25519 signature is 64 bytes, hence 128 hex digits.
    ASSERT_EQ(handed.seatSignature.size(), 128u);
    // The signed line joins the verdict's signature to the account with single spaces. One
    // character more, or another key's lock, must fail.
    const std::string line = "brimstall-seat/1 " + handed.signature + " abcDEF1234";
    EXPECT_TRUE(signedBy(word.verdict.seat2, handed.seatSignature, line));
    EXPECT_FALSE(signedBy(word.verdict.seat2, handed.seatSignature, line + "x"));
    EXPECT_FALSE(signedBy(relay::lockOf(relay::newSeatKey()), handed.seatSignature, line));
}

TEST(RefereeWordsTest, TheRefereesPositionsAreTurnedForTheSecondPlayer) {
    BoardGeometry geometry;
    geometry.board = {1080, 1080};
    const TurnResult result{.potted = {5}, .positions = {{100, 200}, {300, 400}}, .foul = Foul{3}};
    // The referee's table holds what the first player's screen shows, where a board's report holds what the
    // other board's screen shows.
    TurnResult asWritten = result;
    // Writing a report mirrors the positions, so mirroring them beforehand cancels out and the
    // table carries them as the first player sees them.
    asWritten.positions = geometry.mirrored(result.positions);
    const relay::Table table =
        matchevents::writeReport({true, asWritten, 2}, geometry).put(refereewords::kMoverKey, 1);

    const auto first = refereewords::readReport(table, 1, geometry);
    const auto second = refereewords::readReport(table, 2, geometry);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->mover, 1);
    EXPECT_EQ(first->turn.result->positions, result.positions);
    EXPECT_EQ(second->turn.result->positions, geometry.mirrored(result.positions));
    EXPECT_EQ(second->turn.result->foul, Foul{3});
    // Only positions depend on the reader's seat; the foul and the winner come through unturned.
    EXPECT_EQ(second->turn.winner, 2);

    // The mover must be an integer 1 or 2: 3 and 0 are out of range, and 1.0f is refused for its
    // type. Each case spoils its own copy of the table.
    for (const relay::Table::Value mover :
         {relay::Table::Value{3}, relay::Table::Value{0}, relay::Table::Value{1.0f}})
        EXPECT_FALSE(
            refereewords::readReport(relay::Table(table).put(refereewords::kMoverKey, mover), 1, geometry));
    EXPECT_FALSE(refereewords::readReport(relay::Table(table).put(99, 5), 1, geometry)) << "no whole result";
}

using RefereeLineTest = LobbyTest;

TEST_F(RefereeLineTest, APlayerCannotSpeakForTheReferee) {
    ScriptedPeer* other = network.seatWithGame(1);
    ASSERT_TRUE(other);
    other->send(EventCode::kVerdict, verdict::write(someVerdict().verdict, someVerdict().signature), true);
    other->send(EventCode::kRefereeReport, relay::Table().put(refereewords::kMoverKey, 1));
    other->send(EventCode::kPlayerRejoined);
    game.step(3);
    // The rejoin was sent last and did arrive, so the two referee events are absent because they
    // were dropped, not because they were late.
    ASSERT_EQ(logic().eventQueue.size(), 1u);
    EXPECT_EQ(logic().takeEvent().value().code, EventCode::kPlayerRejoined);
}

// The backend pays against the verdict alone, so it goes with each way in which an online match's end is
// counted, also after the game has been started again.
TEST_F(RefereeLineTest, TheVerdictGoesToTheBackendWithTheMatchsEnd) {
    const RefereeVerdict verdict{.text = "line", .signature = "ab", .seat = 2, .seatSignature = "cd"};
    // Opens the journal anew on each call, so it sees what was recorded since the last one. At
    // least one request must be pending, as back() needs an element.
    const auto lastRequest = [this](const char* kind) {
        const RecordJournal::Request request = RecordJournal(me.objectId).pending().back();
        EXPECT_EQ(request.kind, kind);
        return JsonView(request.parameters);
    };
    const auto expectVerdict = [](const JsonView& parameters) {
        EXPECT_EQ(parameters["verdict"].text(), "line");
        EXPECT_EQ(parameters["signature"].text(), "ab");
        EXPECT_EQ(parameters["seat"].number(), 2);
        EXPECT_EQ(parameters["seatSignature"].text(), "cd");
    };

    match().entryFee = kFee;
    // Comes before the open match is built, which copies match().enteredMatch; the result request
    // must later name that same entry.
    recordMatchEntry(match(), 3, false, GameType::Online);
    EXPECT_EQ(lastRequest("match_entered")["mode"].text(), "online");
    const openmatches::OpenMatch open{.objectId = me.objectId,
                                      .server = "relay",
                                      .room = "room",
                                      .playerNr = 2,
                                      .entered = match().enteredMatch};
    openmatches::open(open);
    // The match in memory gets its verdict only further down, so the called-off request has to
    // take it from what is kept under this key.
    openmatches::keepVerdict(open.key(), verdict);
    EXPECT_EQ(openmatches::find(open.key())->verdict->seatSignature, "cd");
    ASSERT_TRUE(openmatches::callOff(open.key()));
    expectVerdict(lastRequest("match_called_off"));

    match().verdict = verdict;
    match().lastGameWinner = GameData::kLocalPlayerWon;
    recordMatchResult();
    const JsonView result = lastRequest("match_result");
    expectVerdict(result);
    EXPECT_EQ(result["entered"].text(), open.entered);
    EXPECT_FALSE(match().verdict) << "a rematch would hand the backend this match's verdict";
}
