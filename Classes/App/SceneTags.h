#pragma once

/// A scene's tag decides what becomes of a challenge that arrives while it runs.
namespace scenetag {

/// Login, matchmaking and the match.
inline constexpr int kDropsChallenges = 87;
/// The splash, and a main menu that has not started yet.
inline constexpr int kHoldsChallenges = 89;
/// The main menu once it has started. As on any other scene, a challenge is shown at once.
inline constexpr int kMainMenu = 1;

/// The match scene's Scene::subTag.
inline constexpr int kMatchSubTag = 909;

}  // namespace scenetag
