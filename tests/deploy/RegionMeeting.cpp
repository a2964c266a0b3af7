// Two players who reach two processes of one region meet in one room and hear each other, as two games do:
//     region_meeting HOST:PORT HOST:PORT
// The first creates a room that only the second's search can find, and the second searches until it finds it,
// for a while, since the processes may have only just started or found their store. Exits 0 once they have
// met.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return fail("usage: region_meeting HOST:PORT HOST:PORT [SECONDS]");
    const std::chrono::seconds playTime(argc == 4 ? std::atoi(argv[3]) : 0);
    const auto player = [](const char* server) {
        return relay::ClientConfig{
            .server = server, .appId = "brimstall", .appVersion = "1", .userName = "player"};
    };
    Meeting meeting{RecordingClient(player(argv[1])), RecordingClient(player(argv[2]))};
    // A level of this run alone, so that no room of another run or test is found.
    const int level = static_cast<int>(getpid());
    const relay::RoomOptions room{.properties = {{"level", level}},
                                  .propertiesListedInLobby = {"level"},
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
    for (RecordingClient* player : {&meeting.guest, &meeting.host}) {
        if (meeting.await(*player, player->opLeaveRoom()) != Error::None)
            return fail("a player could not leave");
        player->disconnect();
    }
    meeting.runUntil([] { return false; }, 100ms);
    if (meeting.host.connectionError || meeting.guest.connectionError) return fail("a connection was lost");
    std::cout << "played " << turns << " turns" << std::endl;
    return 0;
}
