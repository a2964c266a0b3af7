/*
 * Sends the requests that log a player in, create an account or reset a password, and chains them
 * where one answer calls for another. Each step goes through send() and ends in a handler that
 * deals with network errors first and then reads the status or the user. A user in the answer to a
 * login leads to session::begin(); refusals go to the listener or a message box. The Account value
 * travels with a login to tell a first try from one that follows a sign-up.
 */
#include "Menus/Login/AccountRequests.h"

#include "App/ActivityIndicatorLayer.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/SHUtils.h"
#include "Menus/Login/Session.h"
#include "engine/scene/Node.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

/// In the body, not the query string, which proxies and balancers write to their logs.
HttpRequest loginRequest(const std::string& userName, const std::string& password) {
    const Dictionary* body = json::object({{"username", userName}, {"password", password}});
    return SHUtils::httpPostObject(SHUtils::backendUrl("/login"), JsonConverter::strFrom(body));
}

HttpRequest signUpRequest(const NewUser& user) {
    return SHUtils::httpPostObject(SHUtils::backendUrl("/users"), user.toJson());
}

/// As SHUtils::reportNetworkError(), and records the failure.
bool reportLoginNetworkError(const HttpResponse* response, const char* noConnectionEvent) {
    // True means that the failure has been dealt with and the handler must stop. After false the
    // handlers use the response without a null check.
    if (!SHUtils::reportNetworkError(response)) return false;
    // No response at all is recorded as a timeout, and any other network failure under the
    // caller's event name.
    SHUtils::ShowFlurryEvent(response ? noConnectionEvent : "Login Fail, Connection timed out");
    return true;
}

}  // namespace

void AccountRequests::send(std::string tag, HttpRequest request, HttpClient::Callback callback) {
    // The lifetime ties the callback to this object, which is what lets the handlers capture
    // `this`.
    SHUtils::sendWithBusyIndicator(SHUtils::tagged(std::move(tag), std::move(request)), lifetime,
                                   std::move(callback));
}

// --- E-mail and Facebook accounts ---

void AccountRequests::login(const std::string& userName, const std::string& password) {
    sendLogin(userName, password, Account::MayExist);
}

void AccountRequests::sendLogin(const std::string& userName, const std::string& password, Account account) {
    send("signin", loginRequest(userName, password),
         [this, account](const HttpResponse* response) { onHttpRequestCompletedSignIn(response, account); });
}

// An answer without a user counts as a wrong password, whatever its status. On a first try the
// form hears of it; right after a sign-up a message box tells the player instead.
void AccountRequests::onHttpRequestCompletedSignIn(const HttpResponse* response, Account account) {
    if (reportLoginNetworkError(response, "Login Fail, Could not connect to internet")) return;
    if (const Dictionary* user = session::userIn(*response))
        return session::begin(*user, "Successfully Login");

    SHUtils::ShowFlurryEvent("Login Fail, Password does not match");
    if (account == Account::MayExist) return listener.onLoginRefused();
    MessageBox::show("Email or Password dont match", "Login Error!");
}

void AccountRequests::signUp(const NewUser& user) {
    // The user is captured by value, because the caller's object may be gone when the answer comes
    // and its name and password are needed for the login.
    send("signup", signUpRequest(user),
         [this, user](const HttpResponse* response) { onHttpRequestCompletedSignUp(response, user); });
}

void AccountRequests::onHttpRequestCompletedSignUp(const HttpResponse* response, const NewUser& user) {
    if (SHUtils::reportNetworkError(response)) return;
    if (response->code != status::kCreated) return listener.onSignUpRefused();
    // The sign-up answer does not start the session. The same name and password are sent as a
    // login, marked Exists.
    sendLogin(user.userName, user.password, Account::Exists);
}

void AccountRequests::signInWithFacebookSoon(Node& screen, const NewUser& user, bool withData) {
    constexpr char kKey[] = "signInWithFacebook";
    constexpr float kWaitForTheData = 0.3f;
    // An answer without data never pushes aside one that is already waiting, which may be the
    // fuller one. An answer with data goes on and is scheduled under the same key.
    if (!withData && screen.isScheduled(kKey)) return;
    // The timer belongs to the screen and not to `lifetime`, so this object has to be there when
    // it fires. The user is copied into the call.
    screen.scheduleOnce(kKey, kWaitForTheData, [this, user] { signInWithFacebook(user); });
}

void AccountRequests::signInWithFacebook(const NewUser& user) {
    send("signup", signUpRequest(user),
         [this](const HttpResponse* response) { onHttpRequestCompletedFBSignIn(response); });
}

// One request covers both cases. Status kOk with a user is an existing account and begins the
// session; kCreated with a session token is a new one and needs a second request for the full
// user. Anything else, kOk without a user included, is a refusal.
void AccountRequests::onHttpRequestCompletedFBSignIn(const HttpResponse* response) {
    // The player has been told by now; the listener is called as well so that the screen can react
    // to the missing answer.
    if (reportLoginNetworkError(response, "Login Fail, Could not connect to internet"))
        return listener.onFacebookUnanswered();
    if (response->code == status::kOk) {
        if (const Dictionary* user = session::userIn(*response))
            return session::begin(*user, "Successfully Login");
    }
    const std::string token = json::textField(SHUtils::parseJsonResponse(response), keys::kSessionToken);
    if (response->code != status::kCreated || token.empty()) return listener.onSignUpRefused();
    // A new account is answered with its id alone.
    send("signin", SHUtils::httpGetObject(SHUtils::backendUrl("/users/me"), SHUtils::SESSION_TOKEN + token),
         [this](const HttpResponse* answer) { onHttpRequestCompletedFBSignUp(answer); });
}

void AccountRequests::onHttpRequestCompletedFBSignUp(const HttpResponse* response) {
    if (reportLoginNetworkError(response, "Login Fail, Could not connect to internet"))
        return listener.onFacebookUnanswered();
    // The token was accepted only if a user comes back, so an answer without one ends as a refused
    // sign-up.
    if (const Dictionary* user = session::userIn(*response))
        return session::begin(*user, "Successfully Login");
    listener.onSignUpRefused();
}

// --- The guest ---

void AccountRequests::loginGuestUser() {
    sendGuestLogin(Account::MayExist);
}

void AccountRequests::sendGuestLogin(Account account) {
    // Built anew for each call. The name comes from the device id and the password from the
    // configuration, so the login after a sign-up uses the same pair that was registered.
    const NewUser guest = NewUser::guest();
    send("GuestLogin", loginRequest(guest.userName, guest.password),
         [this, account](const HttpResponse* response) {
             onHttpRequestCompletedloginGuestUser(response, account);
         });
}

void AccountRequests::onHttpRequestCompletedloginGuestUser(const HttpResponse* response, Account account) {
    if (reportLoginNetworkError(response, "Login Fail, could not connect to internet")) return;
    if (const Dictionary* user = session::userIn(*response)) {
        session::begin(*user, "Guest Successfully login");
    } else if (response->code == status::kNotFound && account == Account::MayExist) {
        createParseGuestUser();
    }
}

void AccountRequests::createParseGuestUser() {
    send("signupGuest", signUpRequest(NewUser::guest()),
         [this](const HttpResponse* response) { onHttpRequestCompletedcreateParseGuestUser(response); });
}

void AccountRequests::onHttpRequestCompletedcreateParseGuestUser(const HttpResponse* response) {
    if (SHUtils::reportNetworkError(response)) return;
    // Either success status leads to the login, which is what begins the guest's session.
    if (response->code == status::kOk || response->code == status::kCreated) sendGuestLogin(Account::Exists);
}

// --- Password reset ---

void AccountRequests::requestPasswordReset(const std::string& email) {
    const std::string body = JsonConverter::strFrom(json::object({{keys::kEmail, email}}));
    send("reset", SHUtils::httpPostObject(SHUtils::backendUrl("/requestPasswordReset"), body),
         [this](const HttpResponse* response) { onHttpRequestCompletedResetPassword(response); });
}

void AccountRequests::onHttpRequestCompletedResetPassword(const HttpResponse* response) {
    if (SHUtils::reportNetworkError(response)) return;
    // Both outcomes reach the listener through one call: true when the mail was sent, false when
    // the backend answers kBadRequest.
    if (response->code == status::kOk) {
        SHUtils::ShowFlurryEvent("Password reset email sent");
        listener.onResetAnswered(true);
    } else if (response->code == status::kBadRequest) {
        SHUtils::ShowFlurryEvent("Password can not be reset, because user does not exist");
        listener.onResetAnswered(false);
    }
}
