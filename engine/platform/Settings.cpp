/*
 * Keeps typed values in a map, loads them from a JSON object and writes them back whole. open()
 * comes first, since it sets the path that flush() needs. Each real change raises `changes`, and a
 * successful flush() brings `saved` level with it, so comparing the two tells whether there is
 * anything to write. An empty path stops all saving.
 */
#include "engine/platform/Settings.h"

#include <cJSON.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = Handle<cJSON, cJSON_Delete>;

std::string copyOf(const std::string& path) {
    return path + ".last";
}

// write() may take only part of the text, so the rest is offered again until none is left. A call
// interrupted by a signal is repeated.
bool writeWhole(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Whoever reads `path`, at whatever moment, finds the whole of the old or of the new text. True once the
/// new one is there; on a failure errno says why, and the old one stays.
bool replaceFile(const std::string& path, const std::string& text) {
    // The draft lies in the same folder, because rename() replaces a file atomically only within
    // one file system.
    const std::string draft = path + ".new";
    // A draft left by a process that died midway would make O_EXCL fail below.
    unlink(draft.c_str());
    const int file = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0) return false;
    // Without the sync a crash of the system could leave the new name on a file whose bytes never arrived.
    bool written = writeWhole(file, text) && fsync(file) == 0;
    // Taken before close() and unlink(), which may overwrite the reason why the write or the sync
    // failed.
    const int error = errno;
    // close() stands first so that it runs even after a failed write.
    written = close(file) == 0 && written;
    if (written && rename(draft.c_str(), path.c_str()) == 0) return true;
    unlink(draft.c_str());
    errno = written ? errno : error;
    return false;
}

// Earlier damaged files are kept: after "a.unreadable" come "a.unreadable2", "a.unreadable3" and
// so on. The rename also frees the path for the next save.
void setAside(const std::string& path) {
    std::error_code error;
    std::string aside = path + ".unreadable";
    for (int number = 2; fs::exists(aside, error); ++number)
        aside = format("%s.unreadable%d", path.c_str(), number);
    fs::rename(path, aside, error);
    logError("the settings are damaged; %s %s",
             error ? "they could not be set aside from" : "they were set aside as",
             error ? path.c_str() : aside.c_str());
}

}  // namespace

// May be called again: values, counters and failure flags start afresh, while the listeners stay.
void Settings::open(const std::string& file) {
    path = file;
    values.clear();
    found = Problem::None;
    changes = saved = 0;
    failing = copyFailing = false;
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);

    std::error_code error;
    const std::optional<std::string> text = readFile(path, error);
    // Only a file that does not exist counts as absent; any other read error must not lead to its
    // being overwritten.
    const bool absent = !text && error == std::errc::no_such_file_or_directory;
    if (text && parse(*text)) return;
    if (text) {
        setAside(path);
    } else if (!absent) {
        // Renamed, it would pass for damaged; saved over, it would be lost.
        logError("the settings cannot be read: %s; nothing will be saved over %s", error.message().c_str(),
                 path.c_str());
        path.clear();
        failing = true;
    }
    // Uses `file`, as `path` may just have been cleared.
    const std::optional<std::string> copyText = readFile(copyOf(file));
    // A first launch has neither.
    if (absent && !copyText) return;
    const bool restored = copyText && parse(*copyText);
    if (!restored) values.clear();
    if (restored) log("the settings were taken from their last good copy");
    // Unreadable takes precedence even when the copy supplied the values, because they cannot be
    // saved then.
    found = !text && !absent ? Problem::Unreadable : restored ? Problem::RestoredFromCopy : Problem::Lost;
    // The file takes the copy's text, so that the copy is still there should the next save fail.
    if (restored) ++changes;
}

template <class T>
T Settings::get(std::string_view key) const {
    const auto entry = values.find(key);
    const T* value = entry == values.end() ? nullptr : std::get_if<T>(&entry->second);
    return value ? *value : T{};
}

bool Settings::getBool(std::string_view key) const {
    return get<bool>(key);
}

int Settings::getInt(std::string_view key) const {
    // Clamped before the cast, since converting a double outside the range of int is undefined:
    // 3e9 reads as 2147483647. Fractions are cut off, so 2.9 reads as 2.
    return static_cast<int>(std::clamp<double>(getDouble(key), INT_MIN, INT_MAX));
}

double Settings::getDouble(std::string_view key) const {
    return get<double>(key);
}

std::string Settings::getString(std::string_view key) const {
    return get<std::string>(key);
}

// A new key holds false at first. Without the check of `isNew`, storing false under it would look
// like no change and would never be saved.
void Settings::set(std::string_view key, Value value) {
    const auto [entry, isNew] = values.try_emplace(std::string(key));
    if (!isNew && entry->second == value) return;
    entry->second = std::move(value);
    ++changes;
}

bool Settings::flush() {
    // With nothing to save this succeeds without touching the disk or calling a listener, even
    // when the path is empty.
    if (isSaved(changes)) return true;
    if (path.empty()) return false;
    const std::string text = print();
    if (!replaceFile(path, text)) {
        // Logs only the first of a run of failures; the flag is cleared by the next save that
        // works.
        if (!std::exchange(failing, true))
            logError("cannot save the settings to %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Set before the listeners run, so a change made by one of them counts as unsaved and goes out
    // with a later flush.
    saved = changes;
    if (std::exchange(failing, false)) log("the settings are saved again");
    // The file holds everything already; a copy that could not be written is older, not wrong.
    const bool copied = replaceFile(copyOf(path), text);
    if (!copied && !std::exchange(copyFailing, true))
        logError("cannot copy the settings to %s: %s", copyOf(path).c_str(), std::strerror(errno));
    copyFailing = !copied;
    std::erase_if(listeners, [](const Listener& listener) { return listener.owner.ended(); });
    // Goes through a copy, because a callback may add a listener and so move the vector's storage.
    // The owner is checked again since an earlier callback may have ended it.
    for (const Listener& listener : std::vector(listeners)) {
        if (!listener.owner.ended()) listener.call();
    }
    return true;
}

void Settings::whenSaved(const Lifetime& owner, std::function<void()> callback) {
    listeners.push_back({owner.watch(), std::move(callback)});
}

// Malformed text and a root that is not an object both fail before any value is stored. Members of
// other kinds, such as null or arrays, are skipped and so vanish with the next save. Of duplicate
// keys the last one wins.
bool Settings::parse(const std::string& text) {
    const Json root(cJSON_ParseWithLength(text.data(), text.size()));
    if (!cJSON_IsObject(root.get())) return false;
    for (const cJSON* member = root->child; member; member = member->next) {
        if (cJSON_IsBool(member)) values[member->string] = cJSON_IsTrue(member) != 0;
        if (cJSON_IsNumber(member)) values[member->string] = member->valuedouble;
        if (cJSON_IsString(member)) values[member->string] = std::string(member->valuestring);
    }
    return true;
}

std::string Settings::print() const {
    const Json root(cJSON_CreateObject());
    for (const auto& [key, value] : values) {
        if (const auto* flag = std::get_if<bool>(&value))
            cJSON_AddBoolToObject(root.get(), key.c_str(), *flag);
        if (const auto* number = std::get_if<double>(&value))
            cJSON_AddNumberToObject(root.get(), key.c_str(), *number);
        if (const auto* text = std::get_if<std::string>(&value))
            cJSON_AddStringToObject(root.get(), key.c_str(), text->c_str());
    }
    // The returned string copies the text before the handle frees cJSON's buffer.
    return Handle<char, cJSON_free>(cJSON_Print(root.get())).get();
}

Settings& settings() {
    return service<Settings>();
}

}  // namespace engine
