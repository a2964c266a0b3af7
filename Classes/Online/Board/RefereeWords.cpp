#include "Online/Board/RefereeWords.h"

#include "Online/Board/TurnChannel.h"
#include "engine/core/Strings.h"

using namespace engine;

namespace refereewords {
namespace {

namespace verdictkey {
constexpr int kOutcome = 1;
constexpr int kReason = 2;
constexpr int kRoomType = 3;
constexpr int kLocks[] = {100, 140};
constexpr int kSignature = 200;
}  // namespace verdictkey

constexpr int kFirstPlayerNr = 1;

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> readBytes(const relay::Table& table, int firstKey) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<std::uint8_t> byte = table.get<std::uint8_t>(firstKey + static_cast<int>(i));
        if (!byte) return std::nullopt;
        bytes[i] = *byte;
    }
    return bytes;
}

template <std::size_t N>
void putBytes(relay::Table& table, int firstKey, const std::array<std::uint8_t, N>& bytes) {
    for (std::size_t i = 0; i < N; ++i) {
        table.put(firstKey + static_cast<int>(i), bytes[i]);
    }
}

}  // namespace

std::optional<Report> readReport(const relay::Table& table, int localPlayerNr,
                                 const BoardGeometry& geometry) {
    const std::optional<int> mover = table.get<int>(kMoverKey);
    Report report{.mover = mover.value_or(0), .turn = matchevents::readReport(table)};
    if (!report.turn.result || (report.mover != 1 && report.mover != 2)) return std::nullopt;
    std::vector<Vec2>& positions = report.turn.result->positions;
    if (localPlayerNr != kFirstPlayerNr) positions = geometry.mirrored(std::move(positions));
    return report;
}

std::optional<Verdict> readVerdict(const relay::Table& table) {
    const std::optional<int> match = table.get<int>(TurnChannel::kMatchKey);
    const std::optional<int> outcome = table.get<int>(verdictkey::kOutcome);
    const std::optional<int> reason = table.get<int>(verdictkey::kReason);
    const std::optional<int> roomType = table.get<int>(verdictkey::kRoomType);
    const auto firstLock = readBytes<sizeof(relay::SeatLock)>(table, verdictkey::kLocks[0]);
    const auto secondLock = readBytes<sizeof(relay::SeatLock)>(table, verdictkey::kLocks[1]);
    const auto signature = readBytes<64>(table, verdictkey::kSignature);
    if (!match || !outcome || !reason || !roomType || !firstLock || !secondLock || !signature)
        return std::nullopt;
    if (*outcome < Verdict::kCalledOff || *outcome > 2) return std::nullopt;
    if (*reason < static_cast<int>(Verdict::Reason::Rules) ||
        *reason > static_cast<int>(Verdict::Reason::NothingDecisive))
        return std::nullopt;
    return Verdict{.match = *match,
                   .outcome = *outcome,
                   .reason = Verdict::Reason{*reason},
                   .roomType = *roomType,
                   .locks = {*firstLock, *secondLock},
                   .signature = *signature};
}

relay::Table writeVerdict(const Verdict& verdict) {
    relay::Table table;
    table.put(TurnChannel::kMatchKey, verdict.match)
        .put(verdictkey::kOutcome, verdict.outcome)
        .put(verdictkey::kReason, static_cast<int>(verdict.reason))
        .put(verdictkey::kRoomType, verdict.roomType);
    for (std::size_t seat = 0; seat < verdict.locks.size(); ++seat) {
        putBytes(table, verdictkey::kLocks[seat], verdict.locks[seat]);
    }
    putBytes(table, verdictkey::kSignature, verdict.signature);
    return table;
}

std::string verdictText(const std::string& room, const Verdict& verdict) {
    return format("brimstall-verdict/1 room=%s match=%i outcome=%i reason=%i type=%i seat1=%s seat2=%s",
                  room.c_str(), verdict.match, verdict.outcome, static_cast<int>(verdict.reason),
                  verdict.roomType, toHex(verdict.locks[0]).c_str(), toHex(verdict.locks[1]).c_str());
}

RefereeVerdict handOver(const Verdict& verdict, const std::string& room, int seat, const relay::SeatKey& key,
                        const std::string& objectId) {
    RefereeVerdict handed{
        .text = verdictText(room, verdict), .signature = toHex(verdict.signature), .seat = seat};
    handed.seatSignature =
        toHex(relay::signAsSeat(key, "brimstall-seat/1 " + handed.signature + " " + objectId));
    return handed;
}

}  // namespace refereewords
