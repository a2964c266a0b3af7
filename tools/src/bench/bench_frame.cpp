// A whole frame of a match, from its logic to the screen, at 1920 x 1080 and at 3840 x 2160: while the player
// aims, beside a frame of bare SDL that holds nothing but the same background and board; while a break
// scatters the pack, beside bare SDL drawing every picture that the match shows, and in absolute figures, the
// dearest frames that a match has.

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Handle.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Sprite.h"
#include "tests/driver/BoardSetup.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tools/src/bench/Bench.h"

using namespace bench;
using namespace engine;

namespace {

constexpr double kBudget = 2;
/// Only the pieces move while a stroke rolls, and what stands still need not be drawn again.
constexpr double kStrokeBudget = 0.5;
constexpr int kRounds = 6;
constexpr int kFramesPerRound = 30;
constexpr int kStrokes = 5;
/// Turns the aim to and fro, a frame at a time, as a finger does.
constexpr float kAimStep = 0.002f;
/// Hard enough to scatter the whole pack and pot some of it.
constexpr float kBreakReading = 0.05f;

struct Resolution {
    Size size;
    /// Only the common screen is held to the frame budget; the large one is reported.
    bool budgeted;
};
constexpr Resolution kResolutions[] = {{{1920, 1080}, true}, {{3840, 2160}, false}};

/// A picture of the game as bare SDL draws it: its file, and where it lies in the world.
struct Picture {
    std::string path;
    Rect box;
};

class BareWindow {
public:
    // It opens on top of the game's window, and uncovers that again when it goes.
    BareWindow(const std::vector<Picture>& shown, Size size)
        : window(SDL_CreateWindow("bare", 0, 0, static_cast<int>(size.width), static_cast<int>(size.height),
                                  SDL_WINDOW_OPENGL)),
          renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED)) {
        // The game's world keeps its design size on any screen.
        const Size world = visibleSize();
        const float scale = size.height / world.height;
        for (const auto& [path, box] : shown) {
            SDL_Texture* texture = IMG_LoadTexture(renderer.get(), path.c_str());
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            pictures.emplace_back(texture, SDL_FRect{box.x * scale, (world.height - box.maxY()) * scale,
                                                     box.width * scale, box.height * scale});
        }
    }

    /// False when SDL has refused anything.
    bool drawFrame() {
        bool drawn = SDL_RenderClear(renderer.get()) == 0;
        for (const auto& [texture, place] : pictures) {
            drawn &= SDL_RenderCopyF(renderer.get(), texture, nullptr, &place) == 0;
        }
        SDL_RenderPresent(renderer.get());
        return drawn;
    }

private:
    Handle<SDL_Window, SDL_DestroyWindow> window;
    Handle<SDL_Renderer, SDL_DestroyRenderer> renderer;
    // The renderer owns the textures.
    std::vector<std::pair<SDL_Texture*, SDL_FRect>> pictures;
};

/// Every picture from a file on screen, in drawing order.
std::vector<Picture> pictures(const Driver& game) {
    std::vector<Picture> shown;
    for (const Sprite* sprite : game.findAll<Sprite>()) {
        const std::optional<std::string> path = files().find(sprite->texture()->name());
        if (Driver::isOnScreen(*sprite) && path) shown.push_back({*path, sprite->worldBoundingBox()});
    }
    return shown;
}

std::vector<Picture> backgroundAndBoard(const Driver& game) {
    std::vector<Picture> shown = pictures(game);
    std::ranges::stable_sort(shown, std::greater(),
                             [](const Picture& picture) { return picture.box.width * picture.box.height; });
    return {shown.at(0), shown.at(1)};
}

/// As the game's loop has it: input, logic, drawing. The game skips a frame that would show nothing new; this
/// times one that is drawn.
double timeFrame(GameDriver& game) {
    game.runtime().invalidate();
    return millisecondsOf([&] {
        game.runtime().pollInput();
        game.step();
        game.runtime().draw();
    });
}

template <class Frame>
double medianFrame(Frame frame) {
    std::vector<double> times(kFramesPerRound);
    std::ranges::generate(times, [&] { return millisecondsOf(frame); });
    return percentile(times, 50);
}

// The fullest that a match gets: every disc, both panels, the running timer and the bullseye's long aim.
void openFullMatch(GameDriver& game, Report& report) {
    // The computer's turn would end in a probe of a backend that is not there, so toss until the player
    // breaks.
    while (!matchsetup::openBotMatch(game).isLocalPlayerTurn()) {
    }
    BoardSetup(*ScriptedPlayer::board()).turns().currentPlayer().bullseyeActive = true;
    // Straight at the pack, so that a stroke sets all of it rolling.
    report.require(
        game.runUntil(ScriptedPlayer::canPlay) &&
            ScriptedPlayer(game).aimAt(ScriptedPlayer::board()->boardTable().disk(kQueenId).position()),
        "take aim");
}

struct StrokeFrames {
    double median = kNotMeasured;
    double p99 = kNotMeasured;
    double worst = kNotMeasured;
    std::size_t count = 0;
    /// The median share of the window that a frame drew again and sent to the display.
    double drawnShare = 1;
    /// The pictures on screen before the stroke.
    std::vector<Picture> shown;
};

/// Every frame from the break's release until the pieces rest.
StrokeFrames playStroke(GameDriver& game, Report& report) {
    openFullMatch(game, report);
    // The player has seen the board before the stroke. The first picture of a screen belongs to the change of
    // screen, which the screens' benchmark times, as does the one drawn whole once the bare window over it
    // has gone.
    game.runtime().pollInput();
    game.runtime().draw();
    std::vector<Picture> shown = pictures(game);
    BoardLayer& board = *ScriptedPlayer::board();
    board.strike(kBreakReading);
    if (!report.require(board.phase() == BoardLayer::Phase::Rolling, "play a stroke")) return {};
    std::vector<double> times;
    std::vector<double> shares;
    while (ScriptedPlayer::board() && ScriptedPlayer::board()->phase() == BoardLayer::Phase::Rolling) {
        times.push_back(timeFrame(game));
        shares.push_back(game.runtime().drawnShare());
    }
    if (times.empty()) return {};
    return {.median = percentile(times, 50),
            .p99 = percentile(times, 99),
            .worst = std::ranges::max(times),
            .count = times.size(),
            .drawnShare = percentile(shares, 50),
            .shown = std::move(shown)};
}

void benchResolution(const Resolution& resolution, Report& report) {
    GameDriver game({.screen = resolution.size, .record = false});
    if (!report.require(game.runtime().openWindow(), "open a window")) return;

    // As with bestOf, the stroke with the fastest 99th percentile is the truest, and the fastest median the
    // truest median; the worst frame of all the strokes is reported beside them.
    StrokeFrames truest;
    double worstOfAll = 0;
    double fastestMedian = kNotMeasured;
    double fastestShare = 1;
    // Bare SDL draws the same pictures after each stroke, so that both have the machine as it was.
    double bareAll = kNotMeasured;
    const auto drawBare = [&](const std::vector<Picture>& shown) {
        BareWindow window(shown, resolution.size);
        if (!report.require(window.drawFrame(), "draw a bare frame")) return kNotMeasured;
        return medianFrame([&] { window.drawFrame(); });
    };
    for (int round = 0; round < kStrokes; ++round) {
        const StrokeFrames stroke = playStroke(game, report);
        if (stroke.p99 < truest.p99) truest = stroke;
        worstOfAll = std::max(worstOfAll, stroke.worst);
        if (stroke.median < fastestMedian) {
            fastestMedian = stroke.median;
            fastestShare = stroke.drawnShare;
        }
        if (!stroke.shown.empty()) bareAll = std::min(bareAll, drawBare(stroke.shown));
    }

    openFullMatch(game, report);
    BoardLayer& board = *ScriptedPlayer::board();
    float aimStep = kAimStep;
    const auto aimingFrame = [&] {
        board.turnAim(aimStep = -aimStep);
        timeFrame(game);
    };
    double ours = kNotMeasured;
    double bare = kNotMeasured;
    const std::vector<Picture> all = pictures(game);
    for (int round = 0; round < kRounds; ++round) {
        ours = std::min(ours, medianFrame(aimingFrame));
        bare = std::min(bare, drawBare(backgroundAndBoard(game)));
        bareAll = std::min(bareAll, drawBare(all));
    }

    const std::string at = format("%.0f x %.0f", resolution.size.width, resolution.size.height);
    const std::string strokeFigures = format(
        "a played stroke: 99th percentile %.1f ms, worst %.1f ms of %zu frames, the truest of %i; worst "
        "of all %.1f ms; %s",
        truest.p99, truest.worst, truest.count, kStrokes, worstOfAll, machineLoad().c_str());
    report.figure("a match frame at " + at + " while the aim turns", ours / bare, kBudget, "times",
                  format("%.2f ms, bare SDL %.2f ms with background and board, %.2f ms with all %zu pictures "
                         "(%.2f times that)",
                         ours, bare, bareAll, all.size(), ours / bareAll));
    report.figure(
        "a rolling stroke's frame at " + at, fastestMedian / bareAll, kStrokeBudget,
        "times a bare SDL frame that draws the same pictures",
        format("%.2f ms, the median of the fastest of %i strokes, drawing and sending %.0f %% of the "
               "window; bare SDL %.2f ms; %s",
               fastestMedian, kStrokes, 100 * fastestShare, bareAll, strokeFigures.c_str()));
    if (resolution.budgeted) {
        report.figure("a played stroke's frames at " + at + ", 99th percentile", truest.p99, kFrameBudgetMs,
                      "ms", strokeFigures);
    }
}

}  // namespace

int main() {
    Report report("frame");
    for (const Resolution& resolution : kResolutions) {
        benchResolution(resolution, report);
    }
    return report.exitStatus();
}
