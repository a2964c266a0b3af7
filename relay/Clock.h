#pragma once

#include <chrono>
#include <functional>

namespace relay {

using Milliseconds = std::chrono::milliseconds;

// The time since any fixed moment. Resends, time-outs and times-to-live all follow it, so a client and a
// server that share a hand-driven clock run as fast as they are stepped.
using Clock = std::function<Milliseconds()>;

Milliseconds steadyTime();

// Each side gives a connection up once nothing at all has arrived from the other for this long, or for a few
// round trips where those are longer.
inline constexpr Milliseconds kSilenceLimit{5000};

}  // namespace relay
