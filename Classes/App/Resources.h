#pragma once

inline constexpr char kGameFont[] = "WALIBI-HOLLAND.TTF";
inline constexpr char kPlainFont[] = "Arial";
inline constexpr char kFallbackFontTable[] = "FallbackFonts.json";

/// For Commons::playSound().
namespace sounds {

inline constexpr char kClick[] = "Menu click final.wav";
inline constexpr char kDiscHit[] = "Disks_hitting_disk.wav";
inline constexpr char kPotted[] = "Piece_striker is sunk.wav";
inline constexpr char kTurnOver[] = "Turn goes over.wav";
inline constexpr char kTickingClock[] = "Ticking clock.wav";
inline constexpr char kPurchase[] = "Sound 2.wav";
/// An item or a spin is used.
inline constexpr char kItemUsed[] = "Sound 3.wav";
inline constexpr char kWheelTick[] = "Sound 6.wav";
/// Several pieces went down in one stroke.
inline constexpr char kMultiplePot[] = "Sound 7.wav";
inline constexpr char kWin[] = "Sound 10.wav";

}  // namespace sounds
