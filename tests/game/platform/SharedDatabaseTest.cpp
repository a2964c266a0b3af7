// Several backend processes on one PostgreSQL that they were given, as behind a load balancer.

#include <gmock/gmock.h>

#include <cstdio>
#include <future>
#include <memory>
#include <stdexcept>

#include "App/Keys.h"
#include "tests/driver/TestBackend.h"

namespace {

/// Each row of the schema's table with the transaction that last wrote it.
std::string schemaRowsAndWriters(const std::string& databaseUrl) {
    const std::string command =
        "psql '" + databaseUrl + "' -Atc 'SELECT \"className\", xmin FROM \"_SCHEMA\" ORDER BY 1' 2>&1";
    const std::unique_ptr<FILE, decltype(&pclose)> output(popen(command.c_str(), "r"), pclose);
    if (!output) throw std::runtime_error("Failed: " + command);
    std::string rows;
    for (char line[256]; std::fgets(line, sizeof line, output.get());)
        rows += line;
    return rows;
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
    // The player reads the record through one, then wins coins that another stores.
    ASSERT_EQ(second.asPlayer("GET", me, {}, session).json()[keys::kCoins].number(), 200);
    ASSERT_EQ(first.asPlayer("PUT", me, R"({"num_of_coins": 4321})", session).code, 200);
    EXPECT_EQ(second.asPlayer("GET", me, {}, session).json()[keys::kCoins].number(), 4321);
    EXPECT_EQ(second.asPlayer("GET", "/users/me", {}, session).json()[keys::kCoins].number(), 4321);

    // A log-out through one ends the session for both.
    ASSERT_EQ(second.asPlayer("POST", "/logout", "{}", session).code, 200);
    EXPECT_NE(first.asPlayer("GET", me, {}, session).code, 200);
}
