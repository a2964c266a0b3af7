/*
 * Runs the referee as a command-line service: it gathers a configuration from the options and the
 * settings, starts the service with it, and serves until an interrupt or termination signal sets a
 * flag. Options win over settings, and settings over the built-in defaults. A configuration that
 * cannot be built ends the program with the usage text and status 2, a service that does not start
 * with the general failure status.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "referee/Referee.h"
#include "relay/server/SettingsFile.h"

namespace {

constexpr const char* kUsage =
    "usage: brimstall-referee [--listen HOST:PORT] [--config FILE]\n"
    "  --listen HOST:PORT  take the relays' connections here (default 127.0.0.1:5060; port 0 takes a free "
    "one)\n"
    "  --config FILE       the settings, as lines NAME=value (default ~/.config/brimstall/config):\n"
    "                      BRIMSTALL_REFEREE_KEY, the hex of the 32-byte seed of the key that signs the\n"
    "                      verdicts (required); BRIMSTALL_REFEREE_RELAYS, the IPv4 addresses of the relays\n"
    "                      that it follows, comma-separated (default 127.0.0.1); BRIMSTALL_REFEREE_LISTEN,\n"
    "                      for --listen; each in the environment or else in the file\n";

constexpr int kUsageError = 2;
constexpr std::uint16_t kDefaultPort = 5060;
constexpr relay::Milliseconds kIdleWait{20};

// The one thing that the signal handler touches. A volatile sig_atomic_t is a type that a handler
// may portably write.
volatile std::sig_atomic_t stopping = 0;

// Says why, when the settings cannot serve.
std::optional<referee::Config> configure(std::span<char*> arguments) {
    std::map<std::string, std::string> given;
    // Options come as name and value pairs, so an odd number means that a value or a name is
    // missing.
    if (arguments.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string option = arguments[i];
        const bool known =
            option == "--listen" || option == "--bind" || option == "--port" || option == "--config";
        // emplace reports false for a name already present, so a repeated option is refused and
        // does not override the first.
        if (!known || !given.emplace(option, arguments[i + 1]).second) return std::nullopt;
    }
    const auto option = [&](const char* name) -> std::optional<std::string> {
        const auto found = given.find(name);
        return found == given.end() ? std::nullopt : std::optional(found->second);
    };
    const std::optional<std::string> configPath = option("--config");
    const std::string path = configPath.value_or(relay::SettingsFile::defaultPath());
    const std::optional<relay::SettingsFile> settings =
        relay::SettingsFile::read(path, configPath.has_value());
    if (!settings) {
        relay::writeLogLine(relay::LogLevel::Error, "cannot read the settings in " + path);
        return std::nullopt;
    }
    for (const std::string& warning : settings->warnings) {
        relay::writeLogLine(relay::LogLevel::Warning, warning);
    }

    const std::optional<verdict::SigningKey> key =
        verdict::SigningKey::fromHex(settings->setting("BRIMSTALL_REFEREE_KEY"));
    if (!key) {
        relay::writeLogLine(
            relay::LogLevel::Error,
            "BRIMSTALL_REFEREE_KEY must hold the 64 hex digits of the seed of the key that signs the "
            "verdicts");
        return std::nullopt;
    }
    referee::Config config{.port = kDefaultPort, .key = *key};
    // The setting counts only without --listen. If both are empty, the port stays 5060 and the
    // bind address stays as Config has it.
    const std::string address = option("--listen").value_or(settings->setting("BRIMSTALL_REFEREE_LISTEN"));
    if (!address.empty()) {
        const std::size_t colon = address.rfind(':');
        const auto port =
            colon == std::string::npos ? std::nullopt : relay::parsePort(address.substr(colon + 1));
        if (!port) return std::nullopt;
        config.bindAddress = address.substr(0, colon);
        config.port = *port;
    }
    if (const auto bind = option("--bind")) config.bindAddress = *bind;
    if (const auto port = option("--port")) {
        const auto parsed = relay::parsePort(*port);
        if (!parsed) return std::nullopt;
        config.port = *parsed;
    }
    std::string relays = settings->setting("BRIMSTALL_REFEREE_RELAYS");
    if (relays.empty()) relays = "127.0.0.1";
    for (const std::string& host : relay::SettingsFile::splitList(relays)) {
        // Only the host of the result is kept, so the port passed is a plain 0. One entry that
        // does not resolve fails the whole configuration, and the relays before it are not used
        // alone.
        const std::optional<relay::Address> resolved = relay::resolve(host, 0);
        if (!resolved) {
            relay::writeLogLine(relay::LogLevel::Error, "cannot read the relay's address " + host);
            return std::nullopt;
        }
        config.relays.push_back(resolved->host);
    }
    return config;
}

}  // namespace

int main(int argc, char** argv) {
    // Drops the program's name, so that the pairs start at the first option.
    std::optional<referee::Config> config = configure(std::span(argv, argc).subspan(1));
    if (!config) {
        std::fputs(kUsage, stderr);
        return kUsageError;
    }
    config->log = [](relay::LogLevel level, const std::string& line) { relay::writeLogLine(level, line); };
    for (const int signal : {SIGINT, SIGTERM}) {
        // The handler only sets the flag. The loop below looks at it between two calls of
        // service(), so the shutdown itself runs outside the handler.
        std::signal(signal, [](int) { stopping = 1; });
    }
    // Copied before the configuration is moved into the service, since the log line below still
    // needs it. The port is asked of the service instead, because a configured 0 stands for
    // whichever free port it got.
    const std::string address = config->bindAddress;
    const std::unique_ptr<referee::Referee> service = referee::Referee::start(std::move(*config));
    if (!service) return EXIT_FAILURE;
    // On the standard output, so that whoever started it learns the port from its first line.
    relay::writeLogLine(relay::LogLevel::Info,
                        "listening on " + address + ":" + std::to_string(service->port()), stdout);
    while (!stopping) {
        service->service(kIdleWait);
    }
    relay::writeLogLine(relay::LogLevel::Info, "stopping");
    return EXIT_SUCCESS;
}
