#include "tests/driver/Throwaway.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "referee/verdict/Verdict.h"
#include "tests/rig/LoopbackReferee.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace throwaway {
namespace {

/// The relays of the tests run the rig's own referee, so the backend pays by its verdicts, unless the
/// environment names another referee's key.
std::string refereeSetting() {
    const char* key = std::getenv("BRIMSTALL_REFEREE_PUBLIC_KEY");
    const std::string_view given = key ? key : "";
    const bool isKey = given.size() == 64 && given.find_first_not_of("0123456789abcdefABCDEF") == given.npos;
    const std::string rigKey =
        verdict::toHex(verdict::SigningKey::fromHex(LoopbackReferee::kKeySeed)->publicKey());
    return "BRIMSTALL_REFEREE_PUBLIC_KEY=" + (isKey ? std::string(given) : rigKey);
}

}  // namespace

std::string contentsOf(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

JsonView run(const std::string& folder, int ownerPid, const std::string& arguments) {
    // Several tests may get here at once. All but one of the scripts then find the folder taken, and end.
    const std::string command =
        "BRIMSTALL_REPLAY_PROGRAM='" BRIMSTALL_REPLAY_PROGRAM "' " + refereeSetting() +
        " setsid -f node '" BRIMSTALL_SOURCE_DIR "/tests/driver/throwaway-backend.mjs' " + folder + " " +
        std::to_string(ownerPid) + " " + arguments + " </dev/null >/dev/null 2>&1";
    if (!fs::exists(folder) && std::system(command.c_str()) != 0)
        throw std::runtime_error("Failed: " + command);

    const std::string statusFile = folder + "/status.json";
    if (!waitFor(120s, [&] { return fs::exists(statusFile); }))
        throw std::runtime_error("No answer to: " + command);
    JsonView status(contentsOf(statusFile));
    if (status["error"].exists())
        throw std::runtime_error("The backend did not start: " + status["error"].text());
    return status;
}

void signal(const std::string& folder, int pid, int signal, const std::string& state) {
    const std::string file = folder + "/port";
    fs::remove(file);
    if (::kill(pid, signal) != 0 || !waitFor(30s, [&] { return contentsOf(file) == state; }))
        throw std::runtime_error("The server did not say that its port is " + state);
}

}  // namespace throwaway
