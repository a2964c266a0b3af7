/*
 * Gives Driver a factory that makes a new AppDelegate at each call.
 */
#include "tests/driver/GameDriver.h"

#include "Game/AppDelegate.h"

GameDriver::GameDriver(DriverOptions options)
    : Driver([] { return std::make_unique<AppDelegate>(); }, std::move(options)) {}
