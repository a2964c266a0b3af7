/*
 * Formats log lines and passes them to one replaceable sink. Without a sink, errors go to stderr
 * and debug lines are dropped.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Strings.h"

namespace engine {
namespace {

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

void write(LogLevel level, std::string_view line) {
    if (currentSink()) {
        currentSink()(level, line);
    } else {
        printLogLine(level, line);
    }
}

}  // namespace

void log(const char* pattern, ...) {
    // Returns before formatting, so a debug line costs next to nothing while no sink is set.
    if (!currentSink()) return;
    std::va_list arguments;
    va_start(arguments, pattern);
    write(LogLevel::Debug, formatList(pattern, arguments));
    va_end(arguments);
}

void logError(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    write(LogLevel::Error, formatList(pattern, arguments));
    va_end(arguments);
}

void setLogSink(LogSink sink) {
    currentSink() = std::move(sink);
}

void printLogLine(LogLevel level, std::string_view line) {
    // Lines quote other players' names, which must not be able to steer the terminal.
    std::string printable(line);
    // Newlines become spaces too, which keeps each entry on one line. The byte is taken as
    // unsigned because the bytes of non-ASCII UTF-8 letters would be negative as signed chars and
    // be blanked as well.
    std::ranges::replace_if(
        printable, [](unsigned char c) { return c < ' '; }, ' ');
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "error: " : "", printable.c_str());
}

}  // namespace engine
