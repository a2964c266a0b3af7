/*
 * Writes a verdict into a dictionary as flat fields and reads it back under the same names.
 * Reading gives a complete verdict or nothing, so a caller need not test single fields.
 */
#include "App/RefereeVerdict.h"

#include "App/JsonFields.h"
#include "App/JsonNumber.h"

using namespace engine;

namespace refereeverdict {
namespace {

// Verdicts are stored under these names: after a rename, a field written earlier would no longer
// be found.
constexpr char kText[] = "verdict";
constexpr char kSignature[] = "signature";
constexpr char kSeat[] = "seat";
constexpr char kSeatSignature[] = "seatSignature";

}  // namespace

void putInto(Dictionary& fields, const RefereeVerdict& verdict) {
    fields.setText(kText, verdict.text);
    fields.setText(kSignature, verdict.signature);
    fields.set(kSeat, JsonNumber::create(verdict.seat));
    fields.setText(kSeatSignature, verdict.seatSignature);
}

std::optional<RefereeVerdict> readFrom(const Dictionary* fields) {
    RefereeVerdict verdict{.text = json::textField(fields, kText),
                           .signature = json::textField(fields, kSignature),
                           .seat = json::intField(fields, kSeat),
                           .seatSignature = json::textField(fields, kSeatSignature)};
    if (verdict.text.empty() || verdict.signature.empty() || verdict.seatSignature.empty())
        return std::nullopt;
    // The struct's default seat of 0 is refused here, even when all three texts are present.
    if (verdict.seat != 1 && verdict.seat != 2) return std::nullopt;
    return verdict;
}

}  // namespace refereeverdict
