/*
 * Looks resources up by name below the root and reads whole files into strings. Files::read()
 * joins find(), readFile() and reportUnusable(), while the free readFile() takes a path as it is
 * and logs nothing. Failures come back as an empty optional.
 */
#include "engine/platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"

namespace engine {

std::optional<std::string> Files::find(std::string_view name) const {
    const auto inFolder = [&](const std::string& folder) -> std::optional<std::string> {
        std::string path = folder + '/' + std::string(name);
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
        return path;
    };
    // With the root "." and the search path "sounds", "a.wav" is tried as "./sounds/a.wav" and
    // then as "./a.wav".
    for (const std::string& folder : searchPaths) {
        if (auto path = inFolder(root + '/' + folder)) return path;
    }
    return inFolder(root);
}

std::optional<std::string> Files::read(std::string_view name) {
    const std::optional<std::string> path = find(name);
    std::optional<std::string> bytes = path ? readFile(*path) : std::nullopt;
    if (!bytes) reportUnusable(name);
    return bytes;
}

void Files::reportUnusable(std::string_view name) {
    // The set refuses a name it already holds, which limits the log to one line for each.
    const auto [entry, isNew] = reported.emplace(name);
    if (isNew) logError("the resource \"%s\" is missing or corrupt", entry->c_str());
}

Files& files() {
    return service<Files>();
}

std::optional<std::string> readFile(const std::string& path, std::size_t limit) {
    std::error_code ignored;
    return readFile(path, ignored, limit);
}

std::optional<std::string> readFile(const std::string& path, std::error_code& error, std::size_t limit) {
    errno = 0;
    const Handle<std::FILE, std::fclose> file(std::fopen(path.c_str(), "rbe"));
    if (!file) {
        error.assign(errno, std::generic_category());
        return std::nullopt;
    }
    // A folder opens, but has no size.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // file_size() clears `error` when it succeeds, so an old value from the caller does not count
    // as a failure.
    if (error) return std::nullopt;

    // A file of 10 bytes with a limit of 4 yields 4. An empty file yields an empty string, not a
    // failure.
    std::string bytes(std::min<std::uintmax_t>(size, limit), '\0');
    // Fewer bytes than expected, as when the file shrinks meanwhile, count as an error; no partial
    // text is returned.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        error = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
