// Reads the log of a match that no referee followed from its input, replays every turn of it with the game's
// own rules and physics, and answers on one line of JSON what it found. The backend starts it for each such
// result.
//
//     brimstall-replay --strikers ID:POWER:AIM:TIME,... --levels PERFECT:STRIKER,... < LOG
//
// POWER, AIM and TIME are the striker's values in the tables of strikers; the levels of the computer follow
// in order from level 1, each with its count of perfect turns and its striker. It exits 0 whenever it has
// answered, also for a log that does not replay; 2 when it is not started as above.

#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// Entries separated by commas, each of exactly `count` whole numbers separated by colons.
template <std::size_t count>
bool parseEntries(std::string_view text, std::vector<std::array<int, count>>& entries) {
    while (!text.empty()) {
        std::string_view entry = text.substr(0, text.find(','));
        text.remove_prefix(std::min(entry.size() + 1, text.size()));
        std::array<int, count>& numbers = entries.emplace_back();
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t end = i + 1 == count ? entry.size() : entry.find(':');
            if (end == std::string_view::npos || !parseNumber(entry.substr(0, end), numbers[i])) return false;
            entry.remove_prefix(std::min(end + 1, entry.size()));
        }
    }
    return !entries.empty();
}

// ID:POWER:AIM:TIME.
bool parseStrikers(std::string_view text, std::map<int, StrikerStrength>& strikers) {
    std::vector<std::array<int, 4>> entries;
    if (!parseEntries(text, entries)) return false;
    for (const auto& [id, power, aim, time] : entries) {
        strikers[id] = StrikerStrength::of(power, aim, time);
    }
    return true;
}

// PERFECT:STRIKER, from level 1.
bool parseLevels(std::string_view text, std::vector<BotLevel>& levels) {
    std::vector<std::array<int, 2>> entries;
    if (!parseEntries(text, entries)) return false;
    for (const auto& [perfectShots, striker] : entries) {
        levels.push_back({.perfectShots = perfectShots, .strikerUsing = striker});
    }
    return true;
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
    std::vector<BotLevel> levels;
    if (argc != 5 || std::string_view(argv[1]) != "--strikers" || !parseStrikers(argv[2], strikers) ||
        std::string_view(argv[3]) != "--levels" || !parseLevels(argv[4], levels)) {
        std::cerr << "usage: brimstall-replay --strikers ID:POWER:AIM:TIME,... --levels PERFECT:STRIKER,... "
                     "< LOG\n";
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
    const ReplayFinding finding = replayMatch(
        *log,
        [&](int id) -> std::optional<StrikerStrength> {
            const auto found = strikers.find(id);
            return found == strikers.end() ? std::nullopt : std::optional(found->second);
        },
        [&](int level) -> std::optional<BotLevel> {
            if (level < 1 || level > std::ssize(levels)) return std::nullopt;
            return levels[level - 1];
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
