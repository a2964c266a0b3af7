/*
 * Turns the command line and the settings file into a Launch, starts the server and, when asked,
 * the status page, then serves both in turn from one loop until signals end it. readOptions sorts
 * the arguments first, so that the settings file can be found; makeLaunch then merges both sources
 * and checks the values. Options that cannot serve come back as an empty optional, on which main
 * prints the usage. The signal handler only counts in stopSignals, and the loop reads that count
 * to drain or to stop.
 */
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "relay/server/Metrics.h"
#include "relay/server/Server.h"
#include "relay/server/SettingsFile.h"
#include "relay/server/StatusPage.h"

namespace {

using namespace relay;

constexpr const char* kUsage =
    "usage: brimstall-relay [--bind ADDRESS] [--port N] [--app-id ID] [--region NAME[=HOST:PORT]]...\n"
    "                       [--lobby STORE [--public HOST:PORT]] [--metrics HOST:PORT] [--drain-seconds N]\n"
    "                       [--referee HOST:PORT[,HOST:PORT...]] [--config FILE]\n"
    "  --bind ADDRESS   listen here (default 127.0.0.1; 0.0.0.0 serves other machines)\n"
    "  --port N         UDP port (default 5055; 0 takes a free one)\n"
    "  --app-id ID      admit only this application (default: any)\n"
    "  --region NAME    offer this process as a region (default \"local\")\n"
    "  --region NAME=HOST:PORT\n"
    "                   offer another process; clients see the regions in the order given\n"
    "  --lobby STORE    share the lobby with the other processes of this region, in the Redis server\n"
    "                   at STORE (HOST:PORT, or the path of its socket)\n"
    "  --public HOST:PORT\n"
    "                   where players reach this process (default: the address bound and the port)\n"
    "  --metrics HOST:PORT\n"
    "                   answer /metrics (in Prometheus's text format) and /health over HTTP there\n"
    "  --drain-seconds N\n"
    "                   on SIGTERM or SIGINT, seat nobody new and let the matches under way end, for at\n"
    "                   most N seconds (default 600; 0 stops at once); a second signal stops at once\n"
    "  --referee HOST:PORT[,HOST:PORT...]\n"
    "                   tell the referee there of every room, and raise its words in them; when it\n"
    "                   cannot be reached, serve on and try the next\n"
    "  --config FILE    the settings, as lines NAME=value (default ~/.config/brimstall/config): an option\n"
    "                   not given is taken from BRIMSTALL_RELAY_BIND, _PORT, _APP_ID, _LOBBY, _PUBLIC,\n"
    "                   _METRICS, _DRAIN_SECONDS or _REFEREE, in the environment or else in the file\n";

// Tells a bad command line or bad settings apart from EXIT_FAILURE, which stands for a server or a
// status page that did not start.
constexpr int kUsageError = 2;
// Resends and time-outs are late by at most this much.
constexpr Milliseconds kIdleWait{20};

// A whole match fits, with the breaks that the game waits out before it claims one.
constexpr std::chrono::seconds kDefaultDrainLimit{600};
constexpr unsigned long kMaxDrainSeconds = 24 * 60 * 60;
// After the last match, for the answers to its players' last requests to arrive.
constexpr std::chrono::seconds kLastWordsTime{1};

// The first signal drains the relay, the second stops it.
volatile std::sig_atomic_t stopSignals = 0;

// Each option that takes its value from a setting when it is not given.
constexpr std::pair<const char*, const char*> kSettingOfOption[] = {
    {"--bind", "BRIMSTALL_RELAY_BIND"},
    {"--port", "BRIMSTALL_RELAY_PORT"},
    {"--app-id", "BRIMSTALL_RELAY_APP_ID"},
    {"--lobby", "BRIMSTALL_RELAY_LOBBY"},
    {"--public", "BRIMSTALL_RELAY_PUBLIC"},
    {"--metrics", "BRIMSTALL_RELAY_METRICS"},
    {"--drain-seconds", "BRIMSTALL_RELAY_DRAIN_SECONDS"},
    {"--referee", "BRIMSTALL_RELAY_REFEREE"}};

// "eu=relay2:5055" gives the name "eu" and the server "relay2:5055". A plain "eu" has no equals
// sign, so substr takes the whole text as the name and the server stays empty, which stands for
// this process.
Region parseRegion(const std::string& text) {
    const std::size_t equals = text.find('=');
    return {text.substr(0, equals), equals == std::string::npos ? "" : text.substr(equals + 1)};
}

// The options given, each at most once but --region, which may be given many times.
struct Options {
    std::map<std::string, std::string> values;
    std::vector<Region> regions;
};

// Takes the arguments as pairs of option and value, so an odd count is refused at once. Values are
// left for makeLaunch to check, apart from a region's name, which must not be empty.
std::optional<Options> readOptions(std::span<char*> arguments) {
    if (arguments.size() % 2 != 0) return std::nullopt;
    Options options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string option = arguments[i];
        const std::string value = arguments[i + 1];
        const bool known =
            option == "--config" ||
            std::ranges::any_of(kSettingOfOption, [&](const auto& pair) { return option == pair.first; });
        if (option == "--region") {
            const Region region = parseRegion(value);
            if (region.name.empty()) return std::nullopt;
            options.regions.push_back(region);
        } else if (!known || !options.values.emplace(option, value).second) {
            // emplace does not replace: its second is false when the option is there already, so
            // "--port 1 --port 2" is refused rather than one of the two winning.
            return std::nullopt;
        }
    }
    return options;
}

struct Launch {
    ServerConfig config;
    // Empty for none.
    std::string metricsAddress;
    std::chrono::seconds drainLimit = kDefaultDrainLimit;
};

// Takes digits only, without a sign or a blank. The length is checked before std::stoul, which
// throws on a number too large for it. "86400" passes as exactly a day, "86401" does not.
std::optional<std::chrono::seconds> parseSeconds(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long seconds = std::stoul(text);
    if (seconds > kMaxDrainSeconds) return std::nullopt;
    return std::chrono::seconds(seconds);
}

// Prints why the options cannot serve, when they cannot.
std::optional<Launch> makeLaunch(const Options& options, const SettingsFile& settings) {
    // The command line wins over the settings. An option given with an empty value still counts as
    // given: the setting is not asked, and the loop below leaves the default.
    const auto value = [&](const char* option, const char* setting) {
        const auto given = options.values.find(option);
        return given != options.values.end() ? given->second : settings.setting(setting);
    };
    Launch launch;
    ServerConfig& config = launch.config;
    // Walks the table rather than the options given, so that a value from the settings goes
    // through the same checks as one from the command line.
    for (const auto& [option, setting] : kSettingOfOption) {
        const std::string text = value(option, setting);
        if (text.empty()) continue;
        if (option == std::string_view("--bind")) {
            config.bindAddress = text;
        } else if (option == std::string_view("--port")) {
            const auto port = parsePort(text);
            if (!port) return std::nullopt;
            config.port = *port;
        } else if (option == std::string_view("--app-id")) {
            config.appId = text;
        } else if (option == std::string_view("--lobby")) {
            config.regionLobby = text;
        } else if (option == std::string_view("--metrics")) {
            launch.metricsAddress = text;
        } else if (option == std::string_view("--referee")) {
            config.referees = SettingsFile::splitList(text);
            // Splits at the last colon: "host:7000" passes, while ":7000" has its colon at 0, so
            // no host, and is refused.
            const auto isAddress = [](const std::string& item) {
                const std::size_t colon = item.rfind(':');
                return colon != std::string::npos && colon > 0 && parsePort(item.substr(colon + 1));
            };
            if (config.referees.empty() || !std::ranges::all_of(config.referees, isAddress))
                return std::nullopt;
        } else if (option == std::string_view("--drain-seconds")) {
            const auto seconds = parseSeconds(text);
            if (!seconds) return std::nullopt;
            launch.drainLimit = *seconds;
        } else {
            // What is left is --public. A row added to the table without a branch of its own would
            // end here and overwrite the public address.
            config.publicAddress = text;
        }
    }
    if (!options.regions.empty()) config.regions = options.regions;
    if (!config.regionLobby.empty() && config.publicAddress.empty() && config.bindAddress == "0.0.0.0") {
        std::fputs(
            "brimstall-relay: a process of a region that listens on 0.0.0.0 needs --public HOST:PORT, the "
            "address where players reach it, for the others of its region to send players to\n",
            stderr);
        return std::nullopt;
    }
    // A trial encoding, wanted only for its success: over 255 regions, a name of over 255 bytes or
    // with a control character, or a message beyond kMaxMessageSize cannot go on the wire, and is
    // refused before the server starts.
    if (!encode(Welcome{config.regions})) return std::nullopt;
    return launch;
}

// The options are read before the settings, as --config may name the file. A file named there is
// read as required, the default one is not.
std::optional<Launch> parseArguments(std::span<char*> arguments) {
    const std::optional<Options> options = readOptions(arguments);
    if (!options) return std::nullopt;
    const auto named = options->values.find("--config");
    const bool required = named != options->values.end();
    const std::string path = required ? named->second : SettingsFile::defaultPath();
    const std::optional<SettingsFile> settings = SettingsFile::read(path, required);
    if (!settings) {
        writeLogLine(LogLevel::Error, "cannot read the settings in " + path);
        return std::nullopt;
    }
    for (const std::string& warning : settings->warnings) {
        writeLogLine(LogLevel::Warning, warning);
    }
    return makeLaunch(*options, *settings);
}

}  // namespace

StatusPage::Answer statusOf(const Server& server, std::string_view path) {
    const Server::Figures figures = server.figures();
    if (path == "/metrics")
        return {.status = 200, .contentType = "text/plain; version=0.0.4", .body = metricsText(figures)};
    if (path != "/health") return {};
    // The first reason that holds is the one told: a draining relay answers "draining" even when
    // its lobby is lost too.
    if (figures.draining) return {.status = 503, .body = "draining\n"};
    if (!figures.lobbyReachable) return {.status = 503, .body = "the region's lobby cannot be reached\n"};
    if (!figures.refereeReachable) return {.status = 503, .body = "no referee can be reached\n"};
    return {.status = 200, .body = "ok\n"};
}

int main(int argc, char** argv) {
    std::optional<Launch> launch = parseArguments(std::span(argv, argc).subspan(1));
    if (!launch) {
        std::fputs(kUsage, stderr);
        return kUsageError;
    }
    ServerConfig& config = launch->config;
    config.log = [](LogLevel level, const std::string& line) { writeLogLine(level, line); };
    // Set before the server starts, so that a signal during the start is counted and met by the
    // loop instead of ending the process. The handler does no more than count, since logging is
    // not allowed inside a signal handler.
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, [](int) { stopSignals = stopSignals + 1; });
    }

    const std::string address = config.bindAddress;
    const std::unique_ptr<Server> server = Server::start(config);
    if (!server) return EXIT_FAILURE;
    // Declared after the server and so destroyed before it, because the page's callback refers to
    // the server.
    std::unique_ptr<StatusPage> status;
    if (!launch->metricsAddress.empty()) {
        status = StatusPage::listen(launch->metricsAddress,
                                    [&server](std::string_view path) { return statusOf(*server, path); });
        if (!status) {
            writeLogLine(LogLevel::Error, "cannot serve the metrics on " + launch->metricsAddress);
            return EXIT_FAILURE;
        }
    }
    // On the standard output, so that whoever started it learns the port from its first line.
    writeLogLine(LogLevel::Info, "listening on " + address + ":" + std::to_string(server->port()), stdout);
    if (status)
        writeLogLine(LogLevel::Info,
                     "serving /metrics and /health on port " + std::to_string(status->port()));

    std::chrono::steady_clock::time_point drainEnd;
    // The clock's zero point stands for "not drained yet".
    std::chrono::steady_clock::time_point drainedAt;
    while (stopSignals < 2) {
        server->service(kIdleWait);
        if (status) status->serve();
        // The count stays at 1 through the whole drain, so isDraining is what keeps later turns
        // from starting it again and moving its end.
        if (stopSignals == 1 && !server->isDraining()) {
            server->drain();
            // With a limit of 0 the end is now, and the last check of this same turn stops the
            // relay.
            drainEnd = std::chrono::steady_clock::now() + launch->drainLimit;
            writeLogLine(LogLevel::Info, "draining: " + std::to_string(server->figures().rooms) +
                                             " rooms left, seating nobody new, stopping within " +
                                             std::to_string(launch->drainLimit.count()) + " s");
        }
        // Noted once, on the first turn that finds the relay drained; noted on each turn, the wait
        // below would never end.
        if (server->isDrained() && drainedAt == std::chrono::steady_clock::time_point()) {
            writeLogLine(LogLevel::Info, "drained: no match is under way");
            drainedAt = std::chrono::steady_clock::now();
        }
        // Drained at 12.0 s, the relay serves on and leaves at the first turn from 13.0 s, unless
        // the drain's limit comes sooner.
        if (server->isDrained() && std::chrono::steady_clock::now() >= drainedAt + kLastWordsTime) {
            return EXIT_SUCCESS;
        }
        if (server->isDraining() && std::chrono::steady_clock::now() >= drainEnd) {
            writeLogLine(LogLevel::Warning, "the drain's limit is reached: stopping with " +
                                                std::to_string(server->figures().rooms) + " rooms");
            return EXIT_SUCCESS;
        }
    }
    // Reached only with two signals counted. When both come within one turn, the drain never
    // begins.
    writeLogLine(LogLevel::Info, "stopping at once, on a second signal");
    return EXIT_SUCCESS;
}
