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
#include "Menus/Profile/PublicViewProfileLayer.h"
#include "Widgets/Buttons.h"
#include "Widgets/PopupFrame.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

using namespace engine;

struct LeaderBoardScene::Kind {
    const char* title;
    /// For the log.
    const char* tableName;
    const char* handlerName;
    float tabX;
    int tableTag;
    bool winStreakMode;
    void (*loadUsers)();
    const char* usersLoaded;
    void (*loadRank)();
    const char* rankLoaded;
};

const LeaderBoardScene::Kind LeaderBoardScene::kAllTime{
    .title = "All Time King",
    .tableName = "all time",
    .handlerName = "onLoadAllTimeKingUsers",
    .tabX = 0.33f,
    .tableTag = 1,
    .winStreakMode = false,
    .loadUsers = Commons::loadAllUserFromParse,
    .usersLoaded = notif::kAllTimeUsers,
    .loadRank = Commons::loadAllUserRank,
    .rankLoaded = notif::kAllTimeRank,
};

const LeaderBoardScene::Kind LeaderBoardScene::kWinStreak{
    .title = "Current Win Streak",
    .tableName = "win streak",
    .handlerName = "onLoadWinStreakUsers",
    .tabX = 0.67f,
    .tableTag = 3,
    .winStreakMode = true,
    .loadUsers = Commons::loadWinStreakUsersFromParse,
    .usersLoaded = notif::kWinStreakUsers,
    .loadRank = Commons::loadWinStreakUsersFromParseRank,
    .rankLoaded = notif::kWinStreakRank,
};

namespace {

constexpr char kRowPicture[] = "leader_row_silver.png";
constexpr char kRowName[] = "Cell";
constexpr char kOpenTabPicture[] = "Leader_buttonpressed.png";
constexpr char kClosedTabPicture[] = "Leader_button.png";

constexpr int kTableZOrder = 1;
constexpr int kOwnRowZOrder = 500;
constexpr int kProfileZOrder = 1000;

// Fractions of the screen.
constexpr float kTableLeft = 0.065f;
constexpr float kTableTop = 0.695f;
constexpr float kTabY = 0.79f;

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
    observeAnswers(allTime);
    observeAnswers(winStreak);
    observe<Dictionary>(LeaderBoardRow::kShowPlayerProfile,
                        [this](Dictionary* user) { showPlayerProfile(user); });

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

void LeaderBoardScene::observeAnswers(Ranking& ranking) {
    observe<Array>(ranking.kind.usersLoaded,
                   [this, &ranking](Array* users) { onUsersLoaded(ranking, users); });
    observe<JsonNumber>(ranking.kind.rankLoaded,
                        [this, &ranking](JsonNumber* count) { onRankLoaded(ranking, count); });
}

void LeaderBoardScene::onUsersLoaded(Ranking& ranking, Array* users) {
    if (!users || ranking.table) return;
    log("LeaderBoardScene::%s", ranking.kind.handlerName);
    ranking.users = users;
    createTable(ranking);

    const std::optional<int> ownIndex = ownIndexIn(*users);
    log("my rank is %i", ownIndex.value_or(-1));
    if (ownIndex) {
        createOwnRow(ranking, json::objectAt(users, *ownIndex), *ownIndex);
    } else {
        log("loading all user ranks");
        ranking.kind.loadRank();
    }

    createTab(allTime);
    createTab(winStreak);
    showOpenRanking();
}

void LeaderBoardScene::onRankLoaded(Ranking& ranking, const JsonNumber* count) {
    if (!count || ranking.ownRow) return;
    log("LeaderBoardScene::%sRank: Rank: %i", ranking.kind.handlerName, count->intValue);
    // The count is 0 when the backend does not know yet of a value that beats everybody's.
    createOwnRow(ranking, SHUtils::getCurrentuser(), std::max(count->intValue, 1) - 1);
    showOpenRanking();
}

void LeaderBoardScene::createTable(Ranking& ranking) {
    // The table ends above the own row, which would otherwise hide the last rank for good.
    const float bottom = ownRowY() + rowTemplate->boundingBox().height / 2;
    const Size viewSize{width(), kTableTop * height() - bottom};

    ranking.table = CustomTableView::create(this, viewSize, ranking.kind.tableTag);
    ranking.table->reuseCells = true;
    ranking.table->setDelegate(this);
    ranking.table->reloadData();
    add(ranking.table, {kTableLeft * width(), bottom}, kTableZOrder);
}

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

void LeaderBoardScene::createTab(Ranking& ranking) {
    if (ranking.tab) return;
    Button* tab = makeTitledButton(kClosedTabPicture, ranking.kind.title, 35,
                                   [this, &ranking] { onTabPressed(ranking); });
    ranking.tab = frame->place(tab, ranking.kind.tabX, kTabY);
}

void LeaderBoardScene::onTabPressed(Ranking& ranking) {
    openRanking = &ranking;
    showOpenRanking();
    if (!ranking.table) ranking.kind.loadUsers();
}

void LeaderBoardScene::showOpenRanking() {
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
    return table->tag() == winStreak.kind.tableTag ? winStreak : allTime;
}

int LeaderBoardScene::numberOfCellsInTableView(TableView* table) {
    return static_cast<int>(rankingOf(table).users->size());
}

Size LeaderBoardScene::cellSizeForTable(TableView* /*table*/) {
    return rowTemplate->boundingBox().size();
}

TableViewCell* LeaderBoardScene::tableCellAtIndex(TableView* table, int index) {
    const Ranking& ranking = rankingOf(table);
    log("LeaderBoardScene::tableCellAtIndex: Add table row at idx %d on %s table", index,
        ranking.kind.tableName);

    TableViewCell* cell = ranking.table->reuseCells ? table->dequeueCell() : nullptr;
    if (cell) {
        log("LeaderBoardRow::UpdateRow: rank %d", index + 1);
    } else {
        LeaderBoardRow* row = LeaderBoardRow::create(kRowPicture, ranking.kind.winStreakMode);
        row->setName(kRowName);
        row->setAnchor({0, 0});
        Commons::makeFullWidthSingle(row);
        cell = make<TableViewCell>();
        cell->addChild(row);
    }
    cell->childByName<LeaderBoardRow>(kRowName)->loadRowWithPlayerInfoAtIndex(
        json::objectAt(ranking.users, index), index);
    return cell;
}

void LeaderBoardScene::tableCellTouchedWithTouch(TableView* /*table*/, TableViewCell* cell,
                                                 const Touch& touch) {
    cell->childByName<LeaderBoardRow>(kRowName)->forwardTap(touch);
}

void LeaderBoardScene::tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {
    log("LeaderBoardScene::tableCellWillRecycle");
}
