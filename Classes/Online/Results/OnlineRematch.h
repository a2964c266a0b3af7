#pragma once

#include <functional>
#include <vector>

#include "Match/Results/RematchLine.h"
#include "NetworkLogic/NetworkLogic.h"

/// Agrees a rematch with the other device, for the results screen, which hears the relay through it.
///
/// Its events arrive in order, and it starts a new match only once it has made an offer and heard ours. So
/// whatever it sends until we have both offered belongs to the old match and is thrown away, and whatever
/// follows belongs to the new one and stays queued for the board.
class OnlineRematch : public RematchLine, private NetworkLogicDelegate {
public:
    explicit OnlineRematch(NetworkLogic& networkLogic);
    ~OnlineRematch() override;

    void update() override;
    void offer() override;
    Answer opponentAnswer() const override;
    void leave(std::function<void()> left) override;
    void close() override;

    bool isAgreed() const { return wantsRematch && opponentAnswer() == Answer::Wants; }

private:
    void send();
    void bringUpToDate();

    void onSuccessfullyLeftRoom() override;
    void onDisconnectionFromServer() override;
    void onConnectionErrorFromServer(int) override;

    NetworkLogic& networkLogic;
    std::vector<NetworkLogic::Event> closingEvents;
    bool wantsRematch = false;
    Answer opponentWantsRematch = Answer::None;
    /// Set while the room is being left.
    std::function<void()> left;
};
