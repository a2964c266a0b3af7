#pragma once

#include <memory>

#include "Match/Results/RematchLine.h"
#include "engine/scene/Scene.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// The results screen of a match against another player or the computer opponent. It takes the result from
/// GameData, pays it out, and offers a rematch.
class WinningScene : public engine::Layer {
public:
    static engine::Scene* createScene();

    WinningScene();
    ~WinningScene() override;

private:
    void onEnter() override;
    void onExit() override;
    void update(float) override;

    // --- WinningSceneLayout.cpp ---

    void createUI(bool win);
    void addCards(bool win);
    float widthBetweenCards() const;
    void addButtons();
    void showWinLoostAnimation(bool win);
    void showLevelUp(int level);

    // --- WinningScene.cpp ---

    void checkForLevelUp();
    static void playLevelUpSound();
    void onCrossPressed();
    static void onSharePressed();
    static void onShareLevelPressed();
    /// Brings the buttons and the opponent's answer up to date.
    void refreshControls();

    void onPlayAgainPressed();
    void botDontWantToPlay();
    void startMatchAgain();
    void onViewAddPressed();
    void completeVideoViewed();
    void showCoinsAnimation();

    void onMainMenuPressed();
    void leaveTo(engine::Scene* scene);
    bool isAgreed() const { return offered && rematch->opponentAnswer() == RematchLine::Answer::Wants; }

    std::unique_ptr<RematchLine> rematch;
    int roomId;
    bool offered = false;
    bool botDeclined = false;

    engine::Node* container = nullptr;
    engine::Node* playerCard = nullptr;
    engine::Node* opponentCard = nullptr;
    engine::Node* vsText = nullptr;
    engine::Button* playAgainButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* shareButton = nullptr;
    engine::Label* rematchStatusText = nullptr;
    /// Null unless it is open or on its way in.
    engine::Node* levelUpPopup = nullptr;
};
