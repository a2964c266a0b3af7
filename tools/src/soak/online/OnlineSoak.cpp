// Two games, each in its own process, play each other over the real relay while their lines are cut. All
// three keep one virtual clock, so a case runs as fast as the machine allows and the same way every time.

#include "engine/core/Strings.h"
#include "tests/rig/LoopbackRelay.h"
#include "tools/src/soak/online/Device.h"
#include "tools/src/soak/online/Referee.h"

using engine::format;

namespace soak::online {
namespace {

constexpr std::array<engine::Size, 5> kScreens{
    {{1920, 1080}, {2400, 1080}, {1024, 768}, {1280, 800}, {854, 480}}};

class OnlineSoak : public Player {
public:
    void play(std::uint32_t seed, Tally& tally) override {
        long frame = 0;
        LoopbackRelay relay([&frame] { return relay::Milliseconds(frame * 1000 / kFramesPerSecond); });
        const std::array cables{&relay.addCable(), &relay.addCable()};

        Dice dice(seed, 2);
        const Terms terms = dice.oneOf(kRooms);
        const auto launch = [&](std::uint32_t device) {
            return Device({2 * seed + device, dice.oneOf(kScreens), terms.roomId, cables[device]->address()},
                          backend);
        };
        std::array<Device, 2> devices{launch(0), launch(1)};
        Saboteur saboteur(seed, cables, tally);
        tally.add("cases");
        Referee referee(tally);

        std::array<Status, 2> statuses;
        for (;; frame += kFramesPerStep) {
            statuses = {devices[0].awaitStatus(), devices[1].awaitStatus()};
            const float now = static_cast<float>(frame) / kFramesPerSecond;
            referee.watch(statuses, saboteur, now);
            if (statuses[0].moment == Moment::Gone && statuses[1].moment == Moment::Gone) break;
            saboteur.act(statuses, now);
            relay.step();
            devices[0].give(saboteur.orderFor(0));
            devices[1].give(saboteur.orderFor(1));
        }

        referee.judgeMatches(statuses, saboteur);
        for (int device = 0; device < 2; ++device) {
            const Status& status = statuses[device];
            devices[device].finish();
            Referee::audit(status, terms, backend.user(status.objectId.text()));
            tally.add("timeOuts", status.timeOuts);
            tally.add("items", status.itemsUsed);
            tally.add("strikerChanges", status.strikerChanges);
        }
    }

private:
    const TestBackend& backend = TestBackend::shared();
};

std::string breakdown(const Tally& tally, std::string_view prefix) {
    std::string text;
    for (const auto& [name, sum] : tally.sums) {
        if (!name.starts_with(prefix)) continue;
        text += format("%s%s %.0f", text.empty() ? "" : ", ", name.c_str() + prefix.size(), sum);
    }
    return text;
}

std::string figures(const Tally& tally) {
    const double playerHours = tally["playerSeconds"] / 3600;
    return format(
        "%.0f matches, %.0f of them rematches (%s); %.0f failed searches; %.0f turns agreed, %.0f time-outs, "
        "%.0f items, %.0f striker changes; %.0f lines cut, %.0f one way (at %s); %.1f player-hours on the "
        "board, %.0f of %.0f lines losing 10 %% or more: %.0f drops (%.2f a player-hour), %.0f rejoins, "
        "%.0f s frozen, at most %.1f s at once; %.0f results learned after a cut, in %.1f s on average, "
        "%.1f s at most",
        tally["matches"], tally["rematches"], breakdown(tally, "end.").c_str(), tally["failedSearches"],
        tally["turns"], tally["timeOuts"], tally["items"], tally["strikerChanges"], tally["cuts"],
        tally["oneWayCuts"], breakdown(tally, "cut.").c_str(), playerHours, tally["lossyLines"],
        2 * tally["cases"], tally["drops"], playerHours > 0 ? tally["drops"] / playerHours : 0,
        tally["rejoins"], tally["frozenSeconds"], tally["most.freezeSeconds"], tally["learned"],
        tally.ratio("learnSeconds", "learned"), tally["most.learnSeconds"]);
}

const Registration online({
    .name = "online",
    .summary = "a match and its rematches between two games, over lines that are cut",
    .defaultCount = 200,
    .patience = 600,
    .makePlayer = [] { return std::make_unique<OnlineSoak>(); },
    .figures = figures,
});

}  // namespace
}  // namespace soak::online
