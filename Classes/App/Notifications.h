#pragma once

/// The notifications that cross from one subsystem to another, each with the object that it carries.
namespace notif {

/// Nothing. The player came back to a match after too long an absence.
inline constexpr char kConnectionTimeUp[] = "connectionTimeUpNotif";
/// JsonNumber: 1 online, 0 not.
inline constexpr char kInternetConnectivity[] = "internetConnectivityNotif";
/// Nothing. The room chooser has closed.
inline constexpr char kProfileRemove[] = "ProfileRemoveNotif";
/// Nothing. Counters have changed behind whatever screen is up, as when a match is settled long after its
/// board closed; what shows one reads it again.
inline constexpr char kCountersChanged[] = "countersChangedNotif";
/// Dictionary: the backend's answer to one request for the record (App/RecordRequest.h): its "key", and
/// "refused" with the reason, or what it made, such as the wheel's "prize".
inline constexpr char kRecordAnswered[] = "recordAnsweredNotif";
/// String: the product id. A paid pack has been added to its counter.
inline constexpr char kPurchaseCredited[] = "purchaseCreditedNotif";

// --- From the backend ---
/// Dictionary: the user that was looked up.
inline constexpr char kUserLoaded[] = "loadUserFromParse";
/// Array of user dictionaries, best first; nothing when the answer could not be read.
inline constexpr char kAllTimeUsers[] = "loadAllUserNotif";
inline constexpr char kWinStreakUsers[] = "loadWinStreakUserNotif";
/// JsonNumber: the player's rank; nothing when the answer could not be read.
inline constexpr char kAllTimeRank[] = "loadAllUserNotifRank";
inline constexpr char kWinStreakRank[] = "loadWinStreakUserNotifRank";

// --- From the Java side ---
/// String: the push key.
inline constexpr char kPushKey[] = "oneSignalNotif";
/// Dictionary of Strings, under the keys of `facebook`.
inline constexpr char kFacebookUserData[] = "fbUserData";
/// Array of Strings; nothing for an empty list.
inline constexpr char kFacebookFriends[] = "ParseFBFriendsListNotif";
/// Dictionary of Strings, under the keys of `date`.
inline constexpr char kDatePicked[] = "datePickerNotif";
/// Nothing.
inline constexpr char kVideoViewed[] = "CompleteVideoViewedNotif";
inline constexpr char kDailyReward[] = "NotifadddailyReward";
/// String.
inline constexpr char kCurrentLocation[] = "currentLocationNotif";
/// String: the product id. A purchase posts all three.
inline constexpr char kCashPurchased[] = "inappCashPurchased";
inline constexpr char kCoinsPurchased[] = "inappCoinsPurchased";
inline constexpr char kItemPurchased[] = "inappItemPurchased";

namespace facebook {
inline constexpr char kAccessToken[] = "AccessTokenKey";
inline constexpr char kId[] = "fbIDKey";
inline constexpr char kUserName[] = "UsernameKey";
inline constexpr char kEmail[] = "userEmailKey";
inline constexpr char kDateOfBirth[] = "DOBKey";
}  // namespace facebook

/// Two digits of the month from 01 and of the day, four of the year.
namespace date {
inline constexpr char kMonth[] = "month";
inline constexpr char kDay[] = "day";
inline constexpr char kYear[] = "year";
}  // namespace date

}  // namespace notif
