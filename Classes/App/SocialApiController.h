#pragma once

#include <string>

#include "engine/core/Lifetime.h"

/// Whoever waits for the answer to a Facebook sign-in. It may be destroyed before the answer comes.
class SocialApiCallBack {
public:
    virtual ~SocialApiCallBack() = default;

    virtual void onfacebookSignIn(bool success, const std::string& fbId, const std::string& accessToken,
                                  const std::string& expireTime, const std::string& userName) = 0;

private:
    friend class SocialApiController;
    engine::Lifetime signInLifetime;
};

/// Facebook sign-in and the push installation.
class SocialApiController {
public:
    static SocialApiController* sharedInstence();

    void facebookSign(SocialApiCallBack* receiver);
    /// Also unlinks the local user record from Facebook.
    static void logoutFromFB();
    void addInstalationObject(const std::string& objectId);

    /// The game has no reward of this kind.
    void pushChipsReward(int /*chips*/) {}

    /// The Java side's answer. It is dropped when nobody waits for it.
    void onfacebookSignIn(bool success, const std::string& fbId, const std::string& accessToken,
                          const std::string& expireTime, const std::string& userName);

private:
    SocialApiCallBack* callback = nullptr;
    engine::Lifetime::Watch callbackLife;
};
