// The members of SHUtils that call the Java side.

#include "App/JavaBridge.h"
#include "App/SHUtils.h"

void SHUtils::sendNotifications(const std::string& senderId, const std::string& receiverId,
                                const std::string& message) {
    // The parts are joined unescaped, the message last, so the first two colons mark the borders
    // only while the ids contain none.
    javabridge::sendNotifAndroid(senderId + ':' + receiverId + ':' + message);
}

void SHUtils::ShowFlurryEvent(const std::string& name) {
    javabridge::logFlurryEvent(name);
}

void SHUtils::ShowFlurryEventWithTime(const std::string& name) {
    javabridge::logFlurryEventWithTime(name);
}

std::string SHUtils::getDeviceID() {
    return javabridge::sendAnroidId();
}

void SHUtils::shareonFB() {
    javabridge::shareonFBAndroid();
}

void SHUtils::shareonFBLevelUpp() {
    javabridge::shareonFBLevelUp();
}

void SHUtils::showAdColonyAd() {
    javabridge::getCurCountryName();
}

void SHUtils::vibratePhone() {
    javabridge::vibratePhoneAnd();
}

// Returns nothing, unlike getDeviceID(), which hands its value back from the call itself.
void SHUtils::askForOnesignalKey() {
    javabridge::getOneSignalKey();
}

// logoutCurrentUser() calls this last, after the ids and the token have been cleared and flushed.
void SHUtils::disbaleOneSignal() {
    javabridge::disableOneSignal();
}
