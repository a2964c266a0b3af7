/*
 * Writes one line with its UTC time and flushes at once, so that it does not wait in the buffer;
 * kNames must follow LogLevel's order.
 */
#include "relay/server/Log.h"

#include <ctime>

namespace relay {

void writeLogLine(LogLevel level, const std::string& line, std::FILE* to) {
    static constexpr const char* kNames[] = {"info", "warn", "error"};
    char time[32];
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", gmtime_r(&now, &parts));
    std::fprintf(to, "%s %s: %s\n", time, kNames[static_cast<int>(level)], line.c_str());
    std::fflush(to);
}

}  // namespace relay
