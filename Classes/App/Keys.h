#pragma once

/// The keys of the settings store.
namespace keys {

// --- The local user record. These are also the field names of the backend's user object. ---
inline constexpr char kObjectId[] = "objectId";
inline constexpr char kSessionToken[] = "sessionToken";
inline constexpr char kNickName[] = "NickName";
inline constexpr char kEmail[] = "email";
inline constexpr char kImageUrl[] = "imageURL";
inline constexpr char kFacebookId[] = "FBId";
inline constexpr char kPushKey[] = "onesignal_key";
inline constexpr char kDateOfBirth[] = "DOB";
/// Comma-separated ids, starting with "0".
inline constexpr char kUnlockedStrikers[] = "unlocked_strikers";
inline constexpr char kSelectedStriker[] = "selected_striker";
inline constexpr char kCoins[] = "num_of_coins";
inline constexpr char kCash[] = "num_of_currency";
inline constexpr char kSpins[] = "num_of_spinner";
inline constexpr char kPowder[] = "num_of_powder";
inline constexpr char kBullseye[] = "num_of_bullsEye";
inline constexpr char kGames[] = "num_of_games";
inline constexpr char kWins[] = "num_of_wins";
/// In all matches.
inline constexpr char kPotted[] = "num_of_poted";
/// Of the timed mode, in seconds.
inline constexpr char kBestTime[] = "num_of_loos";
inline constexpr char kXp[] = "currentXP";
inline constexpr char kTotalWinnings[] = "num_of_total_winning";
inline constexpr char kMonthWinnings[] = "num_of_month_winning";
inline constexpr char kWinStreak[] = "num_of_winstreak";
/// Of the next match against the computer, given by the backend (App/BotSeed.h).
inline constexpr char kBotSeed[] = "bot_seed";

/// Only in the record of the computer opponent: the level that it shows, and plays at.
inline constexpr char kBotLevel[] = "botLevel";

/// A pattern for an account's id and a counter's key. An older journal, read once and then emptied.
/// Patterns for an account's id: its changes that the backend has not confirmed, and the number of its last.
inline constexpr char kPendingChangesPattern[] = "pendingChanges/%s";
inline constexpr char kLastChangePattern[] = "lastChange/%s";
/// The tokens of the last purchases credited here, oldest first, so that one handed over again counts once.
inline constexpr char kCreditedPurchases[] = "creditedPurchases";
/// This profile's random name, under which the backend notes the changes it has taken from here.
inline constexpr char kProfileId[] = "profileId";

// --- Preferences ---
inline constexpr char kSound[] = "soundKey";
inline constexpr char kVibrate[] = "vibrateKey";
inline constexpr char kMusic[] = "musicKey";

// --- The first launch ---
/// True once the first launch has written its defaults.
inline constexpr char kIsVeryFirstTime[] = "isVeryFirstTime";
inline constexpr char kCoinsCollected[] = "coinsCollected";
inline constexpr char kPlayTutorial[] = "playTutorial";
inline constexpr char kDateYear[] = "dateYear";
inline constexpr char kDateMonth[] = "dateMonth";
inline constexpr char kDateDay[] = "dateDay";
inline constexpr char kDateYearDay[] = "dateYearDay";
inline constexpr char kTimeHour[] = "timeHour";
inline constexpr char kTimeMinute[] = "timeMint";
inline constexpr char kTimeSecond[] = "timeSec";

// --- When the game last went to the background ---
inline constexpr char kBackgroundYear[] = "gameplayYear";
inline constexpr char kBackgroundYearDay[] = "gameplayYearDay";
/// Seconds since local midnight.
inline constexpr char kBackgroundTime[] = "GamePlayTime";

// --- The match being set up ---
/// A GameType.
inline constexpr char kGameType[] = "Type";
inline constexpr char kRoomId[] = "RoomID";
inline constexpr char kRoomEntryFee[] = "RoomEntryFee";
/// The relay room of a challenge.
inline constexpr char kRoomUniqueId[] = "roomUniqueID";

// --- Where the player came from ---
inline constexpr char kIsFromMaster[] = "isFromMaster";
inline constexpr char kIsFromStore[] = "is_from_store";
inline constexpr char kFromGame[] = "fromGame";

// --- The lucky wheel ---
/// The day of the year, 1 to 366, on which the daily spin was last granted.
inline constexpr char kCurrentDayOfYear[] = "currentDayofYear";
/// The year of that day, since 1900.
inline constexpr char kCurrentYear[] = "currentYear";

}  // namespace keys
