#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class Array;
class Node;
class Texture;
}  // namespace engine

/// Small helpers that every subsystem calls, and the few objects that several screens share.
class Commons {
public:
    static constexpr engine::Size kDesignSize{1920, 1080};
    static constexpr int kNoSound = -1;
    static constexpr int kPushPopupZOrder = 2000;

    static Commons* getInstance();

    /// The signed-in player's picture; null until it has been downloaded.
    engine::RefPtr<engine::Texture> userProfileTexture;
    /// The newest unanswered pop-up of each kind. It follows the player from screen to screen.
    engine::RefPtr<engine::Node> challengeNotifLayer;
    engine::RefPtr<engine::Node> friendRequestNotifLayer;
    /// The older unanswered ones, oldest first. They follow the player too, under the newest of their kind,
    /// and each takes its place in turn once it has been answered.
    std::vector<engine::RefPtr<engine::Node>> waitingPopups;

    // --- Push pop-ups ---

    /// Puts the held and the waiting pop-ups on top of the running scene. A screen calls it from onEnter() or
    /// later.
    static void showHeldPopups();
    static void dropHeldPopups();

    // --- Sound and vibration, as far as the player has them switched on ---

    /// Answers the effect's id, or kNoSound.
    static int playSound(std::string_view file);
    static int playClickSound();
    static void stopMusicWithInt(int id);
    static void vibratePhone();

    // --- Numbers and data tables ---

    /// LevelTable also gives the progress and the star.
    static int calculateLevelFromXpPoints(int xp);
    /// The rows of a data table, or null. They live until the end of the frame.
    static engine::Array* parseJson(std::string_view file);
    /// The pictures of a level's star.
    static std::string returnPrimaryColor(int colour);
    static std::string returnSecondaryColor(int colour);
    /// "99 999", "100K", "2M".
    static std::string returnStringOfInt(int number);

    // --- The calendar. Days of the year run from 1 to 366. ---

    static int getCurrentDay();
    static int getSavedDay();
    static void saveCurrentDay();
    /// Whether today comes after the saved day, in whatever year that was.
    static bool isNewDay();
    static void saveCurrentDateandTime();

    // --- Layout ---

    /// The visible width over the design width.
    static float widthScale();
    /// Gives each child of the node widthScale().
    static void makeFullWidth(engine::Node* node);
    static void makeFullWidthSingle(engine::Node* node);
    /// For what would outgrow its share of the height on a wide screen, which is no taller than any other.
    static void limitScale(engine::Node* node, float largest);
    /// The scale at which what is `width` wide takes up `room`, kept within [smallest, largest]: how a part
    /// fits the free width beside the board or between two others.
    static float fittingScale(float room, float width, float smallest = 0, float largest = 1);
    /// Stretches the node to the visible size.
    static void makeExactFit(engine::Node* node);
    static void makeWithFixedHeight();

    // --- Network. The answers arrive as the notifications of App/Notifications.h. ---

    /// Posts notif::kInternetConnectivity, once.
    static void checkInternetConnectivity();

    /// Write one text of the user object to the backend only, and nothing while nobody is signed in. The
    /// backend refuses a player's own write of a counter: to change the player's record, use App/Counters.h.
    static void updateDataBaseStringValue(std::string_view key, const std::string& value);

    /// Posts notif::kUserLoaded, or nothing on failure.
    static void loadUserFromPraseWithID(std::string_view objectId);

    /// The leaderboards and the player's rank on them. These show the busy indicator and network errors.
    static void loadAllUserFromParse();
    static void loadWinStreakUsersFromParse();
    static void loadAllUserRank();
    static void loadWinStreakUsersFromParseRank();
};
