#include "Menus/SplashScene.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/Notifications.h"
#include "App/SHUtils.h"
#include "App/SceneTags.h"
#include "Menus/Login/Session.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

constexpr float kSplashSeconds = 2;

}  // namespace

Scene* SplashScene::createScene() {
    Scene* scene = makeSceneWith<SplashScene>();
    scene->setTag(scenetag::kHoldsChallenges);
    return scene;
}

bool SplashScene::init() {
    observe<String>(notif::kPushKey, session::onKeyRecieve);
    observe<Dictionary>(notif::kFacebookUserData, [this](Dictionary* data) { onFbUserDataRecived(data); });
    // Never seen: under the splash, the next screen's backdrop is decoded while nobody waits for it.
    add(Sprite::create("mainmenu_bg.png"), centre());
    add(Sprite::create("splash.png"), centre());
    runAction(act::after(kSplashSeconds, [this] { replaceScene(); }));
    return true;
}

void SplashScene::replaceScene() {
    if (SHUtils::isCurrentUserFBLogedin()) {
        ActivityIndicatorLayer::getInstance()->startActivity();
        SocialApiController::sharedInstence()->facebookSign(this);
    } else if (SHUtils::isCurrentUserLogedin()) {
        loadCurrentUserFromParse();
    } else {
        session::openLoginScreen();
    }
}

void SplashScene::onfacebookSignIn(bool success, const std::string& fbId, const std::string& accessToken,
                                   const std::string& /*expireTime*/, const std::string& userName) {
    if (!success) return onFacebookFailure();
    // A fresh session, and an account from before the backend checked Facebook's word moves over.
    accounts.signInWithFacebookSoon(*this, NewUser::fromFacebook(fbId, accessToken, userName), false);
}

void SplashScene::onFbUserDataRecived(const Dictionary* facebookUserData) {
    if (json::textField(facebookUserData, notif::facebook::kId).empty()) return onFacebookFailure();
    accounts.signInWithFacebookSoon(*this, NewUser::fromFacebook(facebookUserData), true);
}

void SplashScene::onFacebookFailure() {
    ActivityIndicatorLayer::getInstance()->stopActivity();
    session::openLoginScreen();
    session::reportFacebookFailure();
}

void SplashScene::onSignUpRefused() {
    onRestoreRefused();
}

void SplashScene::onRestoreRefused() {
    MessageBox::show("Username or Email already exists", "Error");
    session::openLoginScreen();
}

void SplashScene::loadCurrentUserFromParse() {
    // With the token, a session that has expired or was revoked is refused here and now. Without it the
    // player would play on while the backend turned down every change to their record.
    const std::string token = settings().getString(keys::kSessionToken);
    HttpRequest request = SHUtils::httpGetObject(SHUtils::userUrl(SHUtils::getCurrentUserObjID()),
                                                 token.empty() ? "" : SHUtils::SESSION_TOKEN + token);
    http().send(SHUtils::tagged("CreateDate", std::move(request)), lifetime(),
                [this](const HttpResponse* response) { onHttpRequestCompletedLoadCurrentUser(response); });
}

// Only an answer that the session is no more logs the player out. Without one, such as while the backend is
// down, the player plays on without it, and the next launch restores the session.
void SplashScene::onHttpRequestCompletedLoadCurrentUser(const HttpResponse* response) {
    if (const Dictionary* user = response ? session::userIn(*response) : nullptr)
        return session::begin(*user);
    if (session::refusesSession(response)) return onRestoreRefused();
    if (!SHUtils::reportNetworkError(response))
        MessageBox::show("Could not connect to internet", "Network error");
    session::playOffline();
}
