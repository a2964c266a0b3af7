#include <numbers>

#include "tests/referee/RefereeFixture.h"
#include "tests/rig/RedisStore.h"

using relay::Error;

// Two relay processes of a region, both followed by the referee.
class RegionRuling : public RefereeFixture {
protected:
    RedisStore store;
    LoopbackRelay& holder = addProcess(store.address());
    LoopbackRelay& other = addProcess(store.address());

    void expectRuledOnFromRecord(bool afterAStroke);
};

// The room's process dies with the match undecided, so its referee never hears the room end. The process that
// answers for the room's record then asks for a ruling on what the record kept, and keeps the ruling there:
// also when the record holds the referee's own report of a turn, from which the ruling goes on.
void RegionRuling::expectRuledOnFromRecord(bool afterAStroke) {
    ASSERT_TRUE(runUntil([&] { return holder.server().figures().refereeReachable; }, 10s));
    Player& first = addConnectedPlayerAt(holder);
    Player& second = addConnectedPlayerAt(holder);
    // As the game lists its rooms: a region's process passes the listed properties on.
    const relay::RoomOptions options{
        .properties = {{"C1", kRoomType}}, .propertiesListedInLobby = {"C1"}, .playerTtl = 150s};
    ASSERT_EQ(await(first, first.opCreateRoom(kRoom, options)), Error::None);
    ASSERT_EQ(await(second, second.opJoinRoom(kRoom)), Error::None);
    first.raise(matchcodes::kTossValue, relay::Table().put(matchcodes::kValueKey, 0));
    run(100ms);
    second.raise(matchcodes::kTossValue, relay::Table().put(matchcodes::kValueKey, 0));
    run(500ms);
    if (afterAStroke) {
        constexpr float kStraightUp = -std::numbers::pi_v<float> / 2;
        constexpr float kHardPull = 0.1f;
        strike(first, strokeFrom(TablePhysics(geometry, false).layout(), kStraightUp, kHardPull), 0);
        ASSERT_TRUE(runUntil([&] { return !second.fromReferee(matchcodes::kRefereeReport).empty(); }, 20s));
    }
    const relay::SeatKey key = first.lastSeatKey();

    holder.stop();
    // The others take a process for gone once its lease has lapsed.
    run(6s);
    const auto lookUp = [&] {
        Player& asking = addConnectedPlayerAt(other);
        EXPECT_EQ(await(asking, asking.opLookUpSeat(kRoom, 1, key)), Error::RoomEnded);
        std::vector<relay::ForwardedEvent> verdicts;
        std::ranges::copy_if(
            asking.lookedUp, std::back_inserter(verdicts), [](const relay::ForwardedEvent& kept) {
                return kept.playerNr == relay::kRefereePlayerNr && kept.code == matchcodes::kVerdict;
            });
        return verdicts;
    };
    EXPECT_TRUE(lookUp().empty()) << "the first look-up finds the record as the dead process left it";
    run(3s);
    const std::vector<relay::ForwardedEvent> verdicts = lookUp();
    ASSERT_EQ(verdicts.size(), 1u);
    const std::optional<verdict::Signed> read = verdict::read(verdicts.front().content, kRoom);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->verdict.outcome, verdict::kCalledOff);
    EXPECT_EQ(read->verdict.type, kRoomType) << "the fee to give back is the room's";
    EXPECT_EQ(read->verdict.seat1, relay::lockOf(key));
    EXPECT_EQ(read->verdict.seat2, relay::lockOf(second.lastSeatKey()));
    EXPECT_TRUE(verdict::isSignedBy(verdict::text(read->verdict), read->signature,
                                    referees.front().key().publicKey()));
}

TEST_F(RegionRuling, ARoomWhoseProcessDiedIsRuledOnFromItsRecord) {
    expectRuledOnFromRecord(false);
}

TEST_F(RegionRuling, ARoomWhoseProcessDiedAfterTheRefereesReportIsRuledOnFromItsRecord) {
    expectRuledOnFromRecord(true);
}
