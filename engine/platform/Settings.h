#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Lifetime.h"

namespace engine {

/// The key-value store that outlives the process. It is saved at the end of each frame that changed it,
/// atomically and readable by its owner only, and kept twice: a damaged file gives way to its copy, which
/// holds the same. A save that fails, as on a full disk, is tried again at each flush until it succeeds. A
/// key that is absent, or holds another type, reads as false, 0 or the empty text.
class Settings {
public:
    /// What open() found wrong, for the player to be told.
    enum class Problem {
        None,
        /// The file was damaged or gone; a damaged one was set aside under another name. Its last good copy
        /// took its place.
        RestoredFromCopy,
        /// The same, but there was no good copy: it starts empty.
        Lost,
        /// It may not be read, for its permissions or another reason of the system's. It keeps its name, and
        /// nothing is saved over it; its last good copy is used if that can be read.
        Unreadable,
    };

    /// Loads the file, if there is one, or else its last good copy. Every save writes both.
    void open(const std::string& file);
    Problem problem() const { return found; }

    bool getBool(std::string_view key) const;
    int getInt(std::string_view key) const;
    double getDouble(std::string_view key) const;
    std::string getString(std::string_view key) const;

    void setBool(std::string_view key, bool value) { set(key, value); }
    void setInt(std::string_view key, int value) { set(key, static_cast<double>(value)); }
    void setDouble(std::string_view key, double value) { set(key, value); }
    void setString(std::string_view key, std::string value) { set(key, std::move(value)); }

    /// Saves now what has changed. False when that could not be done: what has changed then lives in memory
    /// alone.
    bool flush();
    /// Saves nothing more, as when the process is killed: what has not been saved is lost.
    void abandon() { path.clear(); }

    /// The last save failed, or the store may not be saved at all: changes live in memory alone.
    bool cannotSave() const { return failing; }
    /// Counts the changes made so far. Once isSaved() holds for that count, they are all in the file.
    std::uint64_t changeCount() const { return changes; }
    bool isSaved(std::uint64_t count) const { return saved >= count; }
    /// Called after each save that succeeded, as long as `owner` lives.
    void whenSaved(const Lifetime& owner, std::function<void()> callback);

private:
    using Value = std::variant<bool, double, std::string>;

    template <class T>
    T get(std::string_view key) const;
    void set(std::string_view key, Value value);
    bool parse(const std::string& text);
    std::string print() const;

    struct Listener {
        Lifetime::Watch owner;
        std::function<void()> call;
    };

    std::map<std::string, Value, std::less<>> values;
    std::vector<Listener> listeners;
    std::string path;
    std::uint64_t changes = 0;
    std::uint64_t saved = 0;
    bool failing = false;
    bool copyFailing = false;
    Problem found = Problem::None;
};

Settings& settings();

}  // namespace engine
