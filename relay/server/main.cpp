#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "relay/server/Server.h"

namespace {

using namespace relay;

constexpr const char* kUsage =
    "usage: brimstall-relay [--bind ADDRESS] [--port N] [--app-id ID] [--region NAME[=HOST:PORT]]...\n"
    "                       [--lobby STORE [--public HOST:PORT]]\n"
    "  --bind ADDRESS   listen here (default 127.0.0.1; 0.0.0.0 serves other machines)\n"
    "  --port N         UDP port (default 5055; 0 takes a free one)\n"
    "  --app-id ID      admit only this application (default: any)\n"
    "  --region NAME    offer this process as a region (default \"local\")\n"
    "  --region NAME=HOST:PORT\n"
    "                   offer another process; clients see the regions in the order given\n"
    "  --lobby STORE    share the lobby with the other processes of this region, in the Redis server\n"
    "                   at STORE (HOST:PORT, or the path of its socket)\n"
    "  --public HOST:PORT\n"
    "                   where players reach this process (default: the address bound and the port)\n";

constexpr int kUsageError = 2;
// Resends and time-outs are late by at most this much.
constexpr Milliseconds kIdleWait{20};

volatile std::sig_atomic_t stopRequested = 0;

Region parseRegion(const std::string& text) {
    const std::size_t equals = text.find('=');
    return {text.substr(0, equals), equals == std::string::npos ? "" : text.substr(equals + 1)};
}

std::optional<ServerConfig> parseArguments(std::span<char*> arguments) {
    if (arguments.size() % 2 != 0) return std::nullopt;
    ServerConfig config;
    std::vector<Region> regions;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string option = arguments[i];
        const std::string value = arguments[i + 1];
        if (option == "--bind") {
            config.bindAddress = value;
        } else if (const auto port = parsePort(value); option == "--port" && port) {
            config.port = *port;
        } else if (option == "--app-id") {
            config.appId = value;
        } else if (option == "--lobby") {
            config.regionLobby = value;
        } else if (option == "--public") {
            config.publicAddress = value;
        } else if (const Region region = parseRegion(value); option == "--region" && !region.name.empty()) {
            regions.push_back(region);
        } else {
            return std::nullopt;
        }
    }
    if (!regions.empty()) config.regions = regions;
    // Others of the region could not send a player to "0.0.0.0".
    if (!config.regionLobby.empty() && config.publicAddress.empty() && config.bindAddress == "0.0.0.0") {
        return std::nullopt;
    }
    if (!encode(Welcome{config.regions})) return std::nullopt;
    return config;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<ServerConfig> config = parseArguments(std::span(argv, argc).subspan(1));
    if (!config) {
        std::fputs(kUsage, stderr);
        return kUsageError;
    }
    config->log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, [](int) { stopRequested = 1; });
    }

    const char* const address = config->bindAddress.c_str();
    const std::unique_ptr<Server> server = Server::start(*config);
    if (!server) {
        std::fprintf(stderr, "brimstall-relay: cannot listen on %s:%u%s\n", address, config->port,
                     config->regionLobby.empty() ? "" : ", or cannot reach the region's lobby");
        return EXIT_FAILURE;
    }
    std::printf("listening on %s:%u\n", address, server->port());
    std::fflush(stdout);

    while (!stopRequested) {
        server->service(kIdleWait);
    }
    return EXIT_SUCCESS;
}
