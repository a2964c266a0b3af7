#pragma once

#include <string>

/// A loopback port on which no backend answers.
class DeadEnd {
public:
    enum Kind {
        /// The game sees code -1.
        Refuses,
        /// The game sees no response, once the time-out is over: shorten it with http().setTimeouts().
        Stalls,
    };

    explicit DeadEnd(Kind kind);
    DeadEnd(const DeadEnd&) = delete;
    DeadEnd& operator=(const DeadEnd&) = delete;
    ~DeadEnd();

    /// A base URL, like TestBackend's.
    std::string url() const;

private:
    int descriptor;
    int port = 0;
};
