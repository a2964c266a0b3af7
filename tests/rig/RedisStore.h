#pragma once

#include <sys/types.h>

#include <string>

// A Redis server of its own for a region of relays, on a socket in a new folder, keeping nothing on disk.
class RedisStore {
public:
    // With a password, a client must log in with it, as the default user.
    explicit RedisStore(const std::string& password = {});
    RedisStore(const RedisStore&) = delete;
    RedisStore& operator=(const RedisStore&) = delete;
    ~RedisStore();

    // What a relay's regionLobby names.
    const std::string& address() const { return socket; }
    // Ends the server, which forgets everything, and starts a new one at the same address.
    void stop();
    void start();

private:
    std::string password;
    std::string folder;
    std::string socket;
    pid_t server = 0;
};
