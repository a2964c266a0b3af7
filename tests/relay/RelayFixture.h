#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <list>

#include "relay/wire/Codec.h"
#include "relay/wire/Transport.h"
#include "tests/rig/LoopbackRelay.h"
#include "tests/rig/RecordingClient.h"

using namespace std::chrono_literals;

// A relay and its players on one hand-driven clock.
class RelayFixture : public testing::Test {
protected:
    using Error = relay::Error;

    static constexpr relay::Milliseconds kFrame = 16ms;
    static constexpr const char* kAppId = "app";
    // Players come from 127.0.0.1 unless a test says otherwise.
    static constexpr const char* kOtherAddress = "127.0.0.2";

    struct Player : RecordingClient {
        Player(Cable& cable, relay::ClientConfig config) : RecordingClient(std::move(config)), cable(cable) {}
        Cable& cable;
    };

    // Speaks the transport but not the protocol, so it can send anything.
    struct Intruder {
        void send(const relay::Bytes& packet) const { transport->send(connection, packet); }
        // Sends a request, whose answer it then waits for.
        void ask(const relay::Bytes& packet) {
            send(packet);
            ++asked;
        }
        bool isWaiting() const { return answers < asked; }
        void service();

        std::unique_ptr<relay::Transport> transport;
        relay::ConnectionId connection = relay::kNoConnection;
        bool seated = false;
        int asked = 0;
        int answers = 0;  // to requests for a seat and to leaving
        std::optional<Error> droppedFor;
    };

    // Opens ENet handshakes from one UDP socket and never finishes them, `perFrame` of them in each step.
    struct ConnectFlood {
        ConnectFlood(const std::string& from, std::uint16_t serverPort);
        ConnectFlood(const ConnectFlood&) = delete;
        ConnectFlood& operator=(const ConnectFlood&) = delete;
        ~ConnectFlood();
        void service();

        int perFrame = 0;
        int sent = 0;

    private:
        int socket;
        std::uint16_t serverPort;
    };

    static relay::RoomOptions listedRoom(int level = 5);
    static relay::RoomSearch search(const std::string& filter = "") { return {"lobby", 2, filter}; }
    static relay::Bytes hello() { return *relay::encode(relay::Hello{.appId = kAppId, .appVersion = "1"}); }

    void step();
    void run(relay::Milliseconds duration);
    bool runUntil(const std::function<bool()>& done, relay::Milliseconds limit = 2s);
    // Waits for the answer to the operation whose result is `sent`.
    Error await(Player& player, bool sent);

    Player& addPlayer(const std::string& appId = kAppId, const std::string& version = "1");
    Player& addPlayerFrom(const std::string& address);
    Player& addConnectedPlayer() { return addConnectedPlayerAt(service); }
    // Connected to `process`, from `from`, as a player of another process of a region is.
    Player& addConnectedPlayerAt(LoopbackRelay& process, const std::string& from = "127.0.0.1");
    Intruder& addIntruder(const std::string& from = "127.0.0.1");
    ConnectFlood& addConnectFlood(const std::string& from) {
        return floods.emplace_back(from, service.server().port());
    }
    // Two players in the room "match", the first its creator.
    std::pair<Player&, Player&> addMatch(const relay::RoomOptions& options = listedRoom());
    // Cuts the cable until both ends have noticed, then connects again.
    void dropAndReconnect(Player& player);

    relay::Milliseconds now{0};
    relay::Clock clock = [this] { return now; };
    LoopbackRelay service{clock, {.appId = kAppId}};
    std::list<LoopbackRelay> otherServices;
    std::list<Player> players;
    std::list<Intruder> intruders;
    std::list<ConnectFlood> floods;
};
