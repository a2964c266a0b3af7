/*
 * Shows two rankings on one screen and lets tabs switch between them. init() registers the
 * observers and onEnter() requests the all-time list; answers come back as notifications, not as
 * return values. The first list builds the tabs, its table and perhaps the player's own row, and
 * the win-streak list is fetched once its tab is pressed. A player who is not in a list gets the
 * own row from a second request, for the rank alone. showOpenRanking() has to follow each change
 * to tabs, tables or own rows, because it alone sets what is visible.
 */
#include "Menus/LeaderBoard/LeaderBoardScene.h"

#include <algorithm>
#include <optional>

#include "App/Commons.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/SHUtils.h"
#include "Menus/LeaderBoard/CustomTableView.h"
#include "Menus/LeaderBoard/LeaderBoardRow.h"
#include "Menus/MainMenuScene.h"
#include "Popups/Profile/PublicViewProfileLayer.h"
#include "Widgets/Buttons.h"
#include "Widgets/PopupFrame.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

using namespace engine;

struct LeaderBoardScene::Kind {
    /// For the log.
    const char* tableName;
    // Given to the table view and read back by rankingOf(), so the two kinds must keep different
    // tags.
    int tableTag;
    bool winStreakMode;
    // Starts the fetch and returns nothing: the users arrive later through the observers set in
    // registerNotifications().
    void (*loadUsers)();
    // Used when the loaded users do not include the player, to learn the rank by itself.
    void (*loadRank)();
};

const LeaderBoardScene::Kind LeaderBoardScene::kAllTime{
    .tableName = "all time",
    .tableTag = 1,
    .winStreakMode = false,
    .loadUsers = Commons::loadAllUserFromParse,
    .loadRank = Commons::loadAllUserRank,
};

const LeaderBoardScene::Kind LeaderBoardScene::kWinStreak{
    .tableName = "win streak",
    .tableTag = 3,
    .winStreakMode = true,
    .loadUsers = Commons::loadWinStreakUsersFromParse,
    .loadRank = Commons::loadWinStreakUsersFromParseRank,
};

namespace {

constexpr char kRowPicture[] = "leader_row_silver.png";
constexpr char kRowName[] = "Cell";
constexpr char kOpenTabPicture[] = "Leader_buttonpressed.png";
constexpr char kClosedTabPicture[] = "Leader_button.png";

constexpr int kTableZOrder = 1;
// Over the table at 1 and under an opened profile at 1000.
constexpr int kOwnRowZOrder = 500;
constexpr int kProfileZOrder = 1000;

// Fractions of the screen.
constexpr float kTableLeft = 0.065f;
constexpr float kTableTop = 0.695f;
constexpr float kTabY = 0.79f;

// Returns a zero-based index, so the leader gives 0. There is no value when nobody is logged in,
// the list is empty or the id is not in it.
std::optional<int> ownIndexIn(const Array& users) {
    if (!SHUtils::isCurrentUserLogedin()) return std::nullopt;
    const std::string ownId = SHUtils::getCurrentUserObjID();
    for (int index = 0; index < std::ssize(users); ++index) {
        if (json::textField(json::objectAt(&users, index), keys::kObjectId) == ownId) return index;
    }
    return std::nullopt;
}

}  // namespace

bool LeaderBoardScene::init() {
    log("Init Called");
    SHUtils::ShowFlurryEventWithTime("Leader board screen");
    createUI();
    return true;
}

void LeaderBoardScene::onEnter() {
    allTime.kind.loadUsers();
    Commons::showHeldPopups();
}

void LeaderBoardScene::createUI() {
    // Observers go in before onEnter() sends the first request, so its answer finds them.
    registerNotifications();

    // Scaled in the same way as the visible rows: boundingBox() then gives a row's size on this
    // screen, while height() stays the unscaled one. ownRowY() needs both.
    rowTemplate = ImageView::create(kRowPicture);
    Commons::makeFullWidthSingle(rowTemplate);
    frame = PopupFrame::addTo(*this,
                              {.title = "LEADERBOARD",
                               .panel = "friend_list_scroll.png",
                               .panelY = 0.38f,
                               .titleSize = 65,
                               .titleOutline = 6},
                              [this] { onBackPressed(); });
}

void LeaderBoardScene::registerNotifications() {
    observe<Array>(notif::kAllTimeUsers, [this](Array* users) { onLoadAllTimeKingUsers(users); });
    observe<Array>(notif::kWinStreakUsers, [this](Array* users) { onLoadWinStreakUsers(users); });
    observe<JsonNumber>(notif::kAllTimeRank,
                        [this](JsonNumber* count) { onLoadAllTimeKingUsersRank(count); });
    observe<JsonNumber>(notif::kWinStreakRank,
                        [this](JsonNumber* count) { onLoadWinStreakUsersRank(count); });
    observe<Dictionary>(LeaderBoardRow::kShowPlayerProfile,
                        [this](Dictionary* user) { showPlayerProfile(user); });
}

void LeaderBoardScene::onLoadAllTimeKingUsers(Array* users) {
    log("LeaderBoardScene::onLoadAllTimeKingUsers");
    // onEnter() asks for the list each time it runs, so an answer may find the table already
    // built. Leaving here keeps the first list and stops createTabs() from adding a second pair of
    // buttons.
    if (!users || allTime.table) return;
    log("my rank is %i", ownIndexIn(*users).value_or(-1));
    // The tabs wait for this list, so no tab can ask for the win-streak users before it has
    // arrived.
    createTabs();
    onUsersLoaded(allTime, users);
}

void LeaderBoardScene::onLoadWinStreakUsers(Array* users) {
    if (!users || winStreak.table) return;
    if (const std::optional<int> ownIndex = ownIndexIn(*users)) log("i value is %i", *ownIndex);
    onUsersLoaded(winStreak, users);
}

void LeaderBoardScene::onLoadAllTimeKingUsersRank(const JsonNumber* count) {
    if (!count) return;
    log("LeaderBoardScene::onLoadAllTimeKingUsersRank: Rank: %i", count->intValue);
    onRankLoaded(allTime, count->intValue);
}

void LeaderBoardScene::onLoadWinStreakUsersRank(const JsonNumber* count) {
    if (count) onRankLoaded(winStreak, count->intValue);
}

void LeaderBoardScene::onUsersLoaded(Ranking& ranking, Array* users) {
    // Stored before createTable(), which reloads the table: the data source methods read their
    // count and their rows from this array.
    ranking.users = users;
    createTable(ranking);

    if (const std::optional<int> ownIndex = ownIndexIn(*users)) {
        createOwnRow(ranking, json::objectAt(users, *ownIndex), *ownIndex);
    } else {
        log("loading all user ranks");
        ranking.kind.loadRank();
    }
    showOpenRanking();
}

// Turns a one-based rank into the zero-based index a row takes: rank 5 gives 4, and both 1 and 0
// give 0. An own row that exists already stays, whether it came from the list or from an earlier
// rank.
void LeaderBoardScene::onRankLoaded(Ranking& ranking, int rank) {
    if (ranking.ownRow) return;
    // The rank is 0 when the backend does not know yet of a value that beats everybody's.
    createOwnRow(ranking, SHUtils::getCurrentuser(), std::max(rank, 1) - 1);
    // The player may have changed tabs while the rank was on its way, and the new row would then
    // lie over the other ranking.
    showOpenRanking();
}

void LeaderBoardScene::createTable(Ranking& ranking) {
    const Size viewSize{width(), tableHeight()};

    // Kept in the ranking before the reload, because tableCellAtIndex() reaches the table through
    // ranking.table.
    ranking.table = CustomTableView::create(this, viewSize, ranking.kind.tableTag);
    ranking.table->reuseCells = true;
    ranking.table->setDelegate(this);
    ranking.table->reloadData();
    // The y is the top line less the table's height. On a screen 1000 high with a table of 555
    // that is 695 - 555 = 140.
    add(ranking.table, {kTableLeft * width(), kTableTop * height() - tableHeight()}, kTableZOrder);
}

/// The table ends above the own row, which would otherwise hide the last rank for good.
float LeaderBoardScene::tableHeight() const {
    // Takes the own row's middle and half its scaled height off the top line. With a screen 1000
    // high and a row 100 high scaled to 80, ownRowY() is 100, and the table gets 695 - 100 - 40 =
    // 555.
    return kTableTop * height() - ownRowY() - rowTemplate->boundingBox().height / 2;
}

// Serves both ways of learning the rank: the user comes from the list, or from the current user
// when only the rank was fetched. The caller must make sure that there is no own row yet, and call
// showOpenRanking() afterwards.
void LeaderBoardScene::createOwnRow(Ranking& ranking, Dictionary* user, int index) {
    LeaderBoardRow* row = LeaderBoardRow::create("leader_row_yellow.png", ranking.kind.winStreakMode);
    row->loadRowWithPlayerInfoAtIndex(user, index, Commons::getInstance()->userProfileTexture);
    Commons::makeFullWidthSingle(row);
    ranking.ownRow = add(row, {width() / 2, ownRowY()}, kOwnRowZOrder);
}

/// One row's height above the bottom, and inside the frame whether the rows are scaled up or down.
float LeaderBoardScene::ownRowY() const {
    return std::max(rowTemplate->height(), rowTemplate->boundingBox().height);
}

void LeaderBoardScene::createTabs() {
    const auto addTab = [this](const char* title, float x, std::function<void()> onClick) {
        return frame->place(makeTitledButton(kClosedTabPicture, title, 35, std::move(onClick)), x, kTabY);
    };
    allTime.tab = addTab("All Time King", 0.33f, [this] { onAllTimeUserPressed(); });
    winStreak.tab = addTab("Current Win Streak", 0.67f, [this] { onWinStreakUserPressed(); });
}

// Switches at once, before any data is there, so a ranking opened for the first time shows no
// table until its users arrive. A table that exists is shown again without a new request.
void LeaderBoardScene::onTabPressed(Ranking& ranking) {
    openRanking = &ranking;
    showOpenRanking();
    if (!ranking.table) ranking.kind.loadUsers();
}

void LeaderBoardScene::showOpenRanking() {
    // Either ranking may still lack its tab, table or own row, so each pointer is checked. This
    // lets the method run at any stage of loading.
    for (Ranking* ranking : {&allTime, &winStreak}) {
        const bool open = ranking == openRanking;
        if (ranking->tab) ranking->tab->setNormalPicture(open ? kOpenTabPicture : kClosedTabPicture);
        if (ranking->table) ranking->table->setVisible(open);
        if (ranking->ownRow) ranking->ownRow->setVisible(open);
    }
}

void LeaderBoardScene::showPlayerProfile(const Dictionary* user) {
    addChild(PublicViewProfileLayer::create(user), kProfileZOrder);
}

void LeaderBoardScene::onBackPressed() {
    director().replaceScene(MainMenuScene::createScene());
}

LeaderBoardScene::Ranking& LeaderBoardScene::rankingOf(const TableView* table) {
    // Any tag other than the win-streak one counts as all time, so a third table would need its
    // own case here.
    return table->tag() == winStreak.kind.tableTag ? winStreak : allTime;
}

int LeaderBoardScene::numberOfCellsInTableView(TableView* table) {
    return static_cast<int>(rankingOf(table).users->size());
}

Size LeaderBoardScene::cellSizeForTable(TableView* /*table*/) {
    // A whole number of rows fills the table: half a row would look as if the own row lay on it.
    const Size row = rowTemplate->boundingBox().size();
    // Stretches the rows to use up the remainder. A table 555 high with rows of 80 has room for
    // 6.9, so 6 rows are made 92.5 high. The lower limit of 1 prevents a division by zero when the
    // table is lower than one row.
    return {row.width, tableHeight() / std::max(std::floor(tableHeight() / row.height), 1.0f)};
}

TableViewCell* LeaderBoardScene::tableCellAtIndex(TableView* table, int index) {
    const Ranking& ranking = rankingOf(table);
    log("LeaderBoardScene::tableCellAtIndex: Add table row at idx %d on %s table", index,
        ranking.kind.tableName);
    Dictionary* user = json::objectAt(ranking.users, index);

    // A used cell already holds a row made for this table, so the win-streak mode still fits and
    // only the player and the index are replaced.
    if (TableViewCell* used = ranking.table->reuseCells ? table->dequeueCell() : nullptr) {
        used->childByName<LeaderBoardRow>(kRowName)->updateRowWithPlayerInfoAtIndex(user, index);
        return used;
    }

    LeaderBoardRow* row = LeaderBoardRow::create(kRowPicture, ranking.kind.winStreakMode);
    row->loadRowWithPlayerInfoAtIndex(user, index);
    // The name is how a reused cell and a tap find the row again, so a cell without it would break
    // both.
    row->setName(kRowName);
    // Puts the row's lower left corner on the cell's origin, where the row is added.
    row->setAnchor({0, 0});
    Commons::makeFullWidthSingle(row);
    auto* cell = make<TableViewCell>();
    cell->addChild(row);
    return cell;
}

void LeaderBoardScene::tableCellTouchedWithTouch(TableView* /*table*/, TableViewCell* cell,
                                                 const Touch& touch) {
    // The cell does not handle the tap itself. The row gets the touch, and a request to open a
    // profile comes back as the kShowPlayerProfile notification.
    cell->childByName<LeaderBoardRow>(kRowName)->forwardTap(touch);
}

void LeaderBoardScene::tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {
    log("LeaderBoardScene::tableCellWillRecycle");
}
