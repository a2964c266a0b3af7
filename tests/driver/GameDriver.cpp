#include "tests/driver/GameDriver.h"

#include "App/AppDelegate.h"

GameDriver::GameDriver(DriverOptions options)
    : Driver([] { return std::make_unique<AppDelegate>(); }, std::move(options)) {}
