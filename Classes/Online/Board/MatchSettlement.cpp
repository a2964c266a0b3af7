#include "Online/Board/MatchSettlement.h"

#include <algorithm>

#include "App/Config.h"
#include "App/GameData.h"
#include "App/Notifications.h"
#include "App/SHUtils.h"
#include "Match/Results/MatchStatistics.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/Board/KeptEvidence.h"
#include "Online/Board/RefereeWords.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Service.h"
#include "engine/core/Strings.h"
#include "engine/core/WallClock.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"

using namespace engine;
using keptevidence::Verdict;

namespace {

/// A room that lives on is asked again this often; it ends two minutes after its last player has gone.
constexpr double kAskAgainSeconds = 20;
/// The relay forgets an ended room in ten minutes, after which it can tell nothing. A match that cannot be
/// asked after for far longer is given up, with its fee spent.
constexpr std::time_t kGiveUpSeconds = 60 * 60;

}  // namespace

MatchSettlement& MatchSettlement::instance() {
    return service<MatchSettlement>();
}

MatchSettlement::MatchSettlement() {
    const auto clock = [this] {
        return relay::Milliseconds(static_cast<std::int64_t>(elapsedSeconds * 1000));
    };
    client = std::make_unique<relay::Client>(static_cast<relay::Listener&>(*this),
                                             NetworkLogic::clientConfig(clock));
    director().scheduleEveryFrame(lifetime, [this](float seconds) { callService(seconds); });
}

MatchSettlement::~MatchSettlement() = default;

void MatchSettlement::settleLater(const std::string& key) {
    if (!openmatches::find(key)) return;
    handedOver.insert(key);
    nextAskAt = std::min(nextAskAt, elapsedSeconds);
}

void MatchSettlement::settleAllLater() {
    for (const openmatches::OpenMatch& match : openmatches::all()) {
        handedOver.insert(match.key());
    }
    nextAskAt = elapsedSeconds;
}

void MatchSettlement::callService(float seconds) {
    elapsedSeconds += seconds;
    if (busy) return client->service();
    if (!handedOver.empty() && elapsedSeconds >= nextAskAt) askNext();
}

void MatchSettlement::askNext() {
    while (!handedOver.empty()) {
        const std::string key = *handedOver.begin();
        asking = openmatches::find(key);
        if (!asking) {
            handedOver.erase(key);
            continue;
        }
        // Another account's match waits until that account plays here again.
        if (asking->objectId != SHUtils::getCurrentUserObjID()) break;
        if (wallClock().now() - asking->openedAt > kGiveUpSeconds) {
            settle(*asking, {Verdict::Spent});
            continue;
        }
        tryAgainLater();
        client->setServer(serverFor(*asking));
        busy = client->connect();
        return;
    }
    tryAgainLater();
}

// The process that held the room first. While that cannot be reached, the others of its region in turn, which
// hold the room's record too.
std::string MatchSettlement::serverFor(const openmatches::OpenMatch& match) const {
    const std::vector<std::string> others = otherServers(match);
    if (unreachedDials == 0 || others.empty()) return match.server;
    return others[(unreachedDials - 1) % others.size()];
}

std::vector<std::string> MatchSettlement::otherServers(const openmatches::OpenMatch& match) {
    std::vector<std::string> servers = relayAddresses();
    std::erase(servers, match.server);
    return servers;
}

void MatchSettlement::tryAgainLater() {
    nextAskAt = elapsedSeconds + kAskAgainSeconds;
}

// The process that held the room is the one that we dialled; its own region has no address.
void MatchSettlement::onAvailableRegions(const std::vector<std::string>& regions,
                                         const std::vector<std::string>& servers) {
    const auto own = std::ranges::find(servers, "");
    client->selectRegion(regions[own == servers.end() ? 0 : own - servers.begin()]);
}

void MatchSettlement::onConnectAnswer(relay::Error error) {
    if (error != relay::Error::None) {
        // Each other process is tried at once, and then the round starts again at the usual pace.
        if (asking && ++unreachedDials <= otherServers(*asking).size()) nextAskAt = elapsedSeconds;
        return hangUp();
    }
    if (!asking || !client->opLookUpSeat(asking->room, asking->playerNr, asking->seatKey)) {
        return hangUp();
    }
}

void MatchSettlement::onLookUpAnswer(relay::Error error, const std::vector<relay::ForwardedEvent>& kept) {
    unreachedDials = 0;
    const keptevidence::Finding finding =
        keptevidence::judge(kept, asking->room, asking->playerNr, asking->match, error);
    log("the relay tells of an open match: %i, verdict %i", static_cast<int>(error),
        static_cast<int>(finding.verdict));
    if (finding.verdict != Verdict::Undecided) {
        settle(*asking, finding);
        nextAskAt = elapsedSeconds;
    }
    hangUp();
}

// The end is counted, and the match closed, in this one frame, which the settings store saves whole. Only
// then is the player told.
void MatchSettlement::settle(const openmatches::OpenMatch& match, const keptevidence::Finding& finding) {
    handedOver.erase(match.key());
    if (!openmatches::find(match.key())) return;
    std::optional<RefereeVerdict> handed;
    if (finding.word)
        handed = refereewords::handOver(*finding.word, match.playerNr, match.seatKey, match.objectId);
    // Whatever the verdict, the screen that is up shows the counts as they are once the match is closed.
    struct Announce {
        ~Announce() { notifications().post(notif::kCountersChanged); }
    } announce;
    switch (finding.verdict) {
        case Verdict::Won:
        case Verdict::Lost: {
            GameData result;
            result.entryFee = match.entryFee;
            result.enteredMatch = match.entered;
            result.winningPoints = match.winningPoints;
            result.losingPoints = match.losingPoints;
            result.opponentIsBot = true;  // the opponent's record is not at hand
            result.lastGameWinner =
                finding.verdict == Verdict::Won ? GameData::kLocalPlayerWon : GameData::kOpponentWon;
            result.openMatch = match.key();
            result.verdict = handed;
            recordMatchResult(result);
            return finding.verdict == Verdict::Won
                       ? MessageBox::show(
                             format("The match was decided while you were away. You win %i coins.",
                                    2 * match.entryFee),
                             "You win")
                       : MessageBox::show("The match was decided while you were away. You lost it.",
                                          "You Lose");
        }
        case Verdict::CalledOff:
            openmatches::keepVerdict(match.key(), *handed);
            if (const auto told = openmatches::callOff(match.key()))
                MessageBox::show(*told, "Connection lost");
            return;
        case Verdict::Spent:
        case Verdict::Undecided: openmatches::close(match.key()); return;
    }
}

void MatchSettlement::hangUp() {
    client->disconnect();
}

void MatchSettlement::onDisconnectAnswer() {
    busy = false;
    asking.reset();
}

void MatchSettlement::onConnectionError(relay::Error /*error*/) {
    onDisconnectAnswer();
}
