#include "tests/driver/LivePlatform.h"

#include "App/JsonConverter.h"
#include "App/Keys.h"
#include "App/SHUtils.h"
#include "App/SessionManager.h"
#include "App/SocialApiController.h"
#include "tests/driver/Driver.h"

LivePlatform::LivePlatform(Driver& game, const TestBackend& backend)
    : backend(backend), java(game, {}, "default", backend.sandboxUrl()), driver(game) {
    config().backendBaseUrl = backend.url();
    // Pictures are then asked of a server on this machine, which has none.
    config().facebookGraphBaseUrl = backend.url() + "/graph";
    config().probeUrl.clear();
}

LivePlatform::~LivePlatform() {
    config() = configBefore;
}

TestBackend::Account LivePlatform::signIn(const TestBackend::Fields& fields) {
    TestBackend::Fields all = fields;
    all.emplace(keys::kPushKey, java.pushKey());
    TestBackend::Account account = signInWithoutJava(backend, all);
    SocialApiController::sharedInstence()->addInstalationObject(account.objectId);
    return account;
}

TestBackend::Account LivePlatform::signInWithoutJava(const TestBackend& backend,
                                                     const TestBackend::Fields& fields) {
    TestBackend::Account account = backend.createUser(fields);
    const std::string user = backend.asPlayer("GET", "/users/me", {}, account.sessionToken).body;
    SHUtils::saveCurrentuser(JsonConverter::dictionaryFrom(user));
    SessionManager::getSharedInstance()->offlineMode = false;
    return account;
}

JsonView LivePlatform::record() {
    engine::http().finishTransfers(std::chrono::seconds(60));
    return backend.user(SHUtils::getCurrentUserObjID());
}

void LivePlatform::relaunch() {
    java.restart();
    driver.restart();
}

void LivePlatform::relaunchAfterKill() {
    java.restart();
    driver.kill();
}
