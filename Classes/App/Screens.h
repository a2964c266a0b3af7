#pragma once

namespace engine {
class Scene;
}

/// The screens that code below them leads to. Going back to the main menu, or on from the tutorial to the
/// search for an opponent, is a way through the game, not knowledge of the screen: the application fills this
/// table at launch with the screens' own createScene(), and the layers below ask for a screen by what it is.
enum class Screen {
    MainMenu,
    /// The random search for an opponent.
    PlayerSelection,
    /// The lucky wheel.
    SpinWheel,
};

namespace screens {

using Maker = engine::Scene* (*)();

/// Makes every later `screen` with `maker`, in place of any before it.
void add(Screen screen, Maker maker);
/// A new scene of `screen`; null, which the director takes for no change, and a line in the log, when none
/// has been added for it.
engine::Scene* make(Screen screen);
/// Replaces the running scene with a new `screen`. Without a maker for it, the running scene stays.
void open(Screen screen);

}  // namespace screens
