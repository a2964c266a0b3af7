// The backend with many players stored: how long its ledger takes to answer the requests that change a
// record.

#include <string>
#include <vector>

#include "App/Keys.h"
#include "engine/core/Strings.h"
#include "tests/driver/TestBackend.h"
#include "tools/src/bench/Bench.h"

using engine::format;

namespace {

constexpr int kPlayers = 10'000;
constexpr int kPlayersPerBatch = 50;
constexpr int kRequests = 1000;
/// A player waits for it only where the wheel is to turn; elsewhere the journal hides it.
constexpr double kAnswerBudgetMs = 50;

/// Other players' records, as many as a busy backend holds, made with the master key in batches.
void storePlayers(const TestBackend& backend) {
    for (int first = 0; first < kPlayers; first += kPlayersPerBatch) {
        std::string requests;
        for (int n = first; n < first + kPlayersPerBatch; ++n) {
            requests += format(R"(%s{"method": "POST", "path": "/parse/users", "body": {"username": "p%i",)"
                               R"( "password": "x", "num_of_coins": %i, "num_of_total_winning": %i}})",
                               n == first ? "" : ",", n, n % 5000, n);
        }
        backend.asMaster("POST", "/batch", R"({"requests": [)" + requests + "]}");
    }
}

std::string call(const std::string& key, const std::string& request) {
    return format(R"({"requests": [{"key": "%s", %s}]})", key.c_str(), request.c_str());
}

/// The times of `kRequests` answers, each measured alone; `before` goes first, unmeasured.
template <class Before, class Measured>
std::vector<double> answerTimes(Before before, Measured measured) {
    std::vector<double> times;
    for (int n = 0; n < kRequests; ++n) {
        before(n);
        times.push_back(bench::millisecondsOf([&] { measured(n); }));
    }
    return times;
}

void addFigure(bench::Report& report, const char* what, const std::vector<double>& times,
               const std::string& beside) {
    report.figure(format("%s, 99th percentile", what), bench::percentile(times, 99), kAnswerBudgetMs, "ms",
                  format("median %.2f ms; %s", bench::percentile(times, 50), beside.c_str()));
}

/// A match's result and a spin of the wheel, each a row of the ledger and its record in one transaction,
/// against a plain update of a record's text, as every counter was written before the ledger.
void benchLedger(bench::Report& report) {
    const TestBackend backend;
    storePlayers(backend);
    const TestBackend::Account player =
        backend.createUser({{keys::kCoins, 10'000'000}, {keys::kSpins, kRequests}});
    const auto ask = [&](const std::string& body) {
        const TestBackend::Reply reply =
            backend.asPlayer("POST", "/functions/record", body, player.sessionToken);
        report.require(reply.code == 200, "have a request answered");
    };
    const std::vector<double> results = answerTimes(
        [&](int n) {
            ask(call(format("e-%i", n), R"("kind": "match_entered", "room": 2, "mode": "online")"));
        },
        [&](int n) {
            ask(call(format("r-%i", n), format(R"("kind": "match_result", "entered": "e-%i", "won": 1)", n)));
        });
    const std::vector<double> spins =
        answerTimes([](int) {}, [&](int n) { ask(call(format("s-%i", n), R"("kind": "wheel_spin")")); });
    const std::vector<double> updates =
        answerTimes([](int) {},
                    [&](int n) {
                        const std::string body = format(R"({"NickName": "Tester%i"})", n);
                        backend.asPlayer("PUT", "/users/" + player.objectId, body, player.sessionToken);
                    });
    const std::string baseline =
        format("a plain update of the record %.2f ms (median), %.2f ms (99th); %i players stored, %s",
               bench::percentile(updates, 50), bench::percentile(updates, 99), kPlayers + 1,
               bench::machineLoad().c_str());
    addFigure(report, "a match's result", results, baseline);
    addFigure(report, "a spin of the wheel", spins, baseline);
}

}  // namespace

int main() {
    bench::Report report("ledger");
    benchLedger(report);
    return report.exitStatus();
}
