/*
 * Reads the referee's report of a turn into this board's view of the table, and signs its verdict
 * on behalf of a seat.
 */
#include "Online/Board/RefereeWords.h"

using namespace engine;

namespace refereewords {
namespace {

constexpr int kFirstPlayerNr = 1;

}  // namespace

std::optional<Report> readReport(const relay::Table& table, int localPlayerNr,
                                 const BoardGeometry& geometry) {
    const std::optional<int> mover = table.get<int>(kMoverKey);
    Report report{.mover = mover.value_or(0), .turn = matchevents::readReport(table)};
    // A missing mover became 0 above, so it is refused here like any number but 1 or 2.
    if (!report.turn.result || (report.mover != 1 && report.mover != 2)) return std::nullopt;
    std::vector<Vec2>& positions = report.turn.result->positions;
    if (localPlayerNr != kFirstPlayerNr) positions = geometry.mirrored(std::move(positions));
    return report;
}

RefereeVerdict handOver(const verdict::Signed& word, int seat, const relay::SeatKey& key,
                        const std::string& objectId) {
    RefereeVerdict handed{
        .text = verdict::text(word.verdict), .signature = verdict::toHex(word.signature), .seat = seat};
    // The signed text joins the verdict's signature in hex and the account with single spaces; a
    // checker must rebuild exactly these bytes.
    const relay::SeatProof own =
        relay::signAsSeat(key, "brimstall-seat/1 " + handed.signature + " " + objectId);
    handed.seatSignature = verdict::toHex(own);
    return handed;
}

}  // namespace refereewords
