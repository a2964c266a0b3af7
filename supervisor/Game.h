#pragma once

#include <sys/types.h>

#include "Service.h"

/// What a game does: it joins a service, starting its supervisor when there is none, and leaves it.
namespace supervisor {

/// Prints the port of the service's server, or 1 when it could not be started, and counts `game` among its
/// users until that process ends or leaves. A first game waits until the server listens, not until it is
/// ready.
int join(const Service& service, pid_t game);

/// Gives up the game's share of the service. The last game returns when the server has stopped.
int leave(const Service& service, pid_t game);

}  // namespace supervisor
