#pragma once

#include <string>
#include <vector>

#include "App/GameType.h"
#include "Match/Scene/PhysicsClock.h"
#include "Widgets/StoreHost.h"
#include "engine/scene/Scene.h"

class BoardLayer;
class Dialog;
class PlayerBadge;
class ScorePanel;

namespace engine {
class Button;
}  // namespace engine

/// The match scene: the room, the players' badges and the menus around the board of the chosen game. It steps
/// the physics, and takes the entry fee.
class GamePlay : public engine::Layer, public StoreHost {
public:
    static engine::Scene* createScene(GameType type, int roomId);

    bool init();

    /// The tutorial plays as a timed game.
    GameType gameType() const { return type; }
    int roomId() const { return room; }
    BoardLayer& board() const { return *boardLayer; }

    // --- For the board ---

    /// The height beside the board that the corner buttons and the players' badges leave free.
    struct Span {
        float bottom;
        float top;
    };
    /// Puts the badges beside the board, which stands within `boardBox`.
    Span placeBadges(const engine::Rect& boardBox);
    /// `board` has been built, and leaves `scoreRoom` for the series score. Only now is the match paid for
    /// and counted, and only from now on does the scene's clock step the board's table.
    void onMatchStarted(BoardLayer& board, const engine::Rect& scoreRoom);
    /// The end of a timed game: the time has run out, or everything was potted in `seconds`.
    void showTimesUpDialouge(bool timeUp, int seconds);
    engine::Button& strikerButton() const { return *strikerShopButton; }
    /// The menu and striker buttons.
    void enableButtons(bool enabled);
    static void openMainMenu();

    void onStoreClosed() override { strikerChanged(); }

private:
    void createUI();
    void addLeftScorePanel();
    void addPlayerBadges();
    void startTickMethode();
    void tickk(float seconds);
    void saveCoinstoDataBase();
    void updateDataBase();

    void onOwnProfileClicked();
    void onOppProfileClicked();
    void onSettingsClicked();
    void onStrikerButtonClicked();
    void closeStrikerShop();
    void strikerChanged();

    void openDialog(const std::string& title, const std::string& message);
    void showLeaveDailogue();
    void onKeepPlayingClick();
    void onLeaveClicked();
    void onRestartClick();

    GameType type = GameType::Timed;
    bool tutorialFlag = false;
    int room = 0;
    PhysicsClock physicsClock;

    BoardLayer* boardLayer = nullptr;
    // The board whose table the clock steps, once it has one.
    BoardLayer* tableBoard = nullptr;
    std::vector<PlayerBadge*> badges;
    ScorePanel* scorePanel = nullptr;
    engine::Button* menuButton = nullptr;
    engine::Button* strikerShopButton = nullptr;
    Dialog* dialogPanel = nullptr;
};
