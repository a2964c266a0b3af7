// Reads the log of a match that no referee followed from its input, replays every turn of it with the game's
// own rules and physics, and answers on one line of JSON what it found. The backend starts it for each such
// result.
//
//     brimstall-replay --strikers ID:POWER:AIM,... < LOG
//
// POWER and AIM are the striker's values in the tables of strikers. It exits 0 whenever it has answered, also
// for a log that does not replay; 2 when it is not started as above.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "carrom/log/MatchReplay.h"

namespace {

// What the pictures of this version of the game make of its table. A log of another table is not replayed.
const StrokeLog::Table kGameTable{.board = {1080, 1080},
                                  .striker = {76, 76},
                                  .disk = {51, 51},
                                  .pocket = {60, 60},
                                  .strikerMarkerSize = 70,
                                  .diskMarkerSize = 50,
                                  .reach = 2160};

// Far more than a whole log of the longest match.
constexpr std::size_t kLongestInput = 1 << 20;

constexpr int kUsageError = 2;

bool parseNumber(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// ID:POWER:AIM, separated by commas.
bool parseStrikers(std::string_view text, std::map<int, StrikerStrength>& strikers) {
    while (!text.empty()) {
        const std::string_view entry = text.substr(0, text.find(','));
        text.remove_prefix(std::min(entry.size() + 1, text.size()));
        const std::size_t first = entry.find(':');
        const std::size_t second = entry.find(':', first + 1);
        int id = 0, power = 0, aim = 0;
        if (second == std::string_view::npos || !parseNumber(entry.substr(0, first), id) ||
            !parseNumber(entry.substr(first + 1, second - first - 1), power) ||
            !parseNumber(entry.substr(second + 1), aim)) {
            return false;
        }
        strikers[id] = StrikerStrength::of(power, aim);
    }
    return !strikers.empty();
}

std::string quoted(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') json += '\\';
        if (static_cast<unsigned char>(c) >= ' ') json += c;
    }
    return json + '"';
}

std::string idsOf(const std::set<int>& ids) {
    std::string json = "[";
    for (const int id : ids) {
        if (json.size() > 1) json += ',';
        json += std::to_string(id);
    }
    return json + ']';
}

int answer(const std::string& json) {
    std::cout << json << '\n';
    return 0;
}

int refuse(std::string_view reason) {
    return answer(R"({"replays":false,"reason":)" + quoted(reason) + "}");
}

}  // namespace

int main(int argc, char** argv) {
    std::map<int, StrikerStrength> strikers;
    if (argc != 3 || std::string_view(argv[1]) != "--strikers" || !parseStrikers(argv[2], strikers)) {
        std::cerr << "usage: brimstall-replay --strikers ID:POWER:AIM,... < LOG\n";
        return kUsageError;
    }
    std::string input;
    char chunk[4096];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
        input.append(chunk, read);
        if (input.size() > kLongestInput) return refuse("the log is longer than any match");
    }

    std::string fault;
    const std::optional<StrokeLog> log = StrokeLog::read(input, fault);
    if (!log) return refuse(fault);
    if (log->table != kGameTable) return refuse("the log is of another table than this version's");
    const ReplayFinding finding = replayMatch(*log, [&](int id) -> std::optional<StrikerStrength> {
        const auto found = strikers.find(id);
        return found == strikers.end() ? std::nullopt : std::optional(found->second);
    });
    if (!finding.replays()) return refuse(finding.fault);
    const bool bot = log->mode == StrokeLog::Mode::Bot;
    return answer(std::string(R"({"replays":true,"mode":)") + (bot ? "\"bot\"" : "\"timed\"") +
                  R"(,"seed":)" + std::to_string(log->seed) + R"(,"level":)" + std::to_string(log->botLevel) +
                  R"(,"backshots":)" + (log->backshotsAllowed ? "true" : "false") + R"(,"bullseyes":)" +
                  std::to_string(finding.bullseyes) + R"(,"powders":)" + std::to_string(finding.powders) +
                  R"(,"winner":)" + std::to_string(finding.winner) + R"(,"strokes":)" +
                  std::to_string(finding.strokes) + R"(,"seconds":)" +
                  std::to_string(finding.shortestSeconds) + R"(,"strikers":[)" + idsOf(finding.strikers[0]) +
                  "," + idsOf(finding.strikers[1]) + "]}");
}
