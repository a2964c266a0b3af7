#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

/// Finds the game's resources by their bare names.
class Files {
public:
    /// The folder below which the search paths lie. The runtime sets it.
    void setRoot(std::string folder) { root = std::move(folder); }
    /// Searched in this order, before the root itself.
    void setSearchPaths(std::vector<std::string> folders) { searchPaths = std::move(folders); }

    /// The path of the file, if there is one. Reports nothing.
    std::optional<std::string> find(std::string_view name) const;
    /// The file's bytes. One that cannot be found or read is reported.
    std::optional<std::string> read(std::string_view name);

    /// Logs, once, that the resource is missing or corrupt.
    void reportUnusable(std::string_view name);
    /// Every name that was reported.
    const std::set<std::string>& unusable() const { return reported; }

private:
    std::string root = ".";
    std::vector<std::string> searchPaths;
    std::set<std::string> reported;
};

Files& files();

/// The bytes of the file at this path, or at most its first `limit`.
std::optional<std::string> readFile(const std::string& path, std::size_t limit = std::string::npos);
/// The same, saying in `error` why there are none: no such file, or one that cannot be read.
std::optional<std::string> readFile(const std::string& path, std::error_code& error,
                                    std::size_t limit = std::string::npos);

}  // namespace engine
