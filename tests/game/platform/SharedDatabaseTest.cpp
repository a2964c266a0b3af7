// Several backend processes on one PostgreSQL that they were given, as behind a load balancer.

#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "App/Keys.h"
#include "tests/driver/TestBackend.h"

namespace {

/// What psql prints for one statement, a row a line.
std::string query(const std::string& databaseUrl, const std::string& statement) {
    const std::string command = "psql '" + databaseUrl + "' -Atc '" + statement + "' 2>&1";
    const std::unique_ptr<FILE, decltype(&pclose)> output(popen(command.c_str(), "r"), pclose);
    if (!output) throw std::runtime_error("Failed: " + command);
    std::string rows;
    for (char line[256]; std::fgets(line, sizeof line, output.get());)
        rows += line;
    return rows;
}

/// Each row of the schema's table with the transaction that last wrote it.
std::string schemaRowsAndWriters(const std::string& databaseUrl) {
    return query(databaseUrl, R"(SELECT "className", xmin FROM "_SCHEMA" ORDER BY 1)");
}

std::string login(const TestBackend& backend, const TestBackend::Account& account) {
    const std::string body =
        R"({"username": ")" + account.username + R"(", "password": ")" + account.password + R"("})";
    return backend.asPlayer("POST", "/login", body).json()["sessionToken"].text();
}

}  // namespace

TEST(SharedDatabaseTest, BackendsStartedTogetherServeTheSamePlayersAndApplyTheSchemaOnce) {
    const std::string database = TestBackend::startDatabase();
    // As after a deployment, two start on an empty database at the same moment.
    auto starting = std::async(std::launch::async, [&] { return std::make_unique<TestBackend>(database); });
    const TestBackend first(database);
    const std::unique_ptr<TestBackend> other = starting.get();
    const TestBackend& second = *other;
    const std::string schema = schemaRowsAndWriters(database);
    ASSERT_THAT(schema, testing::AllOf(testing::HasSubstr("_User|"), testing::HasSubstr("Friends|")));
    {
        const TestBackend third(database);
        EXPECT_EQ(schemaRowsAndWriters(database), schema) << "a later backend wrote the schema again";
    }

    const TestBackend::Account player = first.createUser();
    const std::string session = login(second, player);
    const std::string me = "/users/" + player.objectId;
    // The player reads the record through one, and the other reads what it stored.
    ASSERT_EQ(second.asPlayer("GET", me, {}, session).json()[keys::kCoins].number(), 200);
    const std::string reward = R"({"requests": [{"key": "a-1", "kind": "free_coins", "place": "menu"}]})";
    ASSERT_EQ(second.asPlayer("POST", "/functions/record", reward, session).code, 200);
    EXPECT_EQ(second.asPlayer("GET", "/users/me", {}, session).json()[keys::kCoins].number(), 225);
    EXPECT_EQ(first.user(player.objectId)[keys::kCoins].number(), 225);
    // Sent again, it is known whichever backend stored it.
    ASSERT_EQ(second.asPlayer("POST", "/functions/record", reward, session).code, 200);
    EXPECT_EQ(first.user(player.objectId)[keys::kCoins].number(), 225);

    // A log-out through one ends the session for both.
    ASSERT_EQ(second.asPlayer("POST", "/logout", "{}", session).code, 200);
    EXPECT_NE(first.asPlayer("GET", me, {}, session).code, 200);
}

TEST(SharedDatabaseTest, ASessionFromBeforeSessionsExpiredGetsAnExpiryWhenABackendStarts) {
    const std::string database = TestBackend::startDatabase();
    const std::string unlimited = R"(SELECT count(*) FROM "_Session" WHERE "expiresAt" IS NULL)";
    {
        const TestBackend before(database);
        before.createUser();
        query(database, R"(UPDATE "_Session" SET "expiresAt" = NULL)");
        ASSERT_EQ(query(database, unlimited), "1\n");
    }
    const TestBackend after(database);
    // The backend limits them once it answers requests, beside the first ones.
    for (int tries = 0; tries < 100 && query(database, unlimited) != "0\n"; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(query(database, unlimited), "0\n") << "a token stolen before the upgrade would last for ever";
}
