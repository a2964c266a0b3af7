#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/driver/GameDriver.h"
#include "tests/driver/LivePlatform.h"

/// A walk through one part of a freshly installed game, with a camera. Whatever goes wrong in here throws.
class Tour {
public:
    /// Takes the screen as it is. The name begins with the picture's number.
    using Camera = std::function<void(Driver& game, const std::string& name)>;

    Tour(engine::Size screen, Camera camera, const TestBackend& backend);
    ~Tour();

    /// Hands the screen to the camera, provided that it shows `proof`: a text, or the file of a picture.
    void save(std::string_view name, std::string_view proof);
    /// Presses the text or picture, and lets what it opens settle.
    void press(std::string_view target);
    void goBack() { press("btn_back.png"); }
    /// Runs the game until the text or picture is on screen.
    void await(std::string_view proof, float seconds = 60);
    void await(const std::string& what, const Driver::Condition& condition, float seconds = 60);
    void scrollToEnd();
    static void require(bool holds, const std::string& what);

    /// Logs in as someone who has played for some weeks and done the tutorial.
    void signInRegular();
    /// Returns when its buttons have slid in.
    void openMenu();

    int picturesSaved() const { return saved; }

    GameDriver game;
    LivePlatform platform;

private:
    const engine::Node* find(std::string_view textOrPicture) const;

    Camera camera;
    std::string accountId;
    int saved = 0;
};

/// Signs up the other players whom the tours meet, and who fill the leaderboards.
void populate(const TestBackend& backend);
/// The object id of one of them: by default the one with a Tamil name.
std::string rivalId(const TestBackend& backend, std::string_view name = {});
/// Another, whose name ends in an emoji.
inline constexpr char kEmojiRivalName[] = "Kofi🔥";

void tourLogin(Tour& tour);
void tourMenus(Tour& tour);
void tourSocial(Tour& tour);
void tourStore(Tour& tour);
void tourWheel(Tour& tour);
void tourTutorial(Tour& tour);
void tourTimedGame(Tour& tour);
void tourComputerMatch(Tour& tour);
void tourOnlineMatch(Tour& tour);
void tourChallenge(Tour& tour);
void tourNames(Tour& tour);

struct Route {
    const char* name;
    void (*walk)(Tour&);
};

/// Between them they reach every screen, popup and dialog.
inline const std::vector<Route> kRoutes{{"login", tourLogin},        {"menus", tourMenus},
                                        {"social", tourSocial},      {"store", tourStore},
                                        {"wheel", tourWheel},        {"tutorial", tourTutorial},
                                        {"timed", tourTimedGame},    {"computer", tourComputerMatch},
                                        {"online", tourOnlineMatch}, {"challenge", tourChallenge},
                                        {"names", tourNames}};
