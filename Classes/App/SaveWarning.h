#pragma once

#include "engine/core/Lifetime.h"

/// Tells the player, in a message over any screen, when their progress stops being saved on this device, as
/// when its storage is full, and again when it is saved once more. A store that could not be read at launch
/// says so itself, then.
class SaveWarning {
public:
    /// The application calls this at launch. Further calls change nothing.
    static void install();

    SaveWarning();

    static constexpr char kTitle[] = "Stored settings";
    static constexpr char kCannotSaveText[] =
        "Your progress cannot be saved on this device: its storage is full or may not be written. Until it "
        "can, nothing new reaches the server either, and what you do is lost when the game closes.";
    static constexpr char kSavedAgainText[] = "Your progress is saved on this device again.";

private:
    void check();

    engine::Lifetime lifetime;
    bool warned;
};
