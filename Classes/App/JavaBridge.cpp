/*
 * Turns each request of the game into one call of a static Java method, found by its name and JNI
 * signature. Most requests go through callReceiver() to one receiver class and bring nothing back;
 * sendAnroidId() alone returns a result, and deliverCallbacks() calls the activity class instead.
 * Each StaticMethod is a temporary, so its local references are released before the request
 * returns.
 */
#include "App/JavaBridge.h"

#include "App/JniHelper.h"

namespace javabridge {
namespace {

// Names and signatures are looked up at run time: one that differs from the Java class by a letter
// still compiles, and its call is skipped. StaticMethod cannot be copied, so the braces build it
// directly in the caller's expression.
StaticMethod getJniReceiverMethodInfo(const char* name, const char* signature) {
    return {"org/corvane/cpp/JNIReciever", name, signature};
}

void callReceiver(const char* name) {
    getJniReceiverMethodInfo(name, "()V").call();
}

// The signature stands for one String argument and no result; it has to agree with what call()
// passes.
void callReceiver(const char* name, std::string_view text) {
    getJniReceiverMethodInfo(name, "(Ljava/lang/String;)V").call(text);
}

}  // namespace

void sendInAppRequest(std::string_view productId) {
    callReceiver("sendInAppRequest", productId);
}

void consumePurchase(std::string_view token) {
    callReceiver("consumePurchase", token);
}

void queryPurchases() {
    callReceiver("queryPurchases");
}

void logFlurryEvent(std::string_view name) {
    callReceiver("flurryLogEvent", name);
}

void logFlurryEventWithTime(std::string_view name) {
    callReceiver("flurryLogEventWithTime", name);
}

void facebookSignIn() {
    callReceiver("facebookSignIN");
}

void logoutFromFBAndroid() {
    callReceiver("logoutFromFB");
}

void shareonFBAndroid() {
    callReceiver("shareOnFB");
}

void shareonFBLevelUp() {
    callReceiver("shareonFBLevelUp");
}

void addInstalationObjectAndroid(std::string_view objectId) {
    callReceiver("AddInstallationObj", objectId);
}

void getOneSignalKey() {
    callReceiver("getOneSignalKeyAndroid");
}

void disableOneSignal() {
    callReceiver("disbaleOneSignalAndroid");
}

void sendNotifAndroid(std::string_view envelope) {
    callReceiver("sendNotification", envelope);
}

void showDatePickerandroid() {
    callReceiver("loadDatePicker");
}

void getCurCountryName() {
    callReceiver("getCountryName");
}

void vibratePhoneAnd() {
    callReceiver("vibratePhoneandroid");
}

std::string sendAnroidId() {
    return getJniReceiverMethodInfo("getDeviceId", "()Ljava/lang/String;").callForText();
}

void deliverCallbacks() {
    StaticMethod("com/velmorant/brimstall/AppActivity", "deliverCallbacks", "()V").call();
}

}  // namespace javabridge
