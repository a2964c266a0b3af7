/*
 * Passes Facebook and push calls to the Java side and routes the sign-in answer back to the
 * receiver that asked last.
 */
#include "App/SocialApiController.h"

#include "App/JavaBridge.h"
#include "App/Keys.h"
#include "engine/core/Service.h"
#include "engine/platform/Settings.h"

SocialApiController* SocialApiController::sharedInstence() {
    return &engine::service<SocialApiController>();
}

void SocialApiController::facebookSign(SocialApiCallBack* receiver) {
    // There is one slot, so a second sign-in before the answer takes the place of the first
    // receiver.
    callback = receiver;
    callbackLife = receiver ? receiver->signInLifetime.watch() : engine::Lifetime::Watch();
    javabridge::facebookSignIn();
}

void SocialApiController::logoutFromFB() {
    // Once this is empty, SHUtils::isCurrentUserFBLogedin() answers false.
    engine::settings().setString(keys::kFacebookId, "");
    javabridge::logoutFromFBAndroid();
}

void SocialApiController::addInstalationObject(const std::string& objectId) {
    javabridge::addInstalationObjectAndroid(objectId);
}

void SocialApiController::onfacebookSignIn(bool success, const std::string& fbId,
                                           const std::string& accessToken, const std::string& expireTime,
                                           const std::string& userName) {
    // The pointer is not reset when the receiver is destroyed, so the watch has to be asked before
    // it is used.
    if (!callbackLife.ended()) callback->onfacebookSignIn(success, fbId, accessToken, expireTime, userName);
}
