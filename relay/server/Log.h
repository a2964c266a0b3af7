#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace relay {

enum class LogLevel { Info, Warning, Error };

// Where the server says what happened; the program puts the time in front of each line.
using Log = std::function<void(LogLevel, const std::string&)>;

// How the servers' programs write a line of their log: the time in UTC, the level, the line.
void writeLogLine(LogLevel level, const std::string& line, std::FILE* to = stderr);

}  // namespace relay
