#pragma once

#include <string>
#include <vector>

/// Addresses and keys. Each starts as the environment variable named beside it, or as a default that suits
/// the servers on this machine. Read it at the moment of use: tests point it at their own servers.
struct Config {
    Config();

    /// BRIMSTALL_BACKEND_BASE_URL; ends in "/parse".
    std::string backendBaseUrl;
    /// BRIMSTALL_BACKEND_APP_ID
    std::string backendAppId;
    /// BRIMSTALL_BACKEND_REST_KEY
    std::string backendRestKey;
    /// BRIMSTALL_RELAY_ADDRESS, as "host:port", or the processes of one region as "host:port,host:port".
    std::string relayAddress;
    /// BRIMSTALL_RELAY_APP_ID
    std::string relayAppId;
    /// BRIMSTALL_PROBE_URL: the page that shows whether we are online. Empty for the backend's health page.
    std::string probeUrl;
    /// BRIMSTALL_FACEBOOK_GRAPH_BASE_URL
    std::string facebookGraphBaseUrl;
    /// BRIMSTALL_GUEST_PASSWORD
    std::string guestPassword;
};

/// Each relay process that the setting names, in its order; never empty.
std::vector<std::string> relayAddresses();

/// It lasts as long as the process, so a change also holds after the game has been started afresh.
Config& config();
