/*
 * Reads the environment once, when config() is first called, and then hands out the same instance
 * by reference. A later change to a variable therefore has no effect, while a change to a field
 * reaches whoever reads it next. relayAddresses() splits the relay setting afresh on each call.
 */
#include "App/Config.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

std::string setting(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    return value && *value ? value : fallback;
}

/// Paths are appended to a base address with their own slash.
std::string baseAddress(const char* variable, const char* fallback) {
    std::string address = setting(variable, fallback);
    // An address that ends in "/parse//" comes out ending in "/parse", so appending "/users"
    // leaves a single slash between them.
    while (address.ends_with('/')) {
        address.pop_back();
    }
    return address;
}

}  // namespace

Config::Config()
    : backendBaseUrl(baseAddress("BRIMSTALL_BACKEND_BASE_URL", "http://127.0.0.1:1337/parse")),
      backendAppId(setting("BRIMSTALL_BACKEND_APP_ID", "BrimstallLocalApplicationId0000000000001")),
      backendRestKey(setting("BRIMSTALL_BACKEND_REST_KEY", "BrimstallLocalRestApiKey0000000000000001")),
      relayAddress(setting("BRIMSTALL_RELAY_ADDRESS", "127.0.0.1:5055")),
      relayAppId(setting("BRIMSTALL_RELAY_APP_ID", "brimstall")),
      probeUrl(setting("BRIMSTALL_PROBE_URL", "")),
      facebookGraphBaseUrl(baseAddress("BRIMSTALL_FACEBOOK_GRAPH_BASE_URL", "https://graph.facebook.com")),
      guestPassword(setting("BRIMSTALL_GUEST_PASSWORD", "QXJ")) {}

Config& config() {
    static Config instance;
    return instance;
}

std::vector<std::string> relayAddresses() {
    std::vector<std::string> addresses;
    std::string_view rest = config().relayAddress;
    while (!rest.empty()) {
        // Without another comma find() answers npos, which min() cuts to the length of the rest,
        // so the last address takes all that remains.
        const std::size_t comma = std::min(rest.find(','), rest.size());
        std::string_view address = rest.substr(0, comma);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
        while (address.starts_with(' '))
            address.remove_prefix(1);
        while (address.ends_with(' '))
            address.remove_suffix(1);
        // Blank entries are dropped: "a:1, ,b:2," gives "a:1" and "b:2".
        if (!address.empty()) addresses.emplace_back(address);
    }
    // A setting of nothing but commas and spaces is passed on as it stands, which keeps the list
    // from being empty.
    if (addresses.empty()) addresses.push_back(config().relayAddress);
    return addresses;
}
