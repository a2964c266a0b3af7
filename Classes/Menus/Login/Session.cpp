#include "Menus/Login/Session.h"

#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/RecordRequest.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "App/SessionManager.h"
#include "App/SocialApiController.h"
#include "Menus/MainMenuScene.h"
#include "Menus/MasterScene.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace session {

const Dictionary* userIn(const HttpResponse& response) {
    if (response.code != status::kOk && response.code != status::kCreated) return nullptr;
    const Dictionary* user = SHUtils::parseJsonResponse(&response);
    return SHUtils::isSoundRecord(user) ? user : nullptr;
}

void begin(const Dictionary& user, const std::string& event) {
    SHUtils::saveCurrentuser(&user);
    if (!event.empty()) SHUtils::ShowFlurryEvent(event);
    SocialApiController::sharedInstence()->addInstalationObject(SHUtils::getCurrentUserObjID());
    SessionManager::getSharedInstance()->offlineMode = false;
    SHUtils::askForOnesignalKey();
}

void onKeyRecieve(const String* key) {
    const std::string text = key ? key->text : "";
    const RecordRequest change("profile", json::object({{"field", keys::kPushKey}, {"text", text}}));
    counters::setText(keys::kPushKey, text);
    openMainMenu();
}

void openMainMenu() {
    settings().setBool(keys::kIsFromMaster, true);
    director().replaceScene(MainMenuScene::createScene());
}

void playOffline() {
    SessionManager::getSharedInstance()->offlineMode = true;
    openMainMenu();
    // What the player earns meanwhile waits in the journal, which tries again by itself.
    RecordSync::instance().resume();
}

bool refusesSession(const HttpResponse* response) {
    constexpr int kInvalidSession = 209;
    if (!response) return false;
    return response->code == status::kNotFound ||
           (response->code == status::kBadRequest &&
            json::intField(SHUtils::parseJsonResponse(response), "code") == kInvalidSession);
}

void openLoginScreen() {
    director().replaceScene(MasterScene::createScene());
}

void reportFacebookFailure() {
    MessageBox::show("Facebook login fail", "Login Error!");
}

}  // namespace session
