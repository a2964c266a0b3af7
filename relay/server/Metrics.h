#pragma once

#include <string>

#include "relay/server/Server.h"

namespace relay {

// The figures of a relay in Prometheus's text format.
std::string metricsText(const Server::Figures& figures);

}  // namespace relay
