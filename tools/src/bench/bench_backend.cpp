// The backend with 100,000 players stored: a player's rank on both leaderboards, and an update of the
// player's own record, for which the backend looks up all of the player's sessions. Each is measured without
// the backend's own indexes and leaderboard counts too.

#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "tests/driver/TestBackend.h"
#include "tools/src/bench/Bench.h"

using namespace bench;
using engine::format;

namespace {

constexpr int kPlayers = 100000;
constexpr int kRequests = 1000;
// Both budgets are held against the 99th percentile with the indexes on; the times without them
// only go into the text beside.
constexpr double kRankBudgetMs = 5;
constexpr double kUpdateBudgetMs = 20;

// One line of the script's output: the credentials for the player's own update and the two scores
// whose ranks are asked.
struct Player {
    std::string objectId, sessionToken;
    int totalWinning = 0, winStreak = 0;
};

std::string runScript(const std::string& database, const std::string& arguments) {
    // SOURCE_DIR has to be a string literal, since it is joined to its neighbours at compile time.
    // The path and the database stand in single quotes for the shell, while the arguments stay
    // bare so that it splits them into words.
    const std::string command =
        "node '" SOURCE_DIR "/tools/src/bench/backend-players.mjs' '" + database + "' " + arguments;
    // If popen fails, the pointer is null, pclose is not called and the text stays empty, which
    // main notices as too few players.
    const std::unique_ptr<FILE, decltype(&pclose)> output(popen(command.c_str(), "r"), pclose);
    std::string text;
    for (char buffer[4096]; output && std::fgets(buffer, sizeof buffer, output.get());) {
        text += buffer;
    }
    return text;
}

std::vector<Player> storePlayers(const std::string& database) {
    std::vector<Player> players;
    std::istringstream lines(runScript(database, "store " + std::to_string(kPlayers)));
    // Reading stops at the first line that does not give all four fields, so a cut-off last line
    // adds no player.
    for (Player player;
         lines >> player.objectId >> player.sessionToken >> player.totalWinning >> player.winStreak;) {
        players.push_back(player);
    }
    return players;
}

std::string escaped(const std::string& text) {
    std::string url;
    // The unsigned type matters: isalnum is undefined for negative values, and a byte above 127
    // would not print as two hex digits. For example, {"a becomes %7B%22a.
    for (const unsigned char c : text) {
        url += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : format("%%%02X", c);
    }
    return url;
}

/// The answer times of one request to each player, in milliseconds, after a few to warm up.
template <class Request>
std::vector<double> timesOf(const std::vector<Player>& players, Request request) {
    // Needs at least 20 players, as the index is not checked; main makes sure of that before
    // measuring. These players are asked again in the timed loop.
    for (int warm = 0; warm < 20; ++warm) {
        request(players[warm]);
    }
    std::vector<double> times;
    times.reserve(players.size());
    for (const Player& player : players) {
        times.push_back(millisecondsOf([&] { request(player); }));
    }
    return times;
}

struct Figures {
    std::vector<double> totalRank, streakRank, update;
};

Figures measure(const TestBackend& backend, const std::vector<Player>& players, Report& report) {
    // As the game asks it.
    const auto rank = [&](const char* field, int value) {
        // Asks for a count and no rows: with a value of 120, the number of users whose field is
        // 120 or more.
        return backend.asPlayer("GET", "/users?limit=0&count=1&where=" +
                                           escaped("{\"" + std::string(field) +
                                                   "\": {\"$gte\": " + std::to_string(value) + "}}"));
    };
    bool answered = true;
    Figures figures;
    figures.totalRank = timesOf(players, [&](const Player& player) {
        // The right side of &= is evaluated even after a failure, so each request is still sent
        // and timed; && would skip it and record times near zero.
        answered &= rank("num_of_total_winning", player.totalWinning).code == 200;
    });
    figures.streakRank = timesOf(players, [&](const Player& player) {
        answered &= rank("num_of_winstreak", player.winStreak).code == 200;
    });
    // A field that the game writes itself, as it does the push key at every login.
    int key = 0;
    figures.update = timesOf(players, [&](const Player& player) {
        // The key also rises during the warm-up, so the first timed update writes "21".
        const std::string body = "{\"onesignal_key\": \"" + std::to_string(++key) + "\"}";
        answered &=
            backend.asPlayer("PUT", "/users/" + player.objectId, body, player.sessionToken).code == 200;
    });
    // Checked once for all three series, so one bad answer among thousands fails the whole pass.
    report.require(answered, "have every request answered");
    return figures;
}

std::string beside(const std::vector<double>& with, const std::vector<double>& without) {
    return format(
        "median %.2f ms of %zu requests; without the indexes and counts p99 %.2f ms, median %.2f ms; %s",
        percentile(with, 50), with.size(), percentile(without, 99), percentile(without, 50),
        machineLoad().c_str());
}

}  // namespace

int main() {
    Report report("backend");
    try {
        const std::string database = TestBackend::startDatabase();
        const TestBackend backend(database);
        const std::vector<Player> players = storePlayers(database);
        // The script is told to store kPlayers but must print exactly kRequests of them, and those
        // are the ones asked.
        if (!report.require(players.size() == kRequests, format("store %i players", kPlayers))) {
            return report.exitStatus();
        }
        runScript(database, "indexes off");
        const Figures without = measure(backend, players, report);
        // The same players are asked in the same order as before, so the two passes differ in the
        // indexes and counts, not in the requests.
        runScript(database, "indexes on");
        const Figures with = measure(backend, players, report);
        const std::string stored = format(" with %i players", kPlayers);
        report.figure("all-time rank, 99th percentile" + stored, percentile(with.totalRank, 99),
                      kRankBudgetMs, "ms", beside(with.totalRank, without.totalRank));
        report.figure("win-streak rank, 99th percentile" + stored, percentile(with.streakRank, 99),
                      kRankBudgetMs, "ms", beside(with.streakRank, without.streakRank));
        report.figure("update of a record, 99th percentile" + stored, percentile(with.update, 99),
                      kUpdateBudgetMs, "ms", beside(with.update, without.update));
    } catch (const std::exception& error) {
        report.require(false, format("measure: %s", error.what()));
    }
    return report.exitStatus();
}
