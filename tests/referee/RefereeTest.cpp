/*
 * Plays matches against the referee and checks what it tells the players: reports on the turns it
 * judged and one signed verdict at the end. Each test starts a match through the fixture, has
 * players send honest or false events, and runs the clock until the answer is there. Expected
 * results come from playing the same stroke out locally, so they hold only while the inputs match
 * the referee's. The count of logged refusals tells whether a false event was noticed and an
 * honest one let through.
 */
#include <numbers>
#include <random>

#include "referee/AimCheck.h"
#include "referee/MatchTables.h"
#include "referee/RoomReferee.h"
#include "referee/events/MatchEvents.h"
#include "tests/referee/RefereeFixture.h"
#include "tests/rig/Lies.h"
#include "tests/rig/SeatThief.h"

using relay::Error;

namespace {

constexpr float kStraightUp = -std::numbers::pi_v<float> / 2;
constexpr float kHardPull = 0.1f;
constexpr float kSoftPull = 0.95f;

}  // namespace

class RefereeTest : public RefereeFixture {
protected:
    // The break, as player 1 plays it after a toss of 0, and what the referee must make of it.
    struct Break {
        Stroke stroke;
        TurnResult result;
    };
    // Takes an untouched table, aims from the middle of the baseline and plays the stroke out as
    // the referee should: side 1 to move, with the damping of the break. Another side or damping
    // could give another result than the report of an honest break.
    Break breakStroke(float reading) const {
        const std::vector<PlacedDisk> layout = TablePhysics(geometry, false).layout();
        Break played{.stroke = strokeFrom(layout, kStraightUp, reading)};
        played.result = playOut(geometry, {.layout = layout,
                                           .turns = Turns{.currentSide = 1},
                                           .stroke = played.stroke,
                                           .damping = Damping::Break});
        return played;
    }

    // Cuts both players off, waits for the room to end, and then looks the room up from a new
    // connection to find the verdict. Call it only for a match that has no verdict yet, since it
    // expects exactly one.
    void expectCalledOffOnceBothAreGone() {
        const relay::SeatLock lock1 = relay::lockOf(creator->lastSeatKey());
        creator->cable.cut();
        joiner->cable.cut();
        // Both away past the time that the room waits for news to be fetched.
        run(4min);
        // The 240 s already outlast the 150 s for an absent player and the 10 s for an empty room
        // that the room's options set; this waits for whatever is left.
        ASSERT_TRUE(runUntil([&] { return service.server().roomCount() == 0; }, 1min));
        // The verdict comes only after the room has ended, so it needs time to reach the relay's
        // record.
        run(2s);

        Player& back = addConnectedPlayer();
        // RoomEnded is the right answer here, and the events that the room kept come with it.
        ASSERT_EQ(await(back, back.opLookUpSeat(kRoom, 1, creator->lastSeatKey())), Error::RoomEnded);
        std::vector<relay::ForwardedEvent> verdicts;
        std::ranges::copy_if(
            back.lookedUp, std::back_inserter(verdicts), [](const relay::ForwardedEvent& kept) {
                return kept.playerNr == relay::kRefereePlayerNr && kept.code == matchcodes::kVerdict;
            });
        ASSERT_EQ(verdicts.size(), 1u) << "the record of the room keeps the verdict that came after its end";
        const std::optional<verdict::Signed> read = verdict::read(verdicts.front().content, kRoom);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->verdict.outcome, verdict::kCalledOff);
        EXPECT_EQ(read->verdict.reason, verdict::Reason::NothingDecisive);
        EXPECT_EQ(read->verdict.seat1, lock1);
        EXPECT_TRUE(verdict::isSignedBy(verdict::text(read->verdict), read->signature,
                                        referees.front().key().publicKey()));
    }

    // Counts from the start of the match, so waiting for a second report means asking for 2.
    bool bothHeard(std::uint8_t code, std::size_t count = 1) const {
        return creator->fromReferee(code).size() >= count && joiner->fromReferee(code).size() >= count;
    }
};

TEST_F(RefereeTest, EveryStrokeIsReplayedAndBothPlayersSettleToTheReport) {
    startMatch(0);
    const Break played = breakStroke(kHardPull);
    strike(*creator, played.stroke, 0);
    ASSERT_TRUE(runUntil([&] { return bothHeard(matchcodes::kRefereeReport); }));

    for (const Player* player : {creator, joiner}) {
        const relay::Table said = player->fromReferee(matchcodes::kRefereeReport).front();
        EXPECT_EQ(matchevents::readReport(said).result, played.result)
            << "in player 1's frame, as the game reads it";
        EXPECT_EQ(said.get<int>(matchcodes::kMoverKey), 1);
        EXPECT_EQ(said.get<int>(matchcodes::kTurnKey), 0);
        EXPECT_EQ(said.get<int>(matchcodes::kMatchKey), 0);
    }
    // The room keeps it, so that a player who was away learns it too.
    Player& asking = addConnectedPlayer();
    // The key proves the claim to seat 2, so a connection that never sat there can ask with it.
    EXPECT_EQ(await(asking, asking.opLookUpSeat(kRoom, 2, joiner->lastSeatKey())), Error::None);
    EXPECT_TRUE(std::ranges::any_of(asking.lookedUp, [](const relay::ForwardedEvent& kept) {
        return kept.playerNr == relay::kRefereePlayerNr && kept.code == matchcodes::kRefereeReport;
    }));
    EXPECT_EQ(refusalsLogged(), 0u);
}

TEST_F(RefereeTest, AFakeReportOfTheMoverGainsItNothing) {
    startMatch(0);
    const Break played = breakStroke(kSoftPull);
    strike(*creator, played.stroke, 0);
    // Every disc down and no foul, though the stroke potted what it potted.
    TurnResult lie{.foul = Foul::None};
    for (int id = kQueenId; id <= kDiskCount; ++id) {
        lie.potted.push_back(id);
    }
    creator->raise(matchcodes::kSwitchTurn, matchevents::writeReport({true, lie, 1}, geometry));
    run(500ms);

    // One report and no more: the referee answers the stroke, and the mover's own report brings no
    // second one.
    ASSERT_EQ(joiner->fromReferee(matchcodes::kRefereeReport).size(), 1u);
    EXPECT_EQ(matchevents::readReport(joiner->fromReferee(matchcodes::kRefereeReport).front()).result,
              played.result);
    EXPECT_FALSE(verdictOf(*joiner)) << "no win for all the discs that the report claims";
    EXPECT_EQ(refusalsLogged(), 1u);
}

TEST_F(RefereeTest, PredictionsThatSteerTheDiscsAreHeldToTheAim) {
    startMatch(0);
    const std::vector<PlacedDisk> layout = TablePhysics(geometry, false).layout();
    Stroke steered = breakStroke(kHardPull).stroke;
    steered.prediction.targetHitAngle = std::numbers::pi / 4;
    steered.prediction.targetAngles.fill(std::numbers::pi / 4);
    strike(*creator, steered, 0);
    ASSERT_TRUE(runUntil([&] { return bothHeard(matchcodes::kRefereeReport); }));

    Stroke held = steered;
    // The expected result uses the predictions that the aim check puts in place of the steered
    // ones. The stroke is still played and reported, although the log has a refusal for it.
    held.prediction = aimcheck::check(geometry, layout, steered).prediction;
    const TurnResult aimed = playOut(
        geometry,
        {.layout = layout, .turns = Turns{.currentSide = 1}, .stroke = held, .damping = Damping::Break});
    EXPECT_EQ(matchevents::readReport(joiner->fromReferee(matchcodes::kRefereeReport).front()).result, aimed);
    EXPECT_EQ(refusalsLogged(), 1u);
}

TEST_F(RefereeTest, AClaimStandsOnlyOnceTheRelaySawTheOtherAwayForItsTime) {
    startMatch(0);
    run(3s);
    joiner->raise(matchcodes::kPlayerQuit, relay::Table().put(matchcodes::kClaimKey, true));
    run(1s);
    EXPECT_FALSE(verdictOf(*joiner)) << "the other was there all along";
    EXPECT_EQ(refusalsLogged(), 1u);

    creator->cable.cut();
    run(30s);
    // Only 30 s after the cut, and still short of 45 s when the next second has run.
    joiner->raise(matchcodes::kPlayerQuit, relay::Table().put(matchcodes::kClaimKey, true));
    run(1s);
    EXPECT_FALSE(verdictOf(*joiner)) << "away, but not for 45 s yet";

    run(20s);
    // 51 s after the cut, so a new claim can stand. Player 2 makes it, and the outcome is the
    // winner's number, 2.
    joiner->raise(matchcodes::kPlayerQuit, relay::Table().put(matchcodes::kClaimKey, true));
    ASSERT_TRUE(runUntil([&] { return verdictOf(*joiner).has_value(); }));
    EXPECT_EQ(verdictOf(*joiner)->outcome, 2);
    EXPECT_EQ(verdictOf(*joiner)->reason, verdict::Reason::Claim);
}

// Whatever the table says, a quit is its sender's.
TEST_F(RefereeTest, AQuitSentForTheOtherSideIsTheSendersOwn) {
    startMatch(0);
    // The event names side 1 as the mover, but player 2 sends it. The referee goes by the sender,
    // so player 1 wins and the outcome is 1.
    joiner->raise(matchcodes::kPlayerQuit,
                  relay::Table().put(matchcodes::kValueKey, true).put(3, 1).put(matchcodes::kMoverKey, 1));
    ASSERT_TRUE(runUntil([&] { return bothHeard(matchcodes::kVerdict); }));
    const verdict::Verdict verdict = *verdictOf(*creator);
    EXPECT_EQ(verdict.outcome, 1);
    EXPECT_EQ(verdict.reason, verdict::Reason::Quit);
    EXPECT_EQ(verdict.type, kRoomType);
    EXPECT_EQ(verdict.seat1, relay::lockOf(creator->lastSeatKey()));
    EXPECT_EQ(verdict.seat2, relay::lockOf(joiner->lastSeatKey()));
}

// A rejoin seen on the line takes no seat, and so the verdict still names the seat's own lock.
TEST_F(RefereeTest, ASeatProofReplayedFromTheLineTakesNothing) {
    startMatch(0);
    creator->cable.cut();
    // Past the silence limit the creator's old connection is given up, so it has to rejoin, and
    // that puts a real proof on the cable for the thief to copy.
    run(relay::kSilenceLimit + 1s);
    creator->cable.mend();
    ASSERT_EQ(await(*creator, creator->connect()), Error::None);
    ASSERT_EQ(await(*creator, creator->opRejoinRoom(kRoom, 1)), Error::None);

    const std::optional<relay::Bytes> rejoin = lies::overheardRejoin(creator->cable);
    ASSERT_TRUE(rejoin);
    SeatThief thief("127.0.0.1", service.server().port(), clock,
                    relay::Hello{.appId = kAppId, .appVersion = "1"}, *rejoin);
    // The fixture's step does not serve the thief, so the condition does. The result is not
    // needed: a thief without an answer must have no seat either.
    runUntil([&] {
        thief.service();
        return thief.wasAnswered();
    });
    EXPECT_FALSE(thief.isSeated());

    joiner->raise(matchcodes::kPlayerQuit, relay::Table().put(matchcodes::kValueKey, true));
    ASSERT_TRUE(runUntil([&] { return verdictOf(*creator).has_value(); }));
    EXPECT_EQ(verdictOf(*creator)->outcome, 1);
    EXPECT_EQ(verdictOf(*creator)->seat1, relay::lockOf(creator->lastSeatKey()));
}

TEST_F(RefereeTest, ATimeOutPassesTheTurnOnTheMoversWordOrOnceItsTimeHasRunOut) {
    startMatch(0);
    // Reports that a turn ended without a stroke. The number is that of the turn that ends: 0 at
    // first, and 1 once that one has passed.
    const auto timeOut = [](Player& player, int turn) {
        player.raise(matchcodes::kSwitchTurn,
                     matchevents::writeReport({.afterStroke = false}, BoardGeometry{}), turn);
    };
    run(5s);
    // After five seconds the waiting player's word is not enough; this is the one refusal counted
    // at the end.
    timeOut(*joiner, 0);
    run(1s);
    EXPECT_TRUE(joiner->fromReferee(matchcodes::kRefereeReport).empty())
        << "the mover's time has not run out";

    timeOut(*creator, 0);
    ASSERT_TRUE(runUntil([&] { return bothHeard(matchcodes::kRefereeReport); }));
    const relay::Table first = joiner->fromReferee(matchcodes::kRefereeReport).front();
    EXPECT_EQ(first.get<bool>(95), false) << "no stroke";
    EXPECT_FALSE(matchevents::readReport(first).winner);

    // Player 2 moves now, and stands still for longer than any timer runs.
    run(referee::RoomReferee::kLongestTurn + 1s);
    // Now the creator is the one who waits, and its word counts because the longest turn is over.
    // The report still has to name player 2 as the mover, not the sender.
    timeOut(*creator, 1);
    ASSERT_TRUE(runUntil([&] { return bothHeard(matchcodes::kRefereeReport, 2); }));
    EXPECT_EQ(creator->fromReferee(matchcodes::kRefereeReport).back().get<int>(matchcodes::kMoverKey), 2);
    EXPECT_EQ(refusalsLogged(), 1u);
}

TEST_F(RefereeTest, ARoomThatEndsWithNothingDecisiveIsCalledOffAndSigned) {
    startMatch(1);
    expectCalledOffOnceBothAreGone();
}

// The joiner pays as it throws the creator's toss back; when its line lost that throw, only a call-off gives
// its fee back.
TEST_F(RefereeTest, AMatchWhoseTossTheRefereeHeardOnlyFromTheCreatorIsCalledOff) {
    // The joiner's toss is held back here, and the verdict has to be the same as for a match with
    // both tosses.
    startMatch(1, false);
    expectCalledOffOnceBothAreGone();
}

// The relay dials the next referee, and tells it each room's story since the last word on it: the stroke that
// the first never judged is judged by the second, from the standing that the first left.
TEST_F(RefereeTest, ANewRefereeTakesTheMatchUpWhereTheLastLeftIt) {
    startMatch(0);
    strike(*creator, breakStroke(kHardPull).stroke, 0);
    ASSERT_TRUE(runUntil([&] { return bothHeard(matchcodes::kRefereeReport); }));
    const std::optional<matchtables::Standing> standing =
        matchtables::readStanding(creator->fromReferee(matchcodes::kRefereeReport).front(), geometry);
    ASSERT_TRUE(standing);

    referees.front().stop();
    // Who moves next depends on how the break went, so it is read from the report and not assumed.
    const int mover = standing->turns.currentSide;
    std::vector<PlacedDisk> moversLayout = standing->layout;
    // The standing is in player 1's frame and a stroke is made in the mover's own, so for player 2
    // each disc is mirrored first.
    if (mover == 2) {
        for (PlacedDisk& disk : moversLayout) {
            disk.position = geometry.mirrored(disk.position);
        }
    }
    Player& next = mover == 1 ? *creator : *joiner;
    strike(next, strokeFrom(moversLayout, kStraightUp, kHardPull), 1);
    run(1s);
    const Player& other = mover == 1 ? *joiner : *creator;
    EXPECT_EQ(other.events.back().code, matchcodes::kImpulseValue) << "the relay serves on without a referee";

    // Allows more than the usual 3 s, as the relay has to dial the second referee and tell it the
    // story before the stroke is judged.
    ASSERT_TRUE(runUntil([&] { return bothHeard(matchcodes::kRefereeReport, 2); }, 20s));
    const relay::Table second = creator->fromReferee(matchcodes::kRefereeReport).back();
    EXPECT_EQ(second.get<int>(matchcodes::kTurnKey), 1);
    EXPECT_EQ(second.get<int>(matchcodes::kMoverKey), mover);
    EXPECT_EQ(referees.back().referee().figures().rooms, 1u);
    EXPECT_EQ(refusalsLogged(), 0u);
}

TEST_F(RefereeTest, FuzzedEventsAndPlayerNumberZeroChangeNothing) {
    startMatch(0);
    // The fixed seed keeps the run repeatable; the codes drawn below go from 0 to 23.
    std::mt19937 random(22);
    for (int i = 0; i < 400; ++i) {
        const relay::Table table = lies::fuzzedTable(random);
        const auto code = static_cast<std::uint8_t>(random() % 24);
        // Only a claim or a quit could end the match: those are the cases above.
        if (code == matchcodes::kPlayerQuit) continue;
        EXPECT_TRUE(joiner->opRaiseEvent(code, table, random() % 2 == 0));
        if (i % 20 == 0) step();
    }
    run(2s);
    EXPECT_FALSE(verdictOf(*creator));

    // A player never speaks as the referee.
    Player& impostor = addConnectedPlayer();
    EXPECT_EQ(await(impostor, impostor.opRejoinRoom(kRoom, relay::kRefereePlayerNr)), Error::NotYourSeat);

    // The match goes on as if nothing had been sent.
    const Break played = breakStroke(kHardPull);
    // Still turn 0, because none of the fuzzed events may have moved the match on.
    strike(*creator, played.stroke, 0);
    ASSERT_TRUE(runUntil([&] { return bothHeard(matchcodes::kRefereeReport); }));
    EXPECT_EQ(matchevents::readReport(creator->fromReferee(matchcodes::kRefereeReport).back()).result,
              played.result);

    // The log takes only the first refusals of a room, and its end says how many there were.
    EXPECT_EQ(refusalsLogged(), static_cast<std::size_t>(referee::RoomReferee::kMostRefusalsLogged));
    expectCalledOffOnceBothAreGone();
    const std::vector<std::string>& logged = referees.front().logged;
    const auto total = std::ranges::find_if(logged, [](const std::string& line) {
        return line.find("events refused in all") != std::string::npos;
    });
    ASSERT_NE(total, logged.end());
    // Reads the number after the first colon and space. It has to be above the cap on logged
    // lines, which shows that refusals past the cap are still counted.
    EXPECT_GT(std::stoi(total->substr(total->find(": ") + 2)), referee::RoomReferee::kMostRefusalsLogged)
        << *total;
}
