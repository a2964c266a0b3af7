/*
 * Builds one text from a snapshot of the figures: for each metric, add writes the HELP and TYPE
 * lines and sample then writes the values. The two must agree on the name, apart from a summary's
 * suffixes, or Prometheus will not tie the type to the samples. Flags are written as 1 or 0.
 */
#include "relay/server/Metrics.h"

#include <cstdio>

namespace relay {
namespace {

void add(std::string& text, const char* name, const char* type, const char* help) {
    text += std::string("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
}

// Seventeen significant digits bring a double back unchanged, and a count such as 42 comes out as
// "42", without a point. The longest finite result, 24 characters, fits the buffer.
void sample(std::string& text, const std::string& name, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", value);
    text += name + ' ' + number + '\n';
}

}  // namespace

std::string metricsText(const Server::Figures& figures) {
    std::string text;
    add(text, "brimstall_relay_players", "gauge", "Connections open now.");
    sample(text, "brimstall_relay_players", static_cast<double>(figures.connections));
    add(text, "brimstall_relay_rooms", "gauge", "Rooms open now.");
    sample(text, "brimstall_relay_rooms", static_cast<double>(figures.rooms));
    add(text, "brimstall_relay_matches", "gauge", "Rooms that two players or more have sat in, still kept.");
    sample(text, "brimstall_relay_matches", static_cast<double>(figures.matches));
    add(text, "brimstall_relay_ended_rooms", "gauge", "Ended rooms whose record is still kept.");
    sample(text, "brimstall_relay_ended_rooms", static_cast<double>(figures.endedRooms));
    add(text, "brimstall_relay_packets_received_total", "counter", "Packets received from players.");
    sample(text, "brimstall_relay_packets_received_total", static_cast<double>(figures.packetsReceived));
    add(text, "brimstall_relay_dropped_total", "counter", "Connections dropped, by the relay's error code.");
    // One sample for each reason that has an entry, told apart by its label: code 3 with two drops
    // gives brimstall_relay_dropped_total{reason="3"} 2. With no entries, just the header lines
    // appear.
    for (const auto& [reason, count] : figures.drops) {
        sample(text,
               "brimstall_relay_dropped_total{reason=\"" + std::to_string(static_cast<int>(reason)) + "\"}",
               static_cast<double>(count));
    }
    add(text, "brimstall_relay_round_seconds", "summary",
        "Time of each round that handled packets, from the first handled to the last sent.");
    // A summary without quantiles needs just a sum and a count: 1.5 seconds over 300 rounds is a
    // mean of 5 ms.
    sample(text, "brimstall_relay_round_seconds_sum", figures.roundSeconds);
    sample(text, "brimstall_relay_round_seconds_count", static_cast<double>(figures.rounds));
    add(text, "brimstall_relay_lobby_up", "gauge",
        "Whether the region's lobby answered the last keep-alive.");
    sample(text, "brimstall_relay_lobby_up", figures.lobbyReachable ? 1 : 0);
    add(text, "brimstall_relay_referee_up", "gauge",
        "Whether a referee follows the rooms; 1 for a relay that names none.");
    sample(text, "brimstall_relay_referee_up", figures.refereeReachable ? 1 : 0);
    add(text, "brimstall_relay_draining", "gauge",
        "Whether the relay is draining, to stop once its matches are over.");
    sample(text, "brimstall_relay_draining", figures.draining ? 1 : 0);
    return text;
}

}  // namespace relay
