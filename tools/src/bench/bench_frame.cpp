// A whole frame of a match at 1920 x 1080, from its logic to the screen, beside a frame of bare SDL that
// holds nothing but the same background and board.

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Handle.h"
#include "engine/platform/Files.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/Sprite.h"
#include "tests/driver/GameDriver.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tools/src/bench/Bench.h"

using namespace bench;
using namespace engine;

namespace {

constexpr double kBudget = 2;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRounds = 6;
constexpr int kFramesPerRound = 30;

class BareWindow {
public:
    // It opens on top of the game's window, and uncovers that again when it goes.
    explicit BareWindow(const std::vector<const Sprite*>& sprites) {
        for (const Sprite* sprite : sprites) {
            const Rect box = sprite->worldBoundingBox();
            const std::string path = files().find(sprite->texture()->name()).value();
            SDL_Texture* texture = IMG_LoadTexture(renderer.get(), path.c_str());
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            pictures.emplace_back(texture, SDL_FRect{box.x, kHeight - box.maxY(), box.width, box.height});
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
    Handle<SDL_Window, SDL_DestroyWindow> window{
        SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL)};
    Handle<SDL_Renderer, SDL_DestroyRenderer> renderer{
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED)};
    // The renderer owns the textures.
    std::vector<std::pair<SDL_Texture*, SDL_FRect>> pictures;
};

std::vector<const Sprite*> backgroundAndBoard(const Driver& game) {
    std::vector<Sprite*> sprites = game.findAll<Sprite>();
    std::erase_if(sprites, [](const Sprite* sprite) { return !Driver::isOnScreen(*sprite); });
    std::ranges::stable_sort(sprites, std::greater(), [](const Sprite* sprite) {
        return sprite->worldBoundingBox().width * sprite->worldBoundingBox().height;
    });
    return {sprites.at(0), sprites.at(1)};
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
    ScriptedPlayer::board()->turns.currentPlayer().bullseyeActive = true;
    report.require(game.runUntil(ScriptedPlayer::canPlay) && ScriptedPlayer(game).aimAlong(0.6), "take aim");
}

}  // namespace

int main() {
    Report report("frame");
    GameDriver game({.screen = {kWidth, kHeight}, .record = false});
    if (!report.require(game.runtime().openWindow(), "open a window")) return report.exitStatus();
    openFullMatch(game, report);

    double ours = kNotMeasured;
    double bare = kNotMeasured;
    for (int round = 0; round < kRounds; ++round) {
        ours = std::min(ours, medianFrame([&] {
                            game.runtime().pollInput();
                            game.step();
                            game.runtime().draw();
                        }));
        BareWindow window(backgroundAndBoard(game));
        if (!report.require(window.drawFrame(), "draw a bare frame")) break;
        bare = std::min(bare, medianFrame([&] { window.drawFrame(); }));
    }
    report.figure("a match frame at 1920 x 1080", ours / bare, kBudget, "times",
                  format("%.2f ms, bare SDL %.2f ms", ours, bare));
    return report.exitStatus();
}
