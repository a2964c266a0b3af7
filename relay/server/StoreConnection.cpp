/*
 * Holds one blocking connection to a Redis server, plain or over TLS, and runs one command at a
 * time on it. open() connects within a time limit and, where the address asks for it, completes a
 * verified TLS handshake before the object exists. command() formats its arguments with hiredis,
 * writes them with send(), and calls receive() until the reader has a whole reply. An error while
 * opening goes to the caller's `error`; one after that is kept in `failure` and shows as a null
 * reply.
 */
#include "relay/server/StoreConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace relay {
namespace {

constexpr std::size_t kReadSize = 16 * 1024;

// connectWithin() sets time limits on the socket, and a read or write that runs past one fails
// with EAGAIN, whose usual text would not tell a reader of the log that time ran out.
std::string systemError() {
    return errno == EAGAIN || errno == EWOULDBLOCK ? "it did not answer in time" : std::strerror(errno);
}

// OpenSSL's own account of its last failure, or `otherwise`.
std::string tlsError(const std::string& otherwise) {
    // Takes the oldest entry of the thread's error queue and drops the rest, so that a later
    // failure is not explained by them.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return otherwise;
    std::array<char, 256> text{};
    ERR_error_string_n(code, text.data(), text.size());
    return text.data();
}

void closeSocket(int socket) {
    if (socket >= 0) close(socket);
}

// A connected socket that blocks for at most `timeout` on each read or write, or -1 with errno set.
int connectWithin(const sockaddr* address, socklen_t size, std::chrono::milliseconds timeout) {
    // Non-blocking only while connecting, so that poll() can bound the wait; a blocking connect
    // would last as long as the system's own limit.
    const int socket = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return -1;
    if (connect(socket, address, size) != 0) {
        pollfd waiting{.fd = socket, .events = POLLOUT, .revents = 0};
        int error = errno;
        if (error == EINPROGRESS) {
            const int ready = poll(&waiting, 1, static_cast<int>(timeout.count()));
            // SO_ERROR overwrites `error` with the outcome of the connection, which is 0 when it
            // succeeded. That poll() reports the socket as writable does not prove success, since
            // a refused connection does so too.
            socklen_t length = sizeof error;
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready < 0 || getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        if (error != 0) {
            // close() may change errno, so the cause is put back after it for the caller to read.
            close(socket);
            errno = error;
            return -1;
        }
    }
    // 1500 ms becomes 1 s and 500000 µs. A limit of zero would mean none at all to the kernel, so
    // the timeout must be above 0.
    const timeval limit{.tv_sec = static_cast<time_t>(timeout.count() / 1000),
                        .tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    // Blocking again, because the two limits act only on calls that block, and send(), receive()
    // and the handshake count on waiting.
    const int flags = fcntl(socket, F_GETFL);
    if (flags < 0 || fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0 ||
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0) {
        const int error = errno;
        close(socket);
        errno = error;
        return -1;
    }
    if (address->sa_family != AF_UNIX) {
        // Each command is one small write that waits for its reply.
        const int on = 1;
        // The result is not checked: without this option commands may be delayed but still arrive.
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return socket;
}

int connectTo(const StoreAddress& address, std::chrono::milliseconds timeout, std::string& error) {
    if (!address.socketPath.empty()) {
        sockaddr_un place{.sun_family = AF_UNIX, .sun_path = {}};
        // A path as long as the field is refused too, to leave room for the closing zero. copy()
        // writes none; it comes from the zeroed field.
        if (address.socketPath.size() >= sizeof place.sun_path) {
            error = "the path of its socket is too long";
            return -1;
        }
        address.socketPath.copy(place.sun_path, address.socketPath.size());
        const int socket = connectWithin(reinterpret_cast<const sockaddr*>(&place), sizeof place, timeout);
        if (socket < 0) error = std::strerror(errno);
        return socket;
    }
    // AI_ADDRCONFIG leaves out address families that this machine has no address for. The lookup
    // itself is not bound by `timeout`.
    const addrinfo hints{.ai_flags = AI_ADDRCONFIG, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (const int failed =
            getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found)) {
        error = gai_strerror(failed);
        return -1;
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, freeaddrinfo);
    // A name may stand for several addresses, of which the store listens on some.
    for (const addrinfo* each = found; each; each = each->ai_next) {
        // Each address gets the full timeout, so three silent ones at 500 ms take about 1.5 s. If
        // none connects, `error` tells of the last one tried.
        const int socket = connectWithin(each->ai_addr, each->ai_addrlen, timeout);
        if (socket >= 0) return socket;
        error = std::strerror(errno);
    }
    return -1;
}

// The certificate must come from the authority named, or else from one that the system trusts, and must name
// the host that the address gives, as a name or as an IP address.
// Sets `refused` where waiting will not help: a certificate that does not check, or no authority to check it
// by.
std::unique_ptr<ssl_st, StoreConnection::Free> shakeHands(int socket, const StoreAddress& address,
                                                          std::string& error, bool& refused) {
    // SSL_new takes its own reference to these settings, so they may be released here while the
    // connection lives on.
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> settings(SSL_CTX_new(TLS_client_method()),
                                                                     SSL_CTX_free);
    if (!settings || SSL_CTX_set_min_proto_version(settings.get(), TLS1_2_VERSION) != 1) {
        error = tlsError("TLS cannot be set up");
        return nullptr;
    }
    // A client does not insist on a valid certificate by default; with this, SSL_connect fails
    // when the check does.
    SSL_CTX_set_verify(settings.get(), SSL_VERIFY_PEER, nullptr);
    const bool trusted =
        address.authority.empty()
            ? SSL_CTX_set_default_verify_paths(settings.get()) == 1
            : SSL_CTX_load_verify_locations(settings.get(), address.authority.c_str(), nullptr) == 1;
    if (!trusted) {
        refused = true;
        error = "the authority's certificates cannot be read from " +
                (address.authority.empty() ? "the system" : address.authority) + ": " +
                tlsError("none found");
        return nullptr;
    }
    std::unique_ptr<ssl_st, StoreConnection::Free> tls(SSL_new(settings.get()));
    if (!tls || SSL_set_fd(tls.get(), socket) != 1) {
        error = tlsError("TLS cannot be set up");
        return nullptr;
    }
    // Only tells an IP address from a name, and the bytes are not used afterwards. The buffer has
    // the size of the larger, IPv6 form.
    std::array<unsigned char, sizeof(in6_addr)> ip{};
    const bool isIp = inet_pton(AF_INET, address.host.c_str(), ip.data()) == 1 ||
                      inet_pton(AF_INET6, address.host.c_str(), ip.data()) == 1;
    // An IP address is compared with the addresses in the certificate. A name is also sent to the
    // server in the handshake, so that one with several certificates can choose; that field does
    // not carry IP addresses. Both must be set before SSL_connect.
    const bool named =
        isIp ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls.get()), address.host.c_str()) == 1
             : SSL_set_tlsext_host_name(tls.get(), address.host.c_str()) == 1 &&
                   SSL_set1_host(tls.get(), address.host.c_str()) == 1;
    if (!named) {
        error = tlsError("TLS cannot be set up for " + address.host);
        return nullptr;
    }
    if (SSL_connect(tls.get()) == 1) return tls;
    // Stays X509_V_OK when the handshake broke off for another reason, such as a timeout, so
    // `refused` is set only when the certificate itself failed and a later attempt may still
    // succeed in the other cases.
    const long verified = SSL_get_verify_result(tls.get());
    refused = verified != X509_V_OK;
    error = verified != X509_V_OK
                ? "its certificate does not check: " + std::string(X509_verify_cert_error_string(verified))
                : "TLS failed: " + tlsError(errno != 0 ? systemError() : "it closed the connection");
    return nullptr;
}

}  // namespace

// These let unique_ptr release what the C libraries allocated, each with its own library's
// function.
void StoreConnection::Free::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

void StoreConnection::Free::operator()(redisReader* reader) const {
    redisReaderFree(reader);
}

void StoreConnection::Free::operator()(ssl_st* tls) const {
    SSL_free(tls);
}

std::unique_ptr<StoreConnection> StoreConnection::open(const StoreAddress& address,
                                                       std::chrono::milliseconds timeout, std::string& error,
                                                       bool& refused) {
    // Cleared first, so a failure to connect always reads as one that may pass.
    refused = false;
    const int socket = connectTo(address, timeout, error);
    if (socket < 0) return nullptr;
    std::unique_ptr<ssl_st, Free> tls;
    if (address.tls) {
        // Connecting may have left EINPROGRESS in errno though it succeeded, and shakeHands()
        // reads errno to explain a failure.
        errno = 0;
        ERR_clear_error();
        tls = shakeHands(socket, address, error, refused);
        if (!tls) {
            // shakeHands() has already freed its TLS state, which does not own the socket, so it
            // is closed here.
            close(socket);
            return nullptr;
        }
    }
    return std::unique_ptr<StoreConnection>(new StoreConnection(socket, std::move(tls)));
}

StoreConnection::StoreConnection(int socket, std::unique_ptr<ssl_st, Free> tls)
    : socket(socket), tls(std::move(tls)), reader(redisReaderCreate()) {}

StoreConnection::~StoreConnection() {
    // The TLS state refers to the socket's descriptor, so it goes before the descriptor is closed
    // and its number can be used again.
    tls.reset();
    closeSocket(socket);
}

StoreConnection::Reply StoreConnection::command(const std::vector<std::string>& arguments) {
    // The lengths go along with the pointers, so an argument may hold spaces or zero bytes. The
    // pointers lead into `arguments` and serve only until the command is formatted.
    std::vector<const char*> starts;
    std::vector<std::size_t> lengths;
    for (const std::string& argument : arguments) {
        starts.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    char* formatted = nullptr;
    const int size =
        redisFormatCommandArgv(&formatted, static_cast<int>(arguments.size()), starts.data(), lengths.data());
    if (size < 0) {
        fail("out of memory");
        return nullptr;
    }
    const bool sent = send(formatted, static_cast<std::size_t>(size));
    // Freed before the result is looked at, so that a failed send does not leak it.
    redisFreeCommand(formatted);
    if (!sent) return nullptr;
    for (;;) {
        void* reply = nullptr;
        // REDIS_OK with a null reply means that more bytes are needed. The reader keeps what it
        // has between rounds: a reply of 40000 bytes takes at least three reads of kReadSize. An
        // error that Redis itself reports is a reply like any other, so the caller must look at
        // its type.
        if (redisReaderGetReply(reader.get(), &reply) != REDIS_OK) {
            fail("its reply cannot be read: " + std::string(reader->errstr));
            return nullptr;
        }
        if (reply) return Reply(static_cast<redisReply*>(reply));
        if (!receive()) return nullptr;
    }
}

bool StoreConnection::send(const char* data, std::size_t size) {
    while (size > 0) {
        errno = 0;
        ERR_clear_error();
        // A plain send() may take only part of the data, so the loop goes on from where it
        // stopped.
        const ssize_t written = tls ? SSL_write(tls.get(), data, static_cast<int>(size))
                                    : ::send(socket, data, size, MSG_NOSIGNAL);
        if (written <= 0) return fail(tls ? tlsError(systemError()) : systemError());
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool StoreConnection::receive() {
    std::array<char, kReadSize> buffer{};
    errno = 0;
    ERR_clear_error();
    const ssize_t got = tls ? SSL_read(tls.get(), buffer.data(), static_cast<int>(buffer.size()))
                            : recv(socket, buffer.data(), buffer.size(), 0);
    // Zero from a plain socket is an orderly close and sets no errno. Over TLS it falls through to
    // the next test, where OpenSSL's queue and errno are asked for a cause first.
    if (got == 0 && !tls) return fail("it closed the connection");
    if (got <= 0)
        return fail(tls ? tlsError(errno != 0 ? systemError() : "it closed the connection") : systemError());
    // The reader copies the bytes, so the local buffer may go. The time limit holds for each read,
    // not for the whole reply.
    if (redisReaderFeed(reader.get(), buffer.data(), static_cast<std::size_t>(got)) != REDIS_OK)
        return fail("its reply cannot be read: " + std::string(reader->errstr));
    return true;
}

// Returns false so that a caller can record the cause and fail in one statement. A later success
// does not clear the text, so it means something only after a failure.
bool StoreConnection::fail(std::string why) {
    failure = std::move(why);
    return false;
}

}  // namespace relay
