#pragma once

#include <vector>

#include "NetworkLogic/NetworkLogic.h"

/// Agrees a rematch with the other device.
///
/// Its events arrive in order, and it starts a new match only once it has made an offer and heard ours. So
/// whatever it sends until we have both offered belongs to the old match and is thrown away, and whatever
/// follows belongs to the new one and stays queued for the board.
class Rematch {
public:
    enum class Answer { None, Wants, Declines };

    explicit Rematch(NetworkLogic& networkLogic);

    /// Reads the queue. Call it every frame.
    void update();

    void offer();
    void decline();

    /// An opponent who is not in the room declines, whatever they said before.
    Answer opponentAnswer() const;
    bool isOffered() const { return wantsRematch; }
    bool isAgreed() const { return wantsRematch && opponentAnswer() == Answer::Wants; }

private:
    void send();
    void bringUpToDate();

    NetworkLogic& networkLogic;
    std::vector<NetworkLogic::Event> closingEvents;
    bool wantsRematch = false;
    Answer opponentWantsRematch = Answer::None;
};
