#pragma once

#include <string>

namespace engine {
class Dictionary;
class String;
struct HttpResponse;
}  // namespace engine

/// The ways into and out of an account that several screens share.
namespace session {

/// The user object of a successful answer. Null for a refusal, and for a success that holds no user, such
/// as the page of a hotel's network.
const engine::Dictionary* userIn(const engine::HttpResponse& response);

/// Makes the user the local player and asks for the push key, recording the analytics event if there is one.
/// The screen goes on to onKeyRecieve() when the key comes.
void begin(const engine::Dictionary& user, const std::string& event = {});
/// Stores the push key and opens the main menu.
void onKeyRecieve(const engine::String* key);
/// Marks the visit as the first after a login.
void openMainMenu();
/// Opens the main menu for play without the backend. A stored session stays, for the next launch.
void playOffline();
/// The answer says that the stored session or its account is no more, so that only a new login helps.
bool refusesSession(const engine::HttpResponse* response);

/// Logs the player out, as opening the login screen always does.
void openLoginScreen();

void reportFacebookFailure();

}  // namespace session
