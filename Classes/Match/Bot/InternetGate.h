#pragma once

#include <functional>

#include "engine/scene/Node.h"

/// Holds a match against the computer up while the connection is lost, as an online match would be.
class InternetGate : public engine::Node {
public:
    InternetGate(std::function<void()> onConnected, std::function<void()> internetIsNotConnected);

    /// Leads to exactly one call of either function.
    void checkConnectivity();

private:
    void internetConnectivityResponce(bool connected);

    std::function<void()> onConnected;
    std::function<void()> internetIsNotConnected;
    bool checking = false;
};
