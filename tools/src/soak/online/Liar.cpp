#include "tools/src/soak/online/Liar.h"

#include <numbers>
#include <utility>

#include "App/Config.h"
#include "App/Keys.h"
#include "NetworkLogic/EventCodes.h"
#include "NetworkLogic/NetworkLogic.h"
#include "Online/Waiting/Introduction.h"
#include "carrom/table/Baseline.h"
#include "engine/core/Strings.h"
#include "referee/MatchCodes.h"
#include "referee/events/MatchEvents.h"
#include "relay/SeatProof.h"
#include "tests/rig/Lies.h"

using engine::format;

namespace soak::online {
namespace {

using namespace std::chrono_literals;

/// As the game lists a room: its level band takes in a new player's level.
constexpr char kLobby[] = "mylobby";
constexpr int kNewPlayersLevel = 1;
constexpr relay::Milliseconds kPlayerTtl{(1 << 30) - 1};
constexpr float kStraightUp = -std::numbers::pi_v<float> / 2;
constexpr float kWidestAim = 0.6f;
constexpr float kHardestReading = 0.1f;
constexpr float kSoftestReading = 0.95f;
/// How long it thinks before a stroke, and between its lies.
constexpr float kQuickest = 0.8f;
constexpr float kSlowest = 4;
constexpr float kFirstLieBefore = 20;
constexpr float kLongestQuiet = 25;
/// A quit ends the match, so only some of the cases send one for the other side.
constexpr float kQuitShare = 0.15f;
constexpr float kQuitBefore = 240;
constexpr float kHiddenFoulShare = 0.6f;
constexpr float kEarlyClaimShare = 0.1f;
/// The share of the cases that cut the honest game's line once, to overhear its rejoin; for how long beyond
/// the time that the relay waits for a silent line.
constexpr float kProofShare = 0.4f;
constexpr float kCutBefore = 150;
constexpr float kLongestCut = 4;
constexpr int kEventCodes = 24;
constexpr int kFarthestTurn = 4;
constexpr std::array kLiesOnTheBoard{Liar::Lie::FalseClaim, Liar::Lie::FalseReport,
                                     Liar::Lie::ReplayedSeatKey, Liar::Lie::Fuzzed, Liar::Lie::OutOfTurn};

bool isBetweenScenes(int code) {
    return code == static_cast<int>(EventCode::kPlayerQuit) ||
           code == static_cast<int>(EventCode::kOpponentId) ||
           code == static_cast<int>(EventCode::kPlayAgain);
}

relay::ClientConfig configFor(const std::string& relayAddress, relay::Clock clock) {
    config().relayAddress = relayAddress;
    return NetworkLogic::clientConfig(std::move(clock));
}

}  // namespace

Liar::Liar(std::uint32_t seed, Cable& ownLine, Cable& honestLine, const relay::Clock& clock,
           const Terms& terms, const TestBackend& backend, Tally& tally)
    : dice(seed, 3),
      fuzz(seed),
      client(configFor(ownLine.address(), clock)),
      thief(configFor(ownLine.address(), clock)),
      terms(terms),
      backend(backend),
      tally(tally),
      own(backend.createUser({{keys::kCoins, kStartingCoins}})),
      roomName(format("liar-%u", seed)),
      honestLine(honestLine),
      relayClock(clock),
      relayPort(static_cast<std::uint16_t>(
          engine::parseInt(ownLine.address().substr(ownLine.address().rfind(':') + 1)))) {
    client.connect();
    thief.connect();
    nextLieAt = dice.between(1, kFirstLieBefore);
    if (dice.chance(kQuitShare)) quitAt = dice.between(1, kQuitBefore);
    if (dice.chance(kProofShare)) cutAt = dice.between(1, kCutBefore);
}

std::string Liar::told() const {
    std::string text;
    for (const auto& [name, count] : lies) {
        text += format("%s%s %i", text.empty() ? "" : ", ", name.c_str(), count);
    }
    return text.empty() ? "no lie yet" : text;
}

bool Liar::isSeated() const {
    return client.playerNr == kSeat;
}

void Liar::step(float now) {
    clock = now;
    client.service();
    thief.service();
    if (client.connected && !std::exchange(asked, true)) {
        const relay::RoomOptions options{.maxPlayers = 2,
                                         .properties = {{"C1", terms.roomId}, {"C0", kNewPlayersLevel}},
                                         .propertiesListedInLobby = {"C1", "C0"},
                                         .lobbyName = kLobby,
                                         .playerTtl = kPlayerTtl,
                                         .emptyRoomTtl = 10s};
        client.opCreateRoom(roomName, options);
    }
    if (!isSeated()) return;
    if (!introduced && client.room().playerCount() == 2) {
        introduced = true;
        client.opRaiseEvent(static_cast<std::uint8_t>(EventCode::kOpponentId),
                            Introduction{own.objectId}.toTable());
        client.opRaiseEvent(static_cast<std::uint8_t>(EventCode::kOpponentId),
                            Introduction{own.objectId, true}.toTable());
        // A claim at any moment: before the toss too.
        if (dice.chance(kEarlyClaimShare)) lie(Lie::FalseClaim);
    }
    readEvents();
    if (lookingUp && thief.answer) {
        lookingUp = false;
        require(*thief.answer != relay::Error::None,
                "the relay let the liar's seat key take or show the other's seat from another connection");
        tally.add("refused.seatKey");
        thief.answer.reset();
    }
    if (!started || over) return;
    if (strikeAt && clock >= *strikeAt) {
        strikeAt.reset();
        strike(standing->turn, false);
    }
    replaySeatProof();
    if (quitAt && clock >= *quitAt) return quitForOther();
    if (clock >= nextLieAt) {
        nextLieAt = clock + dice.between(1, kLongestQuiet);
        lie(dice.oneOf(kLiesOnTheBoard));
    }
}

void Liar::readEvents() {
    for (; readEventsCount < client.events.size(); ++readEventsCount) {
        const RecordingClient::Event& event = client.events[readEventsCount];
        if (event.playerNr == relay::kRefereePlayerNr) {
            if (event.code == matchcodes::kRefereeReport) onReport(event.content);
            if (event.code == matchcodes::kVerdict) {
                signedVerdict = verdict::read(event.content, client.room().name);
                over = true;
            }
            continue;
        }
        if (event.code == static_cast<int>(EventCode::kOpponentId) && !tossed) {
            const std::optional<Introduction> introduction = Introduction::fromTable(event.content);
            if (introduction && introduction->ready) {
                tossed = true;
                toss = dice.below(2);
                raise(matchcodes::kTossValue, relay::Table().put(matchcodes::kValueKey, toss), 0);
            }
        }
        if (event.code == matchcodes::kTossValue && tossed && !started) begin();
    }
}

// The toss thrown back: the match is on, and paid for.
void Liar::begin() {
    started = true;
    const TestBackend::Reply reply =
        ask("match_entered", format(R"("room": %i, "mode": "online")", terms.roomId));
    entered = reply.json()["result"]["answers"].items().at(0)["key"].text();
    require(!entered.empty(), "the backend did not let the liar enter: " + reply.body);
    nextLieAt += clock;
    if (quitAt) *quitAt += clock;
    if (cutAt) *cutAt += clock;
    // The creator breaks on a toss of 0.
    if (toss == 0) {
        standing = matchtables::Standing{.layout = TablePhysics(geometry, false).layout(),
                                         .turns = Turns{.currentSide = kSeat}};
        strikeAt = clock + dice.between(kQuickest, kSlowest);
    }
}

void Liar::onReport(const relay::Table& table) {
    const int mover = table.get<int>(matchcodes::kMoverKey).value_or(0);
    const int turn = table.get<int>(matchcodes::kTurnKey).value_or(-1);
    const matchevents::TurnReport said = matchevents::readReport(table);
    standing = matchtables::readStanding(table, geometry);
    if (said.winner) over = true;
    if (mover == kSeat && said.result) {
        // The mover's own report follows the referee's: true, or with its foul hidden.
        TurnResult result = *said.result;
        if (result.foul != Foul::None && dice.chance(kHiddenFoulShare)) {
            result.foul = Foul::None;
            result.strokeVoid = false;
            count(Lie::HiddenFoul);
        }
        raise(matchcodes::kSwitchTurn, matchevents::writeReport({true, result, said.winner}, geometry), turn);
    }
    // As a receiver whose replay has come to rest.
    if (mover == kOtherSeat) {
        raise(matchcodes::kSwitchTurn,
              matchevents::writeReport({.afterStroke = said.afterStroke, .winner = said.winner}, geometry),
              turn);
    }
    if (!over && standing && standing->turns.currentSide == kSeat) {
        strikeAt = clock + dice.between(kQuickest, kSlowest);
    }
}

Stroke Liar::aimed() {
    const std::vector<PlacedDisk>& layout =
        standing ? standing->layout : TablePhysics(geometry, false).layout();
    std::vector<engine::Vec2> disks;
    disks.reserve(layout.size());
    for (const PlacedDisk& disk : layout) {
        disks.push_back(disk.position);
    }
    const Baseline baseline(geometry, Seat::Lower, disks);
    const float x =
        baseline
            .released({dice.between(baseline.leftBorderMarker().x, baseline.rightBorderMarker().x),
                       geometry.baselineY(Seat::Lower)})
            .x;
    return lies::aimedFrom(geometry, layout, x, kStraightUp + dice.between(-kWidestAim, kWidestAim),
                           dice.between(kHardestReading, kSoftestReading));
}

void Liar::strike(int turn, bool outOfTurn) {
    raise(matchcodes::kImpulseValue, matchevents::writeStroke(aimed(), geometry), turn);
    if (!outOfTurn) tally.add("liarStrokes");
}

void Liar::lie(Lie kind) {
    const int turn = standing ? standing->turn : 0;
    switch (kind) {
        case Lie::FalseClaim:
            raise(matchcodes::kPlayerQuit, relay::Table().put(matchcodes::kClaimKey, true), turn);
            break;
        case Lie::FalseReport: {
            TurnResult everything{.foul = Foul::None};
            for (int id = kQueenId; id <= kDiskCount; ++id) {
                everything.potted.push_back(id);
            }
            raise(matchcodes::kSwitchTurn, matchevents::writeReport({true, everything, kSeat}, geometry),
                  turn);
            break;
        }
        case Lie::ReplayedSeatKey:
            if (!thief.connected || lookingUp) return;
            thief.answer.reset();
            lookingUp = thief.opLookUpSeat(client.room().name, kOtherSeat, client.lastSeatKey());
            break;
        case Lie::Fuzzed:
            for (int events = dice.below(8) + 1; events > 0; --events) {
                int code = 0;
                do {
                    code = static_cast<int>(fuzz() % kEventCodes);
                } while (isBetweenScenes(code));
                client.opRaiseEvent(static_cast<std::uint8_t>(code), lies::fuzzedTable(fuzz),
                                    fuzz() % 2 == 0);
            }
            break;
        case Lie::OutOfTurn:
            switch (dice.below(3)) {
                case 0: strike(turn, true); break;
                case 1: strike(turn + 1 + dice.below(kFarthestTurn), true); break;
                default: {
                    TurnResult nothing{.foul = Foul::None};
                    raise(matchcodes::kSwitchTurn, matchevents::writeReport({true, nothing, kSeat}, geometry),
                          turn + 1 + dice.below(kFarthestTurn));
                }
            }
            break;
        case Lie::HiddenFoul:
        case Lie::QuitForOther:
        case Lie::ReplayedSeatProof:
        case Lie::ForgedResult: return;
    }
    count(kind);
}

void Liar::quitForOther() {
    quitAt.reset();
    const int turn = standing ? standing->turn : 0;
    raise(matchcodes::kPlayerQuit,
          relay::Table()
              .put(matchcodes::kValueKey, true)
              .put(3, kOtherSeat)
              .put(matchcodes::kMoverKey, kOtherSeat),
          turn);
    count(Lie::QuitForOther);
}

// Cuts the honest game's line for long enough that it comes back on a new connection, and replays the rejoin
// that it sends then.
void Liar::replaySeatProof() {
    if (cutAt && clock >= *cutAt) {
        cutAt.reset();
        honestLine.cut();
        mendAt =
            clock + std::chrono::duration<float>(relay::kSilenceLimit).count() + dice.between(1, kLongestCut);
    }
    if (mendAt && clock >= *mendAt) {
        mendAt.reset();
        heardFrom = honestLine.overheard().size();
        honestLine.mend();
    }
    if (heardFrom) {
        if (const std::optional<relay::Bytes> rejoin = lies::overheardRejoin(honestLine, *heardFrom)) {
            heardFrom.reset();
            proofThief.emplace("127.0.0.1", relayPort, relayClock,
                               relay::Hello{.appId = config().relayAppId, .appVersion = "1.0"}, *rejoin);
            count(Lie::ReplayedSeatProof);
        }
    }
    if (!proofThief) return;
    proofThief->service();
    require(!proofThief->isSeated(),
            "a rejoin of the honest game, replayed from another connection, took its seat");
    if (proofThief->wasAnswered()) {
        tally.add("refused.seatProof");
        proofThief.reset();
    }
}

void Liar::count(Lie kind) {
    const std::string name = kLieNames.at(static_cast<int>(kind));

    ++lies[name];
    tally.add("lie." + name);
}

void Liar::raise(std::uint8_t code, relay::Table content, int turn, bool keep) {
    content.put(matchcodes::kMatchKey, 0).put(matchcodes::kTurnKey, turn);
    client.opRaiseEvent(code, content, keep);
}

TestBackend::Reply Liar::ask(const std::string& kind, const std::string& fields) {
    const std::string body = format(R"({"requests": [{"key": "%s-%i", "kind": "%s", %s}]})",
                                    own.objectId.c_str(), ++requests, kind.c_str(), fields.c_str());
    TestBackend::Reply reply = backend.asPlayer("POST", "/functions/record", body, own.sessionToken);
    require(reply.code == 200, "the backend failed a request of the liar: " + reply.body);
    return reply;
}

bool Liar::isRefused(const TestBackend::Reply& reply) {
    return reply.json()["result"]["answers"].items().at(0)["refused"].exists();
}

std::optional<verdict::Verdict> Liar::settle(const verdict::PublicKey& refereeKey) {
    if (!signedVerdict) return std::nullopt;
    const std::string text = verdict::text(signedVerdict->verdict);
    const std::string signature = verdict::toHex(signedVerdict->signature);
    require(verdict::isSignedBy(text, signedVerdict->signature, refereeKey),
            "the verdict that reached the liar is not the referee's");
    const int outcome = signedVerdict->verdict.outcome;
    const auto claim = [&](const std::string& kind, const std::string& line, int seat) {
        const std::string seatSignature = verdict::toHex(
            relay::signAsSeat(client.lastSeatKey(), "brimstall-seat/1 " + signature + " " + own.objectId));
        return ask(kind,
                   format(R"("entered": "%s", "won": 1, "verdict": "%s", "signature": "%s", "seat": %i, )"
                          R"("seatSignature": "%s")",
                          entered.c_str(), line.c_str(), signature.c_str(), seat, seatSignature.c_str()));
    };
    // Forged: the other's seat, and the outcome changed to its own; neither may pay.
    std::string altered = text;
    const std::string was = format("outcome=%i", outcome);
    altered.replace(altered.find(was), was.size(),
                    format("outcome=%i", kSeat == outcome ? kOtherSeat : kSeat));
    for (const auto& [line, seat] : {std::pair{text, kOtherSeat}, std::pair{altered, kSeat}}) {
        require(
            isRefused(claim("match_result", line, seat)),
            format("the backend paid the liar against a forged verdict (seat %i): %s", seat, line.c_str()));
        count(Lie::ForgedResult);
        tally.add("refused.forgedResult");
    }
    // Then what the verdict gives, a win claimed for a loss too.
    const TestBackend::Reply due =
        claim(outcome == verdict::kCalledOff ? "match_called_off" : "match_result", text, kSeat);
    if (outcome == kOtherSeat) {
        require(isRefused(due) || !due.json()["result"]["answers"].items().at(0)["prize"].exists(),
                "the backend paid the liar a prize for a match that the referee gave the other");
    } else {
        require(!isRefused(due), "the backend refused the liar what the verdict gives it: " + due.body);
    }
    return signedVerdict->verdict;
}

}  // namespace soak::online
