#include "tools/src/soak/online/Hosting.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Strings.h"
#include "tools/src/soak/Soak.h"

using engine::format;
using namespace std::chrono_literals;

namespace soak::online {
namespace {

/// A balancer that has not answered by then will not.
constexpr auto kBalancerStart = 20s;

/// A TCP port of the loopback address that nothing listens on at the moment.
std::uint16_t freePort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    require(bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0,
            "no free port");
    close(probe);
    return ntohs(address.sin_port);
}

/// "127.0.0.1:PORT" of a backend's URL.
std::string hostOf(const std::string& url) {
    const std::string scheme = "http://";
    return url.substr(scheme.size(), url.find('/', scheme.size()) - scheme.size());
}

std::uint16_t portOf(const std::string& hostAndPort) {
    return static_cast<std::uint16_t>(std::stoi(hostAndPort.substr(hostAndPort.rfind(':') + 1)));
}

std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& replacements,
                     const std::string& name) {
    for (const auto& [from, to] : replacements) {
        const std::size_t at = text.find(from);
        require(at != std::string::npos, format("%s no longer names %s", name.c_str(), from.c_str()));
        text.replace(at, from.size(), to);
    }
    return text;
}

/// In a group of its own, so that a balancer's workers end with it; and with this process.
pid_t spawn(const std::vector<std::string>& command, const std::string& logFile) {
    std::fflush(nullptr);
    const pid_t child = fork();
    require(child >= 0, "no process for the balancer");
    if (child != 0) return child;
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (const std::string& argument : command) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
}

}  // namespace

Hosting::Hosting(Balancer balancer) : balancer(balancer) {
    // As root, nginx's workers run as "nobody", and pass through the folder.
    chmod(folder.path().c_str(), 0711);
    backends[0] = std::make_unique<TestBackend>(database.url());
    backends[1] = startSecond(0);
    secondAddress = hostOf(backends[1]->url());
    startBalancer();
}

Hosting::~Hosting() {
    if (balancerPid == 0) return;
    kill(-balancerPid, SIGKILL);
    waitpid(balancerPid, nullptr, 0);
}

/// Trusting the first one's billing sandbox, as the backends of one database trust one.
std::unique_ptr<TestBackend> Hosting::startSecond(std::uint16_t port) const {
    setenv("BRIMSTALL_SANDBOX_URL", backends[0]->sandboxUrl().c_str(), 1);
    auto backend = std::make_unique<TestBackend>(database.url(), port);
    unsetenv("BRIMSTALL_SANDBOX_URL");
    return backend;
}

std::string Hosting::recipe(const std::string& name, const std::string& listen) const {
    std::ostringstream text;
    text << std::ifstream(BRIMSTALL_SOURCE_DIR "/deploy/" + name).rdbuf();
    const std::string first = hostOf(backends[0]->url());
    // Plain HTTP: the game's requests cross the loopback address alone.
    if (balancer == Balancer::Nginx) {
        return replaced(text.str(),
                        {{"listen 443 ssl", "listen " + listen},
                         {"ssl_certificate /etc/ssl/brimstall/fullchain.pem;", ""},
                         {"ssl_certificate_key /etc/ssl/brimstall/privkey.pem;", ""},
                         {"127.0.0.1:1337", first},
                         {"127.0.0.1:1339", secondAddress},
                         {"/var/log/nginx/brimstall.access.log", folder.path() + "/access.log"}},
                        name);
    }
    return replaced(text.str(),
                    {{"log /dev/log local0", "log stdout format raw local0"},
                     {"bind :443 ssl crt /etc/haproxy/brimstall.pem", "bind " + listen},
                     {"127.0.0.1:1337", first},
                     {"127.0.0.1:1339", secondAddress}},
                    name);
}

void Hosting::startBalancer() {
    const std::string listen = format("127.0.0.1:%u", freePort());
    const std::string& scratch = folder.path();
    std::vector<std::string> command;
    if (balancer == Balancer::Nginx) {
        std::ofstream(scratch + "/brimstall.conf") << recipe("nginx/brimstall.conf", listen);
        // nginx's own frame around a file of conf.d/, with its state in the scratch folder.
        std::ofstream(scratch + "/nginx.conf")
            << "daemon off;\npid " << scratch << "/nginx.pid;\nerror_log " << scratch
            << "/error.log;\nevents {}\nhttp { client_body_temp_path " << scratch << "/body; proxy_temp_path "
            << scratch << "/proxy;\ninclude " << scratch << "/brimstall.conf; }\n";
        command = {"nginx", "-p", scratch, "-c", scratch + "/nginx.conf"};
    } else {
        std::ofstream(scratch + "/haproxy.cfg") << recipe("haproxy/brimstall.cfg", listen);
        command = {"haproxy", "-db", "-f", scratch + "/haproxy.cfg"};
    }
    // HAProxy logs its requests with its own lines, nginx in a file of their own.
    logFile = scratch + (balancer == Balancer::Nginx ? "/access.log" : "/balancer.log");
    balancerPid = spawn(command, scratch + "/balancer.log");
    balancerUrl = "http://" + listen + "/parse";
    const auto deadline = std::chrono::steady_clock::now() + kBalancerStart;
    while (TestBackend::browse(balancerUrl + "/health").code != 200) {
        require(std::chrono::steady_clock::now() < deadline, std::string(balancerName()) + " did not start");
        std::this_thread::sleep_for(100ms);
    }
}

void Hosting::killBackend() {
    backends[1]->kill();
    backends[1].reset();
}

void Hosting::restartBackend() {
    backends[1] = startSecond(portOf(secondAddress));
}

// nginx logs "... STATUS BYTES TIME upstream=FIRST, SECOND" for a request that it sent on to the other
// backend, and 502 for one that no backend answered; HAProxy logs "... BACKEND/SERVER TIMES STATUS BYTES
// STATE ...", the state beginning with S where the server broke off.
int Hosting::requestsCut() {
    std::ifstream log(logFile);
    log.seekg(static_cast<std::streamoff>(logRead));
    int cut = 0;
    for (std::string line; std::getline(log, line) && !log.eof();) {
        logRead += line.size() + 1;
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        if (balancer == Balancer::Nginx) {
            const std::string toSecond = "upstream=" + secondAddress;
            const auto upstream = std::ranges::find_if(
                words, [](const std::string& word) { return word.starts_with("upstream="); });
            if (upstream == words.end() || words.size() <= 5) continue;
            cut += *upstream == toSecond + "," || (*upstream == toSecond && words[5] == "502");
        } else {
            cut += words.size() > 7 && words[3].ends_with("/backend2") && words[7].starts_with('S');
        }
    }
    return cut;
}

void Hosting::stopDatabase() {
    database.stop();
}

void Hosting::startDatabase() {
    database.start();
}

}  // namespace soak::online
