#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "relay/server/RegionLobby.h"
#include "relay/server/Server.h"
#include "relay/server/StoreAddress.h"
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
        const char* described;
    };
    const Case cases[] = {
        {"127.0.0.1:6379", "127.0.0.1", 6379, "", "", nullptr, "127.0.0.1:6379"},
        {"/run/brimstall/lobby.sock", "", 0, "/run/brimstall/lobby.sock", "", nullptr,
         "/run/brimstall/lobby.sock"},
        {"redis://lobby.example.org:6380", "lobby.example.org", 6380, "", "", nullptr,
         "lobby.example.org:6380"},
        {"redis://:s%40cr%3At@10.1.2.3:6379", "10.1.2.3", 6379, "", "", "s@cr:t",
         "redis://:***@10.1.2.3:6379"},
        {"redis://relay:pw@[::1]:6379", "::1", 6379, "", "relay", "pw", "redis://relay:***@[::1]:6379"},
        {"unix://relay:pw@/run/a@b/lobby.sock", "", 0, "/run/a@b/lobby.sock", "relay", "pw",
         "unix://relay:***@/run/a@b/lobby.sock"},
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
        EXPECT_EQ(address->describe(), c.described);
    }
    for (const char* broken : {"", "lobby", "host:0", "host:70000", "rediss://:pw@host:6379", "http://host:1",
                               "redis://:p%4@host:1", "unix://relative.sock", "[]:1"}) {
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
    EXPECT_THAT(logged, HasSubstr("cannot reach the region's lobby at unix://:***@" + store.address()));
    EXPECT_THAT(logged, Not(HasSubstr("wrong-one")));
}
