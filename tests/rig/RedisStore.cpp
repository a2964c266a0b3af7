/*
 * Runs a private redis-server as a child process, with its socket, logs and certificates in a
 * temporary folder that the destructor removes. Construction makes the folder, then the
 * certificates if TLS is wanted, then starts the server and waits until it accepts connections.
 * Folder, port and certificates outlive stop, so a later start comes up at the same address. Any
 * failure on the way prints its reason and aborts the test.
 */
#include "tests/rig/RedisStore.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr const char* kKeyKind[] = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

// Only a connection that succeeds proves the server is ready; the socket's file alone would not.
bool accepts(const std::string& path) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    // Copying one byte less than the field holds keeps the final zero from the initialiser.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
}

[[noreturn]] void giveUp(const std::string& why) {
    std::cerr << "RedisStore: " << why << '\n';
    std::abort();
}

// What the command says goes to `log`, and is shown when it fails.
void run(std::vector<const char*> command, const std::string& log) {
    // execvp needs a null at the end; the vector is a copy, so the caller's stays as it was.
    command.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int said = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The copies made by dup2 do not inherit close-on-exec, so the output survives execvp
        // while `said` itself is closed.
        if (said < 0 || dup2(said, STDOUT_FILENO) < 0 || dup2(said, STDERR_FILENO) < 0) _exit(127);
        execvp(command[0], const_cast<char* const*>(command.data()));
        // Reached only if execvp fails. _exit skips the exit handlers and buffered output copied
        // from the parent, which sees 127 as a failure.
        _exit(127);
    }
    int status = 0;
    // A command killed by a signal counts as failed too, as WIFEXITED is then false.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream said(log);
        std::cerr << said.rdbuf();
        giveUp(std::string(command[0]) + " failed");
    }
}

// A port of loopback that nothing listens on now.
std::uint16_t freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    // Binding to port 0 makes the system pick a free one, which getsockname then reads back.
    if (bind(probe, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        giveUp("no free port");
    close(probe);
    return ntohs(address.sin_port);
}

}  // namespace

RedisStore::RedisStore(const std::string& password) : password(password) {
    makeFolder();
    start();
}

// A port other than 0 is also what tells start to add the TLS options.
RedisStore::RedisStore(const std::string& password, const Tls& tls) : password(password), port(freePort()) {
    makeFolder();
    makeCertificates(tls.names);
    start();
}

void RedisStore::makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "redis-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a buffer it can write to.
    if (!mkdtemp(pattern.data())) giveUp(std::strerror(errno));
    folder = pattern;
    socket = folder + "/redis.sock";
}

// Takes three runs of openssl: a self-signed authority, a key with a signing request for the
// server, and the authority's signature on that request. Each run overwrites the log, so a failure
// shows only its own output.
void RedisStore::makeCertificates(const std::string& names) {
    authorityFile = folder + "/authority.crt";
    const std::string authorityKey = folder + "/authority.key";
    const std::string request = folder + "/server.csr";
    const std::string log = folder + "/openssl.log";
    std::vector<const char*> authority{
        "openssl", "req", "-x509", "-days", "2", "-subj", "/CN=RedisStore authority"};
    authority.insert(authority.end(), std::begin(kKeyKind), std::end(kKeyKind));
    authority.insert(authority.end(), {"-keyout", authorityKey.c_str(), "-out", authorityFile.c_str()});
    run(authority, log);
    const std::string key = folder + "/server.key";
    const std::string alternatives = "subjectAltName=" + names;
    std::vector<const char*> asked{"openssl", "req", "-subj", "/CN=store", "-addext", alternatives.c_str()};
    asked.insert(asked.end(), std::begin(kKeyKind), std::end(kKeyKind));
    asked.insert(asked.end(), {"-keyout", key.c_str(), "-out", request.c_str()});
    run(asked, log);
    const std::string certificate = folder + "/server.crt";
    // Without -copy_extensions the names asked for in the request would be missing from the
    // certificate.
    run({"openssl", "x509", "-req", "-days", "2", "-in", request.c_str(), "-CA", authorityFile.c_str(),
         "-CAkey", authorityKey.c_str(), "-set_serial", "1", "-copy_extensions", "copy", "-out",
         certificate.c_str()},
        log);
}

void RedisStore::start() {
    const std::string log = folder + "/redis.log";
    const std::string tlsPort = std::to_string(port);
    const std::string certificate = folder + "/server.crt";
    const std::string key = folder + "/server.key";
    server = fork();
    if (server == 0) {
        // A test that aborts leaves no server behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Port 0 turns plain TCP off, which leaves the Unix socket and, if asked for, the TLS
        // port.
        std::vector<const char*> command{
            "redis-server", "--port",    "0",        "--unixsocket", socket.c_str(), "--dir",
            folder.c_str(), "--save",    "",         "--appendonly", "no",           "--loglevel",
            "warning",      "--logfile", log.c_str()};
        if (!password.empty()) command.insert(command.end(), {"--requirepass", password.c_str()});
        if (port != 0)
            command.insert(command.end(),
                           {"--bind", "127.0.0.1", "127.0.0.2", "--tls-port", tlsPort.c_str(),
                            "--tls-cert-file", certificate.c_str(), "--tls-key-file", key.c_str(),
                            "--tls-ca-cert-file", authorityFile.c_str(), "--tls-auth-clients", "no"});
        command.push_back(nullptr);
        execvp("redis-server", const_cast<char* const*>(command.data()));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!accepts(socket)) {
        // waitpid with WNOHANG returns 0 while the child still runs; anything else means it has
        // ended, so there is no point in waiting for the deadline.
        if (server < 0 || waitpid(server, nullptr, WNOHANG) != 0 ||
            std::chrono::steady_clock::now() > deadline) {
            std::fputs("RedisStore: redis-server did not start\n", stderr);
            std::ifstream said(log);
            std::cerr << said.rdbuf();
            std::abort();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void RedisStore::stop() {
    kill(server, SIGTERM);
    // Waiting for the exit reaps the child and lets a following start reuse the socket and port.
    waitpid(server, nullptr, 0);
    server = 0;
}

RedisStore::~RedisStore() {
    // After stop the field is 0, and kill with 0 would signal the test's own process group.
    if (server > 0) stop();
    // Taking an error code keeps remove_all from throwing out of the destructor when a file cannot
    // be removed.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
