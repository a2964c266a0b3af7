#pragma once

#include <string>

#include "Menus/Login/NewUser.h"
#include "engine/platform/HttpClient.h"

namespace engine {
class Node;
}

/// Every request that makes or enters an account. It shows the busy indicator and the network errors itself,
/// and ends a successful login with session::begin(). Answers that come after it is gone are dropped.
class AccountRequests {
public:
    /// Hears the outcomes that belong in a form.
    class Listener {
    public:
        virtual ~Listener() = default;

        /// A typed password that does not fit.
        virtual void onLoginRefused() = 0;
        virtual void onSignUpRefused() = 0;
        virtual void onResetAnswered(bool emailSent) = 0;
        /// After the player was told that a Facebook sign-in got no answer.
        virtual void onFacebookUnanswered() {}
    };

    explicit AccountRequests(Listener& listener) : listener(listener) {}

    void login(const std::string& userName, const std::string& password);
    /// Logs the new account in.
    void signUp(const NewUser& user);
    /// Makes this device's guest account first, if there is none.
    void loginGuestUser();
    /// Logs the Facebook player in, and makes their account first if there is none.
    void signInWithFacebook(const NewUser& user);
    /// Soon, with the fullest of the two answers that one Facebook sign-in gives: the sign-in answer, or
    /// the player's data that may follow it. Schedules on `screen`.
    void signInWithFacebookSoon(engine::Node& screen, const NewUser& user, bool withData);
    void requestPasswordReset(const std::string& email);

private:
    /// Whether the backend has just told us that the account is there.
    enum class Account { MayExist, Exists };

    void sendLogin(const std::string& userName, const std::string& password, Account account);
    void sendGuestLogin(Account account);
    void createParseGuestUser();

    void onHttpRequestCompletedSignIn(const engine::HttpResponse* response, Account account);
    void onHttpRequestCompletedSignUp(const engine::HttpResponse* response, const NewUser& user);
    void onHttpRequestCompletedloginGuestUser(const engine::HttpResponse* response, Account account);
    void onHttpRequestCompletedcreateParseGuestUser(const engine::HttpResponse* response);
    void onHttpRequestCompletedFBSignIn(const engine::HttpResponse* response);
    void onHttpRequestCompletedFBSignUp(const engine::HttpResponse* response);
    void onHttpRequestCompletedResetPassword(const engine::HttpResponse* response);

    void send(std::string tag, engine::HttpRequest request, engine::HttpClient::Callback callback);

    Listener& listener;
    engine::Lifetime lifetime;
};
