/*
 * Runs a relay, two referees and the players in one process, on a clock that moves only as the
 * fixture is stepped. One step moves the time and serves everyone once, and the longer waits are
 * loops over it. Starting a match brings two players into a room and throws the toss; after that a
 * test raises events and reads the referee's answers from what each player has recorded.
 */
#include "tests/referee/RefereeFixture.h"

#include <cstdlib>
#include <numbers>

#include "carrom/aim/AimedStroke.h"
#include "referee/AimCheck.h"
#include "referee/events/MatchEvents.h"
#include "tests/rig/Lies.h"

using relay::Error;

namespace {

relay::ServerConfig followedBy(const std::list<LoopbackReferee>& referees, const std::string& appId) {
    relay::ServerConfig config{.appId = appId};
    if (std::getenv("BRIMSTALL_VERBOSE")) {
        config.log = [](relay::LogLevel, const std::string& line) {
            std::printf("relay: %s\n", line.c_str());
        };
    }
    for (const LoopbackReferee& referee : referees) {
        config.referees.push_back(referee.address());
    }
    return config;
}

}  // namespace

std::vector<relay::Table> RefereeFixture::Player::fromReferee(std::uint8_t code) const {
    std::vector<relay::Table> said;
    for (const Event& event : events) {
        // The sender counts as well as the code, since a player can raise an event with the same
        // code.
        if (event.playerNr == relay::kRefereePlayerNr && event.code == code) said.push_back(event.content);
    }
    return said;
}

void RefereeFixture::Player::raise(std::uint8_t code, relay::Table content, int turn, bool keep) {
    content.put(matchcodes::kMatchKey, match).put(matchcodes::kTurnKey, turn);
    EXPECT_TRUE(opRaiseEvent(code, content, keep));
}

RefereeFixture::RefereeFixture()
    : referees([this] {
          // Each referee is built in its list node, which stays where it is when the list is
          // returned. The member order matters too: the clock comes before the referees, and the
          // relay after them, because its config needs their addresses.
          std::list<LoopbackReferee> two;
          two.emplace_back(clock);
          two.emplace_back(clock);
          return two;
      }()),
      service(clock, followedBy(referees, kAppId)) {}

void RefereeFixture::step() {
    // Time moves first, so that all who are served in this step read the same time.
    now += kFrame;
    service.step();
    for (LoopbackRelay& other : otherServices) {
        other.step();
    }
    for (LoopbackReferee& referee : referees) {
        referee.step();
    }
    for (Player& player : players) {
        player.service();
    }
}

void RefereeFixture::run(relay::Milliseconds duration) {
    // Never done, so it goes on until the time is up, in whole frames: 100 ms take 7 steps, which
    // is 112 ms.
    runUntil([] { return false; }, duration);
}

bool RefereeFixture::runUntil(const std::function<bool()>& done, relay::Milliseconds limit) {
    for (const relay::Milliseconds end = now + limit; now < end && !done();) {
        step();
    }
    // Asked again after the loop, so a condition that the last step met still counts.
    return done();
}

Error RefereeFixture::await(Player& player, bool sent) {
    EXPECT_TRUE(sent);
    // The request was made while the arguments were evaluated. This clears the answer to an
    // earlier one, and the steps below bring the new one.
    player.answer.reset();
    EXPECT_TRUE(runUntil([&] { return player.answer.has_value(); }, 2 * relay::kSilenceLimit + 1s));
    return player.answer.value_or(Error::TimedOut);
}

LoopbackRelay& RefereeFixture::addProcess(const std::string& store) {
    relay::ServerConfig config = followedBy(referees, kAppId);
    config.regionLobby = store;
    return otherServices.emplace_back(clock, config);
}

RefereeFixture::Player& RefereeFixture::addConnectedPlayerAt(LoopbackRelay& process) {
    Cable& cable = process.addCable();
    // The list keeps its players in place, so this reference, and the pointers to creator and
    // joiner, hold when more are added.
    Player& player =
        players.emplace_back(cable, relay::ClientConfig{cable.address(), kAppId, "1", "player", clock});
    EXPECT_EQ(await(player, player.connect()), Error::None);
    return player;
}

void RefereeFixture::startMatch(int toss, bool thrownBack) {
    // The referee is reached once the relay has dialled it.
    ASSERT_TRUE(runUntil([&] { return service.server().figures().refereeReachable; }, 10s));
    creator = &addConnectedPlayer();
    joiner = &addConnectedPlayer();
    const relay::RoomOptions options{.properties = {{"C0", 1}, {"C1", kRoomType}},
                                     .propertiesListedInLobby = {"C0", "C1"},
                                     .playerTtl = 150s,
                                     .emptyRoomTtl = 10s};
    // The creator has to be in first: the tests count on it for seat 1 and on the joiner for seat
    // 2.
    ASSERT_EQ(await(*creator, creator->opCreateRoom(kRoom, options)), Error::None);
    ASSERT_EQ(await(*joiner, joiner->opJoinRoom(kRoom)), Error::None);
    creator->raise(matchcodes::kTossValue, relay::Table().put(matchcodes::kValueKey, toss));
    run(100ms);
    if (thrownBack) joiner->raise(matchcodes::kTossValue, relay::Table().put(matchcodes::kValueKey, toss));
    run(100ms);
}

Stroke RefereeFixture::strokeFrom(const std::vector<PlacedDisk>& moversLayout, float aimAngle,
                                  float reading) const {
    return lies::aimedFrom(geometry, moversLayout, geometry.board.width / 2, aimAngle, reading);
}

void RefereeFixture::strike(Player& mover, const Stroke& stroke, int turn) {
    mover.raise(matchcodes::kImpulseValue, matchevents::writeStroke(stroke, geometry), turn);
}

std::optional<verdict::Verdict> RefereeFixture::verdictOf(const Player& player) const {
    const std::vector<relay::Table> said = player.fromReferee(matchcodes::kVerdict);
    if (said.empty()) return std::nullopt;
    EXPECT_EQ(said.size(), 1u) << "a match has one verdict";
    const std::optional<verdict::Signed> read = verdict::read(said.back(), kRoom);
    if (!read) return std::nullopt;
    const verdict::PublicKey key = referees.front().key().publicKey();
    // The signed text is rebuilt from the fields that were read, so the signature is checked for
    // the very verdict that is returned.
    EXPECT_TRUE(verdict::isSignedBy(verdict::text(read->verdict), read->signature, key));
    return read->verdict;
}

std::size_t RefereeFixture::refusalsLogged() const {
    std::size_t count = 0;
    for (const LoopbackReferee& referee : referees) {
        // Goes by a word that the line summing up a room's refusals at its end has too, so a count
        // taken after the end includes that line.
        count += std::ranges::count_if(referee.logged, [](const std::string& line) {
            return line.find("refused") != std::string::npos;
        });
    }
    return count;
}
