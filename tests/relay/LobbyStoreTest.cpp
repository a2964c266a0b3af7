#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "relay/server/RegionLobby.h"
#include "relay/server/Server.h"
#include "relay/server/StoreAddress.h"
#include "tests/relay/RelayFixture.h"
#include "tests/rig/RedisStore.h"

using namespace relay;
using testing::HasSubstr;
using testing::Not;

TEST(StoreAddress, ReadsEachFormAndNeverShowsThePassword) {
    struct Case {
        const char* text;
        const char* host;
        int port;
        const char* socket;
        const char* user;
        const char* password;  // null for none
        bool tls;
        const char* authority;
        const char* described;
    };
    const Case cases[] = {
        {"127.0.0.1:6379", "127.0.0.1", 6379, "", "", nullptr, false, "", "127.0.0.1:6379"},
        {"/run/brimstall/lobby.sock", "", 0, "/run/brimstall/lobby.sock", "", nullptr, false, "",
         "/run/brimstall/lobby.sock"},
        {"redis://lobby.example.org:6380", "lobby.example.org", 6380, "", "", nullptr, false, "",
         "lobby.example.org:6380"},
        {"redis://:s%40cr%3At@10.1.2.3:6379", "10.1.2.3", 6379, "", "", "s@cr:t", false, "",
         "redis://:***@10.1.2.3:6379"},
        {"redis://relay:pw@[::1]:6379", "::1", 6379, "", "relay", "pw", false, "",
         "redis://relay:***@[::1]:6379"},
        {"unix://relay:pw@/run/a@b/lobby.sock", "", 0, "/run/a@b/lobby.sock", "relay", "pw", false, "",
         "unix://relay:***@/run/a@b/lobby.sock"},
        {"rediss://lobby.example.org:6380", "lobby.example.org", 6380, "", "", nullptr, true, "",
         "rediss://lobby.example.org:6380"},
        {"rediss://relay:p%3Fw@lobby.example.org:6380?ca=/etc/ssl/a@b%20c.pem", "lobby.example.org", 6380, "",
         "relay", "p?w", true, "/etc/ssl/a@b c.pem",
         "rediss://relay:***@lobby.example.org:6380?ca=/etc/ssl/a@b c.pem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<StoreAddress> address = StoreAddress::parse(c.text);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->socketPath, c.socket);
        EXPECT_EQ(address->user, c.user);
        EXPECT_EQ(address->password, c.password ? std::optional<std::string>(c.password) : std::nullopt);
        EXPECT_EQ(address->tls, c.tls);
        EXPECT_EQ(address->authority, c.authority);
        EXPECT_EQ(address->describe(), c.described);
    }
    for (const char* broken :
         {"", "lobby", "host:0", "host:70000", "http://host:1", "redis://:p%4@host:1", "unix://relative.sock",
          "[]:1", "rediss:///run/lobby.sock", "rediss://host:1?ca=", "rediss://host:1?cafile=/ca.pem",
          "redis://host:1?ca=/ca.pem"}) {
        EXPECT_FALSE(StoreAddress::parse(broken)) << broken;
    }
}

TEST(LobbyStore, AStoreWithAPasswordAdmitsOnlyTheRelayThatGivesIt) {
    const RedisStore store("correct horse");
    const auto at = [&](const std::string& login) { return "unix://" + login + "@" + store.address(); };
    EXPECT_FALSE(RegionLobby::connect(store.address(), "127.0.0.1:9", {}));
    EXPECT_FALSE(RegionLobby::connect(at(":wrong"), "127.0.0.1:9", {}));
    EXPECT_TRUE(RegionLobby::connect(at(":correct%20horse"), "127.0.0.1:9", {}));
    EXPECT_TRUE(RegionLobby::connect(at("default:correct%20horse"), "127.0.0.1:9", {}));
}

TEST(LobbyStore, ARelayThatIsRefusedSaysSoWithoutThePassword) {
    const RedisStore store("correct horse");
    std::string logged;
    const ServerConfig config{.port = 0,
                              .log = [&](LogLevel, const std::string& line) { logged += line + '\n'; },
                              .regionLobby = "unix://:wrong-one@" + store.address()};
    EXPECT_FALSE(Server::start(config));
    EXPECT_THAT(logged, HasSubstr("cannot use the region's lobby at unix://:***@" + store.address()));
    EXPECT_THAT(logged, Not(HasSubstr("wrong-one")));
}

TEST(LobbyStore, OverTlsTheRelayTrustsOnlyACertificateOfItsAuthorityForTheHostThatItNames) {
    const RedisStore store("correct horse", RedisStore::Tls{});
    // Its certificate names no host name.
    const RedisStore stranger({}, RedisStore::Tls{.names = "IP:127.0.0.1"});
    const std::string port = std::to_string(store.tlsPort());
    const auto at = [&](const std::string& login, const std::string& host, const std::string& authority) {
        return "rediss://" + login + "@" + host + ":" + port + (authority.empty() ? "" : "?ca=" + authority);
    };
    const std::string right = ":correct%20horse";
    struct Case {
        std::string address;
        const char* refusal;  // null where the relay is admitted
    };
    const Case cases[] = {
        {at(right, "127.0.0.1", store.authority()), nullptr},
        {at(right, "localhost", store.authority()), nullptr},
        {at(right, "127.0.0.2", store.authority()), "IP address mismatch"},
        {at(right, "127.0.0.1", stranger.authority()), "its certificate does not check"},
        {at(right, "127.0.0.1", ""), "its certificate does not check"},
        {at(right, "127.0.0.1", store.authority() + ".missing"), "cannot be read from"},
        {at(":stale%20battery", "127.0.0.1", store.authority()), "it refused the login: WRONGPASS"},
        {"rediss://localhost:" + std::to_string(stranger.tlsPort()) + "?ca=" + stranger.authority(),
         "hostname mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::string logged;
        const auto lobby = RegionLobby::connect(
            c.address, "127.0.0.1:9", [&](LogLevel, const std::string& line) { logged += line + '\n'; });
        EXPECT_EQ(lobby != nullptr, c.refusal == nullptr);
        EXPECT_THAT(logged, HasSubstr(c.refusal ? c.refusal : ""));
        for (const char* secret : {"horse", "battery"})
            EXPECT_THAT(logged, Not(HasSubstr(secret)));
    }
}

// Two relay processes of one region whose store takes only TLS and a password.
class RegionOverTls : public RelayFixture {
protected:
    RedisStore store{"correct horse", RedisStore::Tls{}};
    const std::string lobby =
        "rediss://:correct%20horse@localhost:" + std::to_string(store.tlsPort()) + "?ca=" + store.authority();
    LoopbackRelay& first = otherServices.emplace_back(clock, ServerConfig{.regionLobby = lobby});
    LoopbackRelay& second = otherServices.emplace_back(clock, ServerConfig{.regionLobby = lobby});
};

TEST_F(RegionOverTls, PlayersOfDifferentProcessesMeet) {
    Player& host = addConnectedPlayerAt(first);
    EXPECT_EQ(await(host, host.opCreateRoom("room", listedRoom())), Error::None);
    Player& guest = addConnectedPlayerAt(second);
    EXPECT_EQ(await(guest, guest.opJoinRandomRoom(search())), Error::None);
    EXPECT_EQ(guest.server(), first.address());
    EXPECT_EQ(guest.room().name, host.room().name);
}
