#pragma once

#include "engine/core/Service.h"

class SessionManager {
public:
    static SessionManager* getSharedInstance() { return &engine::service<SessionManager>(); }

    /// The player chose to play without an account.
    bool offlineMode = false;
};
