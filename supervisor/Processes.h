#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "Descriptor.h"

namespace supervisor {

/// Replaces this process with `program` (by default the first word, looked up in PATH), given all the words
/// as its arguments. Should that fail, it says so and ends.
[[noreturn]] void execute(const std::vector<std::string>& words, const char* program = nullptr);

/// A descriptor that becomes readable when the process ends; empty when it has ended already.
Descriptor whenEnds(pid_t process);

/// Waits for the child to end.
void reap(pid_t child);

}  // namespace supervisor
