#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// A Redis server of its own for a region of relays, on a socket in a new folder, keeping nothing on disk.
class RedisStore {
public:
    // With a password, a client must log in with it, as the default user.
    explicit RedisStore(const std::string& password = {});
    // Also over TLS on a port of 127.0.0.1 and 127.0.0.2, with a certificate from an authority of its own.
    struct Tls {
        // Whom the certificate names, as its subjectAltName.
        std::string names = "IP:127.0.0.1,DNS:localhost";
    };
    RedisStore(const std::string& password, const Tls& tls);
    RedisStore(const RedisStore&) = delete;
    RedisStore& operator=(const RedisStore&) = delete;
    ~RedisStore();

    // What a relay's regionLobby names.
    const std::string& address() const { return socket; }
    std::uint16_t tlsPort() const { return port; }
    // The file of the authority's certificate.
    const std::string& authority() const { return authorityFile; }
    // Ends the server, which forgets everything, and starts a new one at the same address.
    void stop();
    void start();

private:
    void makeFolder();
    void makeCertificates(const std::string& names);

    std::string password;
    std::string folder;
    std::string socket;
    std::uint16_t port = 0;
    std::string authorityFile;
    pid_t server = 0;
};
