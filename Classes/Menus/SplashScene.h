#pragma once

#include "App/SocialApiController.h"
#include "Menus/Login/AccountRequests.h"
#include "Menus/Login/Session.h"
#include "engine/scene/Scene.h"

namespace engine {
class Dictionary;
struct HttpResponse;
}  // namespace engine

/// The first screen: shows the title for a moment, then restores the stored session or opens the login
/// screen.
class SplashScene : public engine::Layer, public SocialApiCallBack, private AccountRequests::Listener {
public:
    static engine::Scene* createScene();

    bool init();

    void onfacebookSignIn(bool success, const std::string& fbId, const std::string& accessToken,
                          const std::string& expireTime, const std::string& userName) override;

private:
    void replaceScene();
    void onFbUserDataRecived(const engine::Dictionary* facebookUserData);
    void onFacebookFailure();
    void loadCurrentUserFromParse();
    void onHttpRequestCompletedLoadCurrentUser(const engine::HttpResponse* response);
    void onRestoreRefused();

    // No form is open on the splash.
    void onLoginRefused() override {}
    void onSignUpRefused() override;
    void onResetAnswered(bool /*emailSent*/) override {}
    /// As when the stored session could not be checked.
    void onFacebookUnanswered() override { session::playOffline(); }

    AccountRequests accounts{*this};
};
