/*
 * Parses the settings file into a map, with a warning for each line it cannot use, and looks names
 * up in the environment before that map. setting() finds a file's value only on the object that
 * read() returned, and splitList() then parts a value that lists several.
 */
#include "relay/server/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace relay {

std::optional<SettingsFile> SettingsFile::read(const std::string& path, bool required) {
    SettingsFile file;
    std::ifstream input(path);
    if (!input) {
        if (errno == ENOENT && !required) return file;
        return std::nullopt;
    }
    static const std::regex kSetting("(BRIMSTALL_[A-Z_]+)=(.*)");
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
        // In this regex grammar '.' does not match a carriage return, so with CRLF endings no
        // setting would match and blank lines would draw warnings.
        if (line.ends_with('\r')) line.pop_back();
        std::smatch match;
        if (std::regex_match(line, match, kSetting)) {
            // The first line of a setting holds, as in the game's reading.
            file.values.try_emplace(match[1], match[2]);
        } else if (!line.empty() && !line.starts_with('#')) {
            file.warnings.push_back(path + ":" + std::to_string(number) +
                                    ": ignored, as it is not of the form BRIMSTALL_NAME=value");
        }
    }
    // The loop ends on a read error as it does at the end of the file; a half-read file must not
    // pass for a whole one.
    if (input.bad()) return std::nullopt;
    return file;
}

std::string SettingsFile::defaultPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && *configHome) return std::string(configHome) + "/brimstall/config";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/brimstall/config";
}

std::string SettingsFile::setting(const std::string& name) const {
    const char* fromEnvironment = std::getenv(name.c_str());
    // A variable set to nothing counts as unset, so the file's value still holds.
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

std::vector<std::string> SettingsFile::splitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        // For "a,,b" the commas are found at 1 and 2 and the end at 4: "a" and "b" are kept, and
        // the empty item at 2 is passed over.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

}  // namespace relay
