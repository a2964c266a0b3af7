#pragma once

/// The state of the relay connection, which the screens poll.
enum class State {
    Connecting = 1,
    /// In no room.
    Connected = 2,
    /// Creating or joining a room.
    Joining = 3,
    InRoom = 4,
    Leaving = 5,
    LeavingFailed = 7,
    Disconnected = 8,
};

class StateAccessor {
public:
    State getState() const { return state; }
    void setState(State value) { state = value; }

private:
    State state = State::Disconnected;
};
