#include "tests/driver/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

ScratchFolder::ScratchFolder() : folder("/tmp/brimstall-test-XXXXXX") {
    if (!mkdtemp(folder.data())) throw std::runtime_error("No temporary folder could be made.");
    // In a session of its own, or whatever kills the test with its children would kill it too.
    const std::string command = "setsid -f sh -c 'read _; rm -rf " + folder + "' >/dev/null 2>&1";
    janitor = popen(command.c_str(), "we");
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (janitor) pclose(janitor);
}
