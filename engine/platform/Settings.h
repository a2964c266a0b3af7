#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// The key-value store that outlives the process. It is saved at the end of each frame that changed it,
/// atomically and readable by its owner only. A key that is absent, or holds another type, reads as false, 0
/// or the empty text.
class Settings {
public:
    /// What open() found wrong, for the player to be told.
    enum class Problem {
        None,
        /// The file was damaged, and set aside under another name; its last good copy took its place.
        RestoredFromCopy,
        /// The same, but there was no good copy: it starts empty.
        Lost,
        /// It may not be read, for its permissions or another reason of the system's. It keeps its name, and
        /// nothing is saved over it; its last good copy is used if that can be read.
        Unreadable,
    };

    /// Loads the file, if there is one, or else its last good copy. Every save keeps the one before as that.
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

    /// Saves now what has changed.
    void flush();
    /// Saves nothing more, as when the process is killed: what has not been saved is lost.
    void abandon() { path.clear(); }

private:
    using Value = std::variant<bool, double, std::string>;

    template <class T>
    T get(std::string_view key) const;
    void set(std::string_view key, Value value);
    bool parse(const std::string& text);
    std::string print() const;

    std::map<std::string, Value, std::less<>> values;
    std::string path;
    bool changed = false;
    Problem found = Problem::None;
};

Settings& settings();

}  // namespace engine
