/*
 * Declares a screen that is both data source and delegate for two tables, and keeps the state of
 * each ranking in one Ranking. The same methods serve both: they are handed a Ranking, or find it
 * from the table that calls. The pointers in a Ranking start as null and double as its loading
 * state, and openRanking names the one on show.
 */
#pragma once

#include "engine/core/Containers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"

class CustomTableView;
class JsonNumber;
class LeaderBoardRow;
class PopupFrame;
namespace engine {
class Button;
}

/// The best players by winnings and by win streak, one tab each, above a row with the player's own rank.
class LeaderBoardScene : public engine::Layer,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
public:
    static engine::Scene* createScene() { return engine::makeSceneWith<LeaderBoardScene>(); }
    bool init();

private:
    /// What sets the two rankings apart.
    struct Kind;
    // Defined in the source file, where Kind is complete. A Ranking holds only a reference, so the
    // declaration is enough here.
    static const Kind kAllTime;
    static const Kind kWinStreak;

    /// A ranking is fetched when its tab is first opened, and then kept.
    struct Ranking {
        const Kind& kind;
        // Holds on to the array for as long as the ranking lives, since the table asks for users
        // again whenever it needs a cell.
        engine::RefPtr<engine::Array> users;
        engine::Button* tab = nullptr;
        // Null until the users have arrived, which is also the test for whether they must still be
        // fetched.
        CustomTableView* table = nullptr;
        // Null until the player's place is known, from the list or from the separate rank request.
        LeaderBoardRow* ownRow = nullptr;
    };

    void onEnter() override;
    void createUI();
    void registerNotifications();

    void onLoadAllTimeKingUsers(engine::Array* users);
    void onLoadWinStreakUsers(engine::Array* users);
    void onLoadAllTimeKingUsersRank(const JsonNumber* count);
    void onLoadWinStreakUsersRank(const JsonNumber* count);
    void onUsersLoaded(Ranking& ranking, engine::Array* users);
    void onRankLoaded(Ranking& ranking, int rank);
    void createTable(Ranking& ranking);
    void createOwnRow(Ranking& ranking, engine::Dictionary* user, int index);
    float ownRowY() const;
    float tableHeight() const;
    void createTabs();
    void onAllTimeUserPressed() { onTabPressed(allTime); }
    void onWinStreakUserPressed() { onTabPressed(winStreak); }
    void onTabPressed(Ranking& ranking);
    void showOpenRanking();
    void showPlayerProfile(const engine::Dictionary* user);
    void onBackPressed();

    Ranking& rankingOf(const engine::TableView* table);
    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    // Left empty because taps are handled in tableCellTouchedWithTouch(), which also gets the
    // touch that the row needs.
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellTouchedWithTouch(engine::TableView* table, engine::TableViewCell* cell,
                                   const engine::Touch& touch) override;
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;

    Ranking allTime{kAllTime};
    Ranking winStreak{kWinStreak};
    // Points at one of the two members above and is never null. All time is open at first,
    // matching the list that onEnter() requests.
    const Ranking* openRanking = &allTime;
    PopupFrame* frame = nullptr;
    /// Never shown: it gives the cells their size.
    engine::RefPtr<engine::Node> rowTemplate;
};
