// What the Java side calls back, always on the engine's thread. Java finds these by their names.

#include "App/InAppController.h"
#include "App/JniHelper.h"
#include "App/Notifications.h"
#include "App/SocialApiController.h"
#include "Menus/Push/FriendRequestNotification.h"
#include "engine/core/Containers.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Strings.h"

using namespace engine;
using javabridge::toText;

namespace {

String* toString(JNIEnv* env, jstring text) {
    return make<String>(toText(env, text));
}

// Every value goes in as text, so callers convert Java strings and format numbers before the call.
Dictionary* dictionaryOf(std::initializer_list<std::pair<std::string_view, std::string>> texts) {
    auto* dictionary = make<Dictionary>();
    for (const auto& [key, text] : texts) {
        dictionary->setText(key, text);
    }
    return dictionary;
}

}  // namespace

extern "C" {

// The JVM calls this as it loads the library, before Java can call any other function here, so the
// bridge has the VM from the start. A JVM that does not support the returned JNI version refuses
// to load the library.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    javabridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// The parameters must match the Java declaration in type and order. The JVM binds by the exported
// name, so a change on one side alone still links and then reads wrong arguments.
JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_onInAppResponse(JNIEnv* env, jclass, jboolean success,
                                                                        jstring detail, jstring productId) {
    InAppController::sharedInstence()->onInAppResponse(success, toText(env, detail), toText(env, productId));
}

JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_addRewardedChips(JNIEnv*, jclass, jint chips) {
    SocialApiController::sharedInstence()->pushChipsReward(chips);
}

JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_onLoadCurrentLocation(JNIEnv* env, jclass,
                                                                              jstring text) {
    notifications().post(notif::kCurrentLocation, toString(env, text));
}

JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_onRecieveOnesignalKey(JNIEnv* env, jclass,
                                                                              jstring key) {
    notifications().post(notif::kPushKey, toString(env, key));
}

JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_onVideoViewed(JNIEnv*, jclass) {
    notifications().post(notif::kVideoViewed);
}

// Java passes a text that is not used; the parameter stays because the signature has to agree with
// Java's.
JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_showDailyRewardAlert(JNIEnv*, jclass, jstring) {
    notifications().post(notif::kDailyReward);
}

// A failed sign-in comes through here as well, with its texts converted all the same. The id
// stands before the token here but after it in createFacebookUser, and as all are jstring, a swap
// would compile.
JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_onFacebookSignIn(JNIEnv* env, jclass,
                                                                         jboolean success, jstring fbId,
                                                                         jstring accessToken,
                                                                         jstring expireTime,
                                                                         jstring userName) {
    SocialApiController::sharedInstence()->onfacebookSignIn(
        success, toText(env, fbId), toText(env, accessToken), toText(env, expireTime), toText(env, userName));
}

JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_createFacebookUser(JNIEnv* env, jclass,
                                                                           jstring accessToken, jstring fbId,
                                                                           jstring userName, jstring email,
                                                                           jstring dob) {
    Dictionary* user = dictionaryOf({
        {notif::facebook::kAccessToken, toText(env, accessToken)},
        {notif::facebook::kId, toText(env, fbId)},
        {notif::facebook::kUserName, toText(env, userName)},
        {notif::facebook::kEmail, toText(env, email)},
        {notif::facebook::kDateOfBirth, toText(env, dob)},
    });
    notifications().post(notif::kFacebookUserData, user);
}

/// Java counts the months from 0.
JNIEXPORT void Java_com_velmorant_brimstall_AppActivity_onSelectedDate(JNIEnv*, jclass, jint year, jint month,
                                                                       jint day) {
    // January arrives as 0 and becomes "01", December arrives as 11 and becomes "12". Day 5 gives
    // "05", while the year is not padded.
    Dictionary* date = dictionaryOf({
        {notif::date::kMonth, format("%02d", month + 1)},
        {notif::date::kDay, format("%02d", day)},
        {notif::date::kYear, format("%d", year)},
    });
    notifications().post(notif::kDatePicked, date);
}

JNIEXPORT void Java_org_corvane_cpp_JNIReciever_onLoadParseFBFriendList(JNIEnv* env, jclass,
                                                                        jobjectArray ids) {
    auto* friends = make<Array>();
    // A null array counts as empty, since GetArrayLength must not be called on null.
    const jsize count = ids ? env->GetArrayLength(ids) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto* id = static_cast<jstring>(env->GetObjectArrayElement(ids, i));
        friends->add(toString(env, id));
        // Each element fetched makes a new local reference, which would otherwise last until the
        // function returns to Java. Releasing them one by one keeps a long friend list from
        // filling the reference table.
        env->DeleteLocalRef(id);
    }
    // An empty list is posted as a null payload, so observers have to be ready for null and never
    // get an array without entries.
    notifications().post(notif::kFacebookFriends, friends->empty() ? nullptr : friends);
}

JNIEXPORT void Java_org_corvane_cpp_JNIReciever_friendRequestPushNotifRecieved(JNIEnv* env, jclass,
                                                                               jstring senderId,
                                                                               jstring message) {
    Dictionary* push = dictionaryOf({{FriendRequestNotification::kSenderKey, toText(env, senderId)},
                                     {FriendRequestNotification::kMessageKey, toText(env, message)}});
    // This goes straight to the shared instance rather than through the notification centre, under
    // keys that the class itself defines.
    FriendRequestNotification::getSharedInstance()->showAddFriendTopNotification(push);
}

}  // extern "C"
