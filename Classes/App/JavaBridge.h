#pragma once

#include <string>
#include <string_view>

/// The game's requests to the Java side. None of them waits: answers come back in a later frame, as
/// notifications or through a controller. With no Java side, a request is skipped and never answered.
namespace javabridge {

void sendInAppRequest(std::string_view productId);
/// The purchase with this token is saved for good: the platform may forget it.
void consumePurchase(std::string_view token);
/// Answered, through InAppController, by every purchase that has not been consumed.
void queryPurchases();

void logFlurryEvent(std::string_view name);
void logFlurryEventWithTime(std::string_view name);

void facebookSignIn();
void logoutFromFBAndroid();
void shareonFBAndroid();
void shareonFBLevelUp();

/// Registers this device for the user's pushes.
void addInstalationObjectAndroid(std::string_view objectId);
/// Answered by notif::kPushKey.
void getOneSignalKey();
void disableOneSignal();
/// Takes "sender's objectId:receiver's push key:message".
void sendNotifAndroid(std::string_view envelope);

/// Answered by notif::kDatePicked, unless the player cancels.
void showDatePickerandroid();
/// Despite its name, shows the rewarded video. Answered by notif::kVideoViewed, unless the player cancels.
void getCurCountryName();
void vibratePhoneAnd();
/// The device id; empty with no Java side.
std::string sendAnroidId();

/// Lets the Java side run the callbacks that it has queued. Call it once a frame, on the engine's thread.
void deliverCallbacks();

}  // namespace javabridge
