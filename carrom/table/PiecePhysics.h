#pragma once

/// How a disc moves and meets others.
struct DiskPhysics {
    static constexpr float LINEAR_DAMPING = 2.2f;
    static constexpr float POWDER_LINEAR_DAMPING = 1.2f;
    static constexpr float FIRST_TURN_DAMPING_DELTA = 4.0f;
    static constexpr float ANGULAR_DAMPING = 0.01f;
    static constexpr float MASS = 2.5f;
    static constexpr float RESTITUTION = 0.6f;
};

/// How the striker moves and meets others.
struct StrikerPhysics {
    static constexpr float LINEAR_DAMPING = 3.2f;
    static constexpr float POWDER_LINEAR_DAMPING = 2.2f;
    static constexpr float ANGULAR_DAMPING = 0.01f;
    static constexpr float MASS = 3.0f;
    static constexpr float RESTITUTION = 1.1f;
    static constexpr float DEFAULT_POWER = 11.0f;
};

/// How the pieces are damped in a stroke.
enum class Damping { Break, Normal, Powder };
