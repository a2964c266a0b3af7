#pragma once

#include "tests/driver/Driver.h"

/// The real game under a Driver. It starts on the splash screen; open() goes straight to any other.
class GameDriver : public Driver {
public:
    explicit GameDriver(DriverOptions options = {});
};
