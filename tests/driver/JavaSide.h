#pragma once

#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "tests/driver/ScratchFolder.h"

class Driver;

/// The real Java side in a real JVM inside this process, with the test in the player's seat at its dialogs.
/// What the game asks for in one frame is answered at the start of the next. One at a time.
class JavaSide {
public:
    enum class Dialog { Billing, Video, Share, SignIn, Date };

    /// Games that name the same data folder can push to each other. When it is empty, one of its own. The
    /// Facebook sign-in and billing ask the platforms' sandbox at `sandboxUrl`; without one, both fail.
    explicit JavaSide(Driver& game, const std::string& dataFolder = {}, std::string profile = "default",
                      std::string sandboxUrl = {});
    ~JavaSide();

    /// A new activity on the same profile, as after a relaunch.
    void restart();

    bool isOpen(Dialog dialog) const;
    /// The product id of the open billing dialog, or the post of the share dialog.
    std::string subject(Dialog dialog) const;

    // Each of these answers an open dialog and steps one frame, in which the game hears of it. False, and
    // nothing happens, when the dialog is not open.

    /// For Billing, Video and Share.
    bool accept(Dialog dialog);
    bool cancel(Dialog dialog);
    bool signInAs(const std::string& name, const std::string& email = {});
    /// The month counts from 1.
    bool pickDate(int year, int month, int day);

    /// Sends this game a push and steps one frame. It arrives only if a player has signed in.
    void push(const std::string& senderId, const std::string& message);
    std::string pushKey() const;

    /// The names in the analytics file, oldest first.
    std::vector<std::string> events() const { return analytics("event"); }
    std::vector<std::string> timedEvents() const { return analytics("timed"); }
    int vibrations() const;

    const std::string& dataFolder() const { return folder; }

private:
    template <class... Args>
    bool answer(Dialog dialog, const char* method, const char* signature, const Args&... args);
    std::vector<std::string> analytics(const std::string& kind) const;
    void start();

    Driver& game;
    ScratchFolder scratch;
    std::string folder;
    std::string profile;
    std::string sandboxUrl;
    engine::Lifetime lifetime;
};
