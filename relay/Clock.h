#pragma once

#include <chrono>
#include <functional>

namespace relay {

using Milliseconds = std::chrono::milliseconds;

// The time since any fixed moment. Resends, time-outs and times-to-live all follow it, so a client and a
// server that share a hand-driven clock run as fast as they are stepped.
using Clock = std::function<Milliseconds()>;

Milliseconds steadyTime();

// Each side gives a connection up once the other has acknowledged nothing for this long.
inline constexpr Milliseconds kSilenceLimit{5000};

}  // namespace relay
