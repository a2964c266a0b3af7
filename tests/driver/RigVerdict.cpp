/*
 * Makes up a verdict, signs its text with the key from the rig referee's seed, and hands it over
 * as seat 1 together with the seat key whose lock the verdict names.
 */
#include "tests/driver/RigVerdict.h"

#include "Online/Board/RefereeWords.h"
#include "tests/rig/LoopbackReferee.h"

RefereeVerdict rigVerdict(const std::string& objectId, bool won, int roomType) {
    constexpr int kSeat = 1;
    static int made = 0;
    const relay::SeatKey key = relay::newSeatKey();
    // The counter gives each verdict in this process a room of its own, such as "rig-abc-1" and
    // then "rig-abc-2". The outcome is the winner's seat: 1 for a win, 2 for a loss.
    const verdict::Verdict ruling{.room = "rig-" + objectId + "-" + std::to_string(++made),
                                  .outcome = won ? kSeat : kSeat + 1,
                                  .reason = verdict::Reason::Rules,
                                  .type = roomType,
                                  .seat1 = relay::lockOf(key)};
    const verdict::Signature signature =
        verdict::SigningKey::fromHex(LoopbackReferee::kKeySeed)->sign(verdict::text(ruling));
    return refereewords::handOver({ruling, signature}, kSeat, key, objectId);
}
