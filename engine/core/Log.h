#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Error };

/// A line of the debug log. It reaches stderr only when LaunchOptions::verbose is set.
[[gnu::format(printf, 1, 2)]] void log(const char* pattern, ...);

/// Something that the player or the developer should hear of. It always reaches stderr.
[[gnu::format(printf, 1, 2)]] void logError(const char* pattern, ...);

/// Sends every line to `sink` in place of stderr. An empty function restores the default.
using LogSink = std::function<void(LogLevel, std::string_view line)>;
void setLogSink(LogSink sink);

/// Writes a line to stderr.
void printLogLine(LogLevel level, std::string_view line);

}  // namespace engine
