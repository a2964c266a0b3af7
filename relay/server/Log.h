#pragma once

#include <functional>
#include <string>

namespace relay {

enum class LogLevel { Info, Warning, Error };

// Where the server says what happened; the program puts the time in front of each line.
using Log = std::function<void(LogLevel, const std::string&)>;

}  // namespace relay
