#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "relay/server/StoreAddress.h"

struct redisReader;
struct redisReply;
struct ssl_st;

namespace relay {

// One connection to the region's Redis: on a socket, over TCP, or over TLS with the server's certificate
// checked and its host name verified. The hiredis of Debian 12 (0.14) speaks no TLS, so the connection is our
// own, on the OpenSSL that the relay links already, and hiredis only writes the commands and reads the
// replies, which its reader checks. That is one way to connect for every kind of address, with TLS from an
// OpenSSL that the system keeps patched, where a hiredis with TLS would have to be built from a later
// release's source and pinned by hand, and the lobby's code still reads hiredis's replies as it always has.
class StoreConnection {
public:
    struct Free {
        void operator()(redisReply* reply) const;
        void operator()(redisReader* reader) const;
        void operator()(ssl_st* tls) const;
    };
    using Reply = std::unique_ptr<redisReply, Free>;

    // Null when the store cannot be reached, or over TLS shows a certificate that does not check; `error`
    // then says why, and `refused` whether trying again could not help. Each wait, for the connection, the
    // handshake or a reply, ends after `timeout`.
    static std::unique_ptr<StoreConnection> open(const StoreAddress& address,
                                                 std::chrono::milliseconds timeout, std::string& error,
                                                 bool& refused);
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;
    ~StoreConnection();

    // Null when the store cannot be reached or its reply cannot be read: the connection is then of no more
    // use, and `error` says why. A reply that is an error of the store's own is returned as any other.
    Reply command(const std::vector<std::string>& arguments);
    const std::string& error() const { return failure; }

private:
    StoreConnection(int socket, std::unique_ptr<ssl_st, Free> tls);

    bool send(const char* data, std::size_t size);
    // Appends what came to the reader.
    bool receive();
    bool fail(std::string why);

    int socket;
    std::unique_ptr<ssl_st, Free> tls;
    std::unique_ptr<redisReader, Free> reader;
    std::string failure;
};

}  // namespace relay
