#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace relay {

// The servers' settings: lines NAME=value, read as the game and the backend read them. The file is not a
// script: no quotes, nothing expanded, and a line that starts with '#' is a comment.
struct SettingsFile {
    std::map<std::string, std::string> values;
    // A line for each that could not be read, naming the file and the line.
    std::vector<std::string> warnings;

    // Nothing when the file cannot be read; a file that is not there reads as empty unless `required`.
    static std::optional<SettingsFile> read(const std::string& path, bool required);
    // Where the settings are looked for when no file is named: the user's, as for the game.
    static std::string defaultPath();

    // The environment's value, or else the file's; empty when neither has one.
    std::string setting(const std::string& name) const;

    // The items of a setting that lists several, comma-separated; empty ones are left out.
    static std::vector<std::string> splitList(const std::string& text);
};

}  // namespace relay
