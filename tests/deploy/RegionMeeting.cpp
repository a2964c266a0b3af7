// Two players who reach two processes of one region meet in one room and hear each other, as two games do:
//     region_meeting HOST:PORT HOST:PORT [SECONDS]
//     region_meeting HOST:PORT HOST:PORT verdict OBJECTID
// The first creates a room that only the second's search can find, and the second searches until it finds it,
// for a while, since the processes may have only just started or found their store. Exits 0 once they have
// met, and played SECONDS of turns if asked.
// With `verdict`, they begin a match before the relays' referee, say "under way", and wait for a line on the
// standard input; then the second quits, and the first prints the referee's verdict as its game hands it to
// the backend for the account OBJECTID, as one line of JSON.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "referee/MatchCodes.h"
#include "referee/verdict/Verdict.h"
#include "relay/SeatProof.h"
#include "tests/rig/RecordingClient.h"

using namespace std::chrono_literals;
using relay::Error;

namespace {

constexpr auto kPatience = 60s;
constexpr auto kAnswerWait = 10s;
constexpr auto kSearchPause = 250ms;
constexpr auto kStep = 5ms;
constexpr auto kTurnTime = 200ms;
constexpr std::uint8_t kGreeting = 3;
constexpr std::uint8_t kTurn = 4;
constexpr std::uint8_t kAnswer = 5;
constexpr std::uint8_t kDecided = 6;
// The room of the cheapest paid match, as the backend numbers its rooms.
constexpr int kRoomType = 1;
constexpr int kMatch = 1;
constexpr int kHeads = 0;
constexpr auto kVerdictWait = 30s;

struct Meeting {
    RecordingClient host;
    RecordingClient guest;

    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        for (const auto end = std::chrono::steady_clock::now() + limit;
             !done() && std::chrono::steady_clock::now() < end;) {
            host.service();
            guest.service();
            std::this_thread::sleep_for(kStep);
        }
        return done();
    }
    Error await(RecordingClient& player, bool sent) {
        if (!sent) return Error::TimedOut;
        player.answer.reset();
        runUntil([&] { return player.answer.has_value(); }, kAnswerWait);
        return player.answer.value_or(Error::TimedOut);
    }
};

int fail(const std::string& why) {
    std::cerr << "region_meeting: " << why << '\n';
    return 1;
}

// Both leave the room, as games do once a match is over, so that a relay that drains need not wait for it.
int leave(Meeting& meeting) {
    for (RecordingClient* player : {&meeting.guest, &meeting.host}) {
        if (meeting.await(*player, player->opLeaveRoom()) != Error::None)
            return fail("a player could not leave");
        player->disconnect();
    }
    meeting.runUntil([] { return false; }, 100ms);
    if (meeting.host.connectionError || meeting.guest.connectionError) return fail("a connection was lost");
    return 0;
}

bool lineOnInput() {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
    return poll(&input, 1, 0) > 0;
}

// Stamped as a board stamps the events of a match.
relay::Table ofMatch(relay::Table content) {
    return std::move(content.put(matchcodes::kMatchKey, kMatch).put(matchcodes::kTurnKey, 0));
}

// A match begun, left by the guest once the standard input says so; the host's verdict printed.
int playToVerdict(Meeting& meeting, const std::string& objectId) {
    const auto toss = ofMatch(relay::Table().put(matchcodes::kValueKey, kHeads));
    meeting.host.opRaiseEvent(matchcodes::kTossValue, toss, true);
    meeting.runUntil([] { return false; }, kTurnTime);
    meeting.guest.opRaiseEvent(matchcodes::kTossValue, toss, true);
    meeting.runUntil([] { return false; }, kTurnTime);
    std::cout << "under way in room " << meeting.host.room().name << std::endl;
    while (!lineOnInput())
        meeting.runUntil([] { return false; }, kSearchPause);

    meeting.guest.opRaiseEvent(matchcodes::kPlayerQuit, ofMatch({}), true);
    if (!meeting.runUntil([&] { return !meeting.host.received(matchcodes::kVerdict).empty(); }, kVerdictWait))
        return fail("the referee gave no verdict");
    const std::optional<verdict::Signed> word =
        verdict::read(meeting.host.received(matchcodes::kVerdict).front(), meeting.host.room().name);
    if (!word) return fail("the verdict does not read");
    const std::string signature = verdict::toHex(word->signature);
    const relay::SeatProof own =
        relay::signAsSeat(meeting.host.lastSeatKey(), "brimstall-seat/1 " + signature + " " + objectId);
    std::cout << R"({"verdict":")" << verdict::text(word->verdict) << R"(","signature":")" << signature
              << R"(","seat":)" << meeting.host.playerNr << R"(,"seatSignature":")" << verdict::toHex(own)
              << "\"}" << std::endl;
    return leave(meeting);
}

}  // namespace

int main(int argc, char** argv) {
    const bool toVerdict = argc == 5 && std::string(argv[3]) == "verdict";
    if (argc != 3 && argc != 4 && !toVerdict)
        return fail("usage: region_meeting HOST:PORT HOST:PORT [SECONDS | verdict OBJECTID]");
    const std::chrono::seconds playTime(argc == 4 ? std::atoi(argv[3]) : 0);
    const auto player = [](const char* server) {
        return relay::ClientConfig{
            .server = server, .appId = "brimstall", .appVersion = "1", .userName = "player"};
    };
    Meeting meeting{RecordingClient(player(argv[1])), RecordingClient(player(argv[2]))};
    // A level of this run alone, so that no room of another run or test is found.
    const int level = static_cast<int>(getpid());
    const relay::RoomOptions room{.properties = {{"level", level}, {"C1", kRoomType}},
                                  .propertiesListedInLobby = {"level", "C1"},
                                  .lobbyName = "lobby",
                                  .playerTtl = 60s,
                                  .emptyRoomTtl = 10s};
    const relay::RoomSearch search{.lobbyName = "lobby", .filter = "level = " + std::to_string(level)};

    const auto began = std::chrono::steady_clock::now();
    const auto patient = [&] { return std::chrono::steady_clock::now() < began + kPatience; };
    Error connected = Error::TimedOut;
    while (patient() && (connected = meeting.await(meeting.host, meeting.host.connect())) != Error::None)
        std::this_thread::sleep_for(kSearchPause);
    if (connected != Error::None) return fail(std::string("no connection to ") + argv[1]);
    if (meeting.await(meeting.host, meeting.host.opCreateRoom("", room)) != Error::None)
        return fail("the room was not created");
    if (meeting.await(meeting.guest, meeting.guest.connect()) != Error::None)
        return fail(std::string("no connection to ") + argv[2]);
    int searches = 0;
    Error found = Error::NoMatchFound;
    while (patient() && found != Error::None) {
        ++searches;
        found = meeting.await(meeting.guest, meeting.guest.opJoinRandomRoom(search));
        if (found != Error::None) meeting.runUntil([] { return false; }, kSearchPause);
    }
    if (found != Error::None)
        return fail("the room on " + std::string(argv[1]) + " was never found from " + argv[2]);
    if (meeting.guest.room().name != meeting.host.room().name) return fail("they sat in different rooms");

    meeting.host.opRaiseEvent(kGreeting, relay::Table().put(1, 1));
    meeting.guest.opRaiseEvent(kGreeting, relay::Table().put(1, 2));
    if (!meeting.runUntil(
            [&] {
                return !meeting.host.received(kGreeting).empty() &&
                       !meeting.guest.received(kGreeting).empty();
            },
            kAnswerWait))
        return fail("they did not hear each other");
    std::cout << "met after " << searches << " searches, seated on " << meeting.guest.server() << std::endl;
    if (toVerdict) return playToVerdict(meeting, argv[4]);

    int turns = 0;
    for (const auto end = std::chrono::steady_clock::now() + playTime;
         std::chrono::steady_clock::now() < end;) {
        ++turns;
        meeting.host.opRaiseEvent(kTurn, relay::Table().put(1, turns), true);
        if (!meeting.runUntil([&] { return static_cast<int>(meeting.guest.received(kTurn).size()) == turns; },
                              kAnswerWait))
            return fail("turn " + std::to_string(turns) + " was not heard");
        meeting.guest.opRaiseEvent(kAnswer, relay::Table().put(1, turns));
        meeting.runUntil([] { return false; }, kTurnTime);
    }
    meeting.host.opRaiseEvent(kDecided, {}, true);
    if (!meeting.runUntil([&] { return !meeting.guest.received(kDecided).empty(); }, kAnswerWait))
        return fail("the deciding stroke was not heard");
    if (static_cast<int>(meeting.host.received(kAnswer).size()) != turns)
        return fail("an answer was not heard");
    if (const int left = leave(meeting); left != 0) return left;
    std::cout << "played " << turns << " turns" << std::endl;
    return 0;
}
