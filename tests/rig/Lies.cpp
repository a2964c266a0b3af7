/*
 * Builds hostile input for tests: random tables, strokes computed on a real table model, and a
 * rejoin request lifted from a cable's recording. The random tables depend only on the generator
 * passed in, so the same seed repeats them.
 */
#include "tests/rig/Lies.h"

#include <algorithm>
#include <bit>

#include "carrom/aim/AimedStroke.h"
#include "carrom/table/TablePhysics.h"
#include "referee/AimCheck.h"

namespace lies {
namespace {

constexpr int kMostEntries = 12;
constexpr int kKeySpan = 420;
constexpr int kKeysBelowZero = 10;

}  // namespace

relay::Table fuzzedTable(std::mt19937& random) {
    relay::Table table;
    // The remainder gives 0 to 11 rounds, so an empty table is possible.
    for (int entries = random() % kMostEntries; entries > 0; --entries) {
        // Keys run from 0 - 10 = -10 to 419 - 10 = 409.
        const int key = static_cast<int>(random() % kKeySpan) - kKeysBelowZero;
        switch (random() % 5) {
            case 0: table.put(key, static_cast<int>(random() % 40) - 2); break;
            // Any bit pattern may come out, NaN and the infinities included.
            case 1: table.put(key, std::bit_cast<float>(static_cast<std::uint32_t>(random()))); break;
            case 2:
                table.put(key, std::bit_cast<double>(static_cast<std::uint64_t>(random()) << 32 | random()));
                break;
            case 3: table.put(key, random() % 2 == 0); break;
            default: table.put(key, static_cast<std::uint8_t>(random())); break;
        }
    }
    return table;
}

Stroke aimedFrom(const BoardGeometry& geometry, const std::vector<PlacedDisk>& moversLayout, float strikerX,
                 float aimAngle, float reading) {
    TablePhysics table(geometry, false);
    table.setLayout(moversLayout);
    // The layout is in the mover's own frame, so the striker goes on the lower baseline whoever
    // moves.
    table.putAt(Collider{Collider::Kind::Striker}, {strikerX, geometry.baselineY(Seat::Lower)});
    table.settle();
    return aimedStroke(table, aimcheck::measures(geometry), aimAngle, AimPredictor::Detail::Guide, reading,
                       StrikerPhysics::DEFAULT_POWER, false);
}

std::optional<relay::Bytes> overheardRejoin(const Cable& cable, std::size_t from) {
    const auto& heard = cable.overheard();
    // Clamping `from` makes a start past the end an empty search.
    for (auto datagram = heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, heard.size()));
         datagram != heard.end(); ++datagram) {
        // The request may sit behind other bytes in the datagram, so each offset is tried until
        // the rest decodes as a rejoin.
        for (auto start = datagram->begin(); start != datagram->end(); ++start) {
            const relay::Bytes tail(start, datagram->end());
            const std::optional<relay::ClientMessage> request = relay::decodeClientMessage(tail);
            if (request && std::holds_alternative<relay::RejoinRoom>(*request)) return tail;
        }
    }
    return std::nullopt;
}

}  // namespace lies
