/*
 * Brings three sources of events together in one scene: its own buttons, the forms that report
 * through RALoginCallbacks, and the account requests that report through
 * AccountRequests::Listener. The listener base is private, so outside code cannot use the scene as
 * one; the scene hands itself to its accounts member. The three refusal and reset answers arrive
 * through that route.
 */
#pragma once

#include "App/SocialApiController.h"
#include "Menus/Login/AccountRequests.h"
#include "Menus/Login/RALoginCallbacks.h"
#include "engine/scene/Scene.h"

namespace engine {
class Button;
}

/// The login screen: Facebook, guest, e-mail or offline. Creating it logs the player out.
class MasterScene : public engine::Layer,
                    public RALoginCallbacks,
                    public SocialApiCallBack,
                    private AccountRequests::Listener {
public:
    static engine::Scene* createScene();

    bool init();

    void onfacebookSignIn(bool success, const std::string& fbId, const std::string& accessToken,
                          const std::string& expireTime, const std::string& userName) override;

    void onLogin(const std::string& email, const std::string& password) override;
    void onSubmit(const std::string& nickName, const std::string& email, const std::string& password,
                  const std::string& dateOfBirth) override;
    // Deliberately empty: the scene does nothing on this callback, whatever the number.
    void onCross(int) override {}
    void onFBLogin() override;
    void onReset(const std::string& email) override;

private:
    void createUI();
    void registerNotifictions();
    void EnableButtons(bool enabled);

    void onFaceBookPressed();
    void onPlayAsGuestPressed();
    void onLoginWithEmailPressed();
    static void onPlayOfflinePressed();

    // Takes the same path as a press of the button, so an automatic login behaves like a manual
    // one.
    void loginFacebookAutomatically() { onFaceBookPressed(); }
    void signInFBButtonPressedNotif() { onFBLogin(); }
    void onFbUserDataRecived(const engine::Dictionary* facebookUserData);

    void showSignUpScreen();
    void showResetPasswordScreen();
    void onPopUpRemoved() { EnableButtons(true); }

    template <class Form>
    void openForm();
    /// The form of that kind, if it is the one that is open.
    template <class Form>
    Form* openedForm() const;

    void onLoginRefused() override;
    void onSignUpRefused() override;
    void onResetAnswered(bool emailSent) override;

    // These raw pointers start out null and keep no node alive, so they may be used only while the
    // nodes exist.
    engine::Layer* buttonsLayer = nullptr;
    engine::Button* facebookButton = nullptr;
    engine::Button* guestButton = nullptr;
    engine::Button* emailButton = nullptr;
    engine::Button* offlineButton = nullptr;
    AccountRequests accounts{*this};
};
