/*
 * Ties a driven game to a test backend and the Java side by redirecting config() for as long as
 * the object lives. Signing in creates a user on the backend, reads the record with the new
 * session token and stores it as the game's current user. A later change goes the same way: it is
 * written to the backend, read back and stored, so both sides agree.
 */
#include "tests/driver/LivePlatform.h"

#include <stdexcept>

#include "App/JsonConverter.h"
#include "App/Keys.h"
#include "App/RecordSync.h"
#include "App/SHUtils.h"
#include "App/SessionManager.h"
#include "App/SocialApiController.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "tests/driver/Driver.h"

LivePlatform::LivePlatform(Driver& game, const TestBackend& backend)
    : backend(backend), java(game, {}, "default", backend.sandboxUrl()), driver(game) {
    config().backendBaseUrl = backend.url();
    // Pictures are then asked of a server on this machine, which has none.
    config().facebookGraphBaseUrl = backend.url() + "/graph";
    config().probeUrl.clear();
}

LivePlatform::~LivePlatform() {
    // The copy was taken while the members were initialised, before the constructor's body changed
    // anything.
    config() = configBefore;
}

TestBackend::Account LivePlatform::signIn(const TestBackend::Fields& fields) {
    TestBackend::Fields all = fields;
    // emplace() leaves a push key that the caller has given as it is.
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

void LivePlatform::setRecord(const TestBackend::Fields& fields) {
    // An answer computed before the write would show the record as it was.
    if (!driver.runUntil([] { return RecordSync::instance().isIdle(); }))
        throw std::runtime_error("the game's requests are not answered");
    backend.updateUser(SHUtils::getCurrentUserObjID(), fields);
    const std::string token = engine::settings().getString(keys::kSessionToken);
    SHUtils::saveCurrentuser(
        JsonConverter::dictionaryFrom(backend.asPlayer("GET", "/users/me", {}, token).body));
}

JsonView LivePlatform::record() {
    // The game's own writes may still be under way, and a read that overtakes them would show the
    // old record.
    engine::http().finishTransfers(std::chrono::seconds(60));
    return backend.user(SHUtils::getCurrentUserObjID());
}

void LivePlatform::relaunch() {
    java.restart();
    driver.restart();
}

void LivePlatform::relaunchAfterKill() {
    // The activity is renewed first, so that the application which the driver then launches meets
    // the new one.
    java.restart();
    driver.kill();
}
