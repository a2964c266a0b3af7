#include "Menus/MasterScene.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/Commons.h"
#include "App/GameData.h"
#include "App/Notifications.h"
#include "App/SHUtils.h"
#include "App/SceneTags.h"
#include "Menus/Login/ResetPasswordLayer.h"
#include "Menus/Login/Session.h"
#include "Menus/Login/SignInLayer.h"
#include "Menus/Login/SignUpLayer.h"
#include "Widgets/Buttons.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

constexpr float kFacebookDelay = 0.3f;
constexpr char kFormName[] = "form";

}  // namespace

Scene* MasterScene::createScene() {
    Scene* scene = makeSceneWith<MasterScene>();
    scene->setTag(scenetag::kDropsChallenges);
    return scene;
}

bool MasterScene::init() {
    GameData::getinstance()->opponentData = nullptr;
    SHUtils::ShowFlurryEvent("Enter Login Screen");
    SHUtils::logoutCurrentUser();
    SocialApiController::logoutFromFB();
    Commons::getInstance()->userProfileTexture = nullptr;
    Commons::dropHeldPopups();

    createUI();
    registerNotifictions();
    if (std::exchange(GameData::getinstance()->autoFacebookLogin, false)) {
        scheduleOnce("loginFacebookAutomatically", kFacebookDelay, [this] { loginFacebookAutomatically(); });
    }
    return true;
}

void MasterScene::createUI() {
    add(Sprite::create("mainmenu_bg.png"), centre());
    buttonsLayer = add(make<Layer>(), {});
    Sprite* logo = buttonsLayer->add(Sprite::create("logo_master.png"), pointAt(0.5f, 0.8146f));

    const auto addButton = [this](const char* picture, float x, float y, std::function<void()> onClick) {
        return buttonsLayer->add(makeButton(picture, std::move(onClick)), pointAt(x, y));
    };
    facebookButton = addButton("btn_login_facebook.png", 0.3f, 0.5111f, [this] { onFaceBookPressed(); });
    guestButton = addButton("btn_login_guest.png", 0.7f, 0.5111f, [this] { onPlayAsGuestPressed(); });
    emailButton = addButton("btn_login_email.png", 0.3f, 0.3111f, [this] { onLoginWithEmailPressed(); });
    offlineButton = addButton("btn_play_offline.png", 0.7f, 0.3111f, onPlayOfflinePressed);
    Commons::makeFullWidth(buttonsLayer);
    Commons::limitScale(logo, 1.05f);
}

void MasterScene::registerNotifictions() {
    observe(AccountForm::kClosedNotif, [this] { onPopUpRemoved(); });
    observe(SignInLayer::kResetPasswordNotif, [this] { showResetPasswordScreen(); });
    observe(SignInLayer::kSignUpNotif, [this] { showSignUpScreen(); });
    observe(SignInLayer::kFacebookNotif, [this] { signInFBButtonPressedNotif(); });
    observe<String>(notif::kPushKey, session::onKeyRecieve);
    observe<Dictionary>(notif::kFacebookUserData, [this](Dictionary* data) { onFbUserDataRecived(data); });
}

void MasterScene::EnableButtons(bool enabled) {
    for (Button* button : {facebookButton, guestButton, emailButton, offlineButton}) {
        button->setTouchEnabled(enabled);
    }
}

void MasterScene::onPlayAsGuestPressed() {
    accounts.loginGuestUser();
    SHUtils::ShowFlurryEvent("Login as Guest");
}

void MasterScene::onPlayOfflinePressed() {
    SHUtils::ShowFlurryEvent("Login Offline");
    session::playOffline();
}

// --- Facebook ---

void MasterScene::onFaceBookPressed() {
    ActivityIndicatorLayer::getInstance()->startActivity();
    onFBLogin();
}

void MasterScene::onFBLogin() {
    SocialApiController::sharedInstence()->facebookSign(this);
}

void MasterScene::onfacebookSignIn(bool success, const std::string& fbId, const std::string& accessToken,
                                   const std::string& /*expireTime*/, const std::string& userName) {
    ActivityIndicatorLayer::getInstance()->stopActivity();
    if (!success) return session::reportFacebookFailure();
    SHUtils::ShowFlurryEvent("Login from Facebook");
    accounts.signInWithFacebookSoon(*this, NewUser::fromFacebook(fbId, accessToken, userName), false);
}

void MasterScene::onFbUserDataRecived(const Dictionary* facebookUserData) {
    accounts.signInWithFacebookSoon(*this, NewUser::fromFacebook(facebookUserData), true);
}

// --- The forms ---

template <class Form>
void MasterScene::openForm() {
    Form* form = create<Form>();
    EnableButtons(form == nullptr);
    if (!form) return;
    form->setName(kFormName);
    form->delegate = this;
    addChild(form);
}

template <class Form>
Form* MasterScene::openedForm() const {
    return childByName<Form>(kFormName);
}

void MasterScene::onLoginWithEmailPressed() {
    openForm<SignInLayer>();
}

void MasterScene::showSignUpScreen() {
    openForm<SignUpLayer>();
}

void MasterScene::showResetPasswordScreen() {
    openForm<ResetPasswordLayer>();
}

void MasterScene::onLogin(const std::string& email, const std::string& password) {
    accounts.login(email, password);
}

void MasterScene::onSubmit(const std::string& nickName, const std::string& email, const std::string& password,
                           const std::string& dateOfBirth) {
    SHUtils::ShowFlurryEvent("SignUp through Email");
    accounts.signUp(NewUser::withEmail(nickName, email, password, dateOfBirth));
}

void MasterScene::onReset(const std::string& email) {
    SHUtils::ShowFlurryEvent("Password reset request sent");
    accounts.requestPasswordReset(email);
}

void MasterScene::onLoginRefused() {
    if (auto* form = openedForm<SignInLayer>()) form->showError("Email or Password dont match");
}

void MasterScene::onSignUpRefused() {
    constexpr char kReason[] = "Username or Email already exists";
    if (auto* form = openedForm<SignUpLayer>()) return form->showError(kReason);
    // A Facebook sign-up has no form to say it in.
    MessageBox::show(kReason, "Login Error!");
}

void MasterScene::onResetAnswered(bool emailSent) {
    auto* form = openedForm<ResetPasswordLayer>();
    if (!form) return;
    if (emailSent) return form->showConfirmation("Email sent!");
    form->showError("User does not exist");
}
