#pragma once

#include <string>

#include "App/GameType.h"
#include "NetworkLogic/NetworkLogicDelegate.h"
#include "engine/scene/Scene.h"

namespace engine {
class Dictionary;
}

class NetworkLogic;
class PlayerSelectionPlayer;

/// The screen between choosing a room and the match. It gets two players into one relay room, has them
/// exchange their ids and load each other's records, and starts the match five seconds after both are ready.
/// The match is what costs the fee, so until then anything that goes wrong leads to noOpponentFound(), or,
/// for a search that may look further, to another search within the time that is left.
class WaitingScene : public engine::Layer, public NetworkLogicDelegate {
public:
    bool init();

protected:
    /// `movesOn`: an opponent who does not introduce itself soon is left for another search.
    WaitingScene(float searchSeconds, bool movesOn) : searchSeconds(searchSeconds), movesOn(movesOn) {}

    static engine::Scene* tagged(engine::Scene* scene);

    /// Asks the relay, which is connected, for a room. It is called again whenever that fails.
    virtual void requestRoom() = 0;
    /// Called each time the relay has given us a seat.
    virtual void seated() {}
    /// Called at most once, when the search has been given up. The relay is left as it stands.
    virtual void noOpponentFound() = 0;

    void onEnter() override;
    void onConnectionErrorFromServer(int errorCode) override;

    /// Ends the search, and any match that was about to start, with noOpponentFound().
    void giveUp();
    /// Leaves the room for another search, or gives up when the time for searching is over.
    void searchAgain();
    /// Both have introduced themselves, and the match is about to start.
    bool isAgreed() const { return recordLoaded && opponentReady; }
    void presentOpponent(engine::Dictionary* user, bool isBot);
    /// Starts the match after the time it takes to look at the opponent.
    void scheduleMatch(GameType type);
    void returnToMenu();

    NetworkLogic* networkLogic = nullptr;
    int roomId = 0;
    /// The room has held two players, and we have introduced ourselves.
    bool opponentFound = false;
    bool givenUp = false;

private:
    void initVariables();
    void createUI();
    void addPrize(engine::Node& container);

    void onExit() override;
    void update(float) override;
    void greetOpponent();
    void readIntroductions();
    void friendDataLoadFromParse(engine::Dictionary* user);
    void loadImagewithURL(const std::string& url);
    void startWhenBothAreReady();
    void movetoGamePlayer();
    void movetoBotGamePlayer();
    void leaveTo(engine::Scene* scene);

    float searchSeconds;
    bool movesOn;
    float searchedSeconds = 0;
    int roomEntryFee = 0;
    std::string ownObjectId;
    std::string opponentId;
    bool recordLoaded = false;
    bool opponentReady = false;
    bool isSeated = false;

    engine::Node* waitingLabel = nullptr;
    PlayerSelectionPlayer* opponentCard = nullptr;
    engine::Lifetime imageRequest;
};
