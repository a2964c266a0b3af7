// The real supervisor, as run.sh calls it, keeping a stand-in server for games that are sleeping processes.

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr const char* kUsualPort = "1234";
// Handed to join as the words for what a player loses, which come back in the message that the
// "broken" case expects.
constexpr const char* kLoss = "online matches cannot be played";

std::string contentsOf(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

/// Whether some process holds a lock on the file.
bool isLocked(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that does not exist yet counts as unlocked, so waiting for a supervisor to be gone
    // also ends where none ever made its lock.
    if (file < 0) return false;
    // The probe tries to take the lock itself, without waiting. If it succeeds nobody held the
    // file, and the close gives the lock back at once.
    const bool locked = flock(file, LOCK_EX | LOCK_NB) != 0;
    close(file);
    return locked;
}

pid_t spawn(const std::vector<std::string>& words, const std::string& output = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (output + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // These pointers lead into the strings of words, which must stay unchanged until the spawn has
    // returned. The list has to end with a null pointer.
    std::vector<char*> arguments;
    arguments.reserve(words.size() + 1);
    for (const std::string& word : words)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    pid_t child = -1;
    EXPECT_EQ(posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Blocks until the child has ended and reaps it, so it can be called once for a child. A child
// that a signal killed gives -1, which no test takes for success.
int statusOf(pid_t child) {
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A game is a process that only sleeps; the supervisor watches it.
class Game {
public:
    Game() : process(spawn({"sleep", "600"})) {}
    Game(Game&& other) noexcept : process(std::exchange(other.process, -1)) {}
    // The swap leaves the old process with the other game, whose destructor ends it later.
    // Overwriting it here would leave a sleeping process that nobody kills.
    Game& operator=(Game&& other) noexcept {
        std::swap(process, other.process);
        return *this;
    }
    ~Game() { end(); }

    void end() {
        // The guard matters for a game that was moved from or has ended: kill with -1 would signal
        // every process that this user may signal.
        if (process <= 0) return;
        kill(process, SIGKILL);
        // Until it is reaped a killed child remains as a zombie and its pid still exists, so a
        // watcher of that pid could take the game for a running one.
        waitpid(process, nullptr, 0);
        process = -1;
    }
    std::string pid() const { return std::to_string(process); }

private:
    pid_t process;
};

// Gives each test a folder of its own, where the locks, the journal and the output of the commands
// lie. Whether the server or the supervisor runs is read from the lock on its file, not from a
// pid, and what the server went through from the journal.
class SupervisorTest : public testing::Test {
protected:
    /// A command under way, which may run beside others.
    struct Command {
        pid_t process;
        std::string output;
    };
    struct Outcome {
        int status;
        std::string output;
        std::string errors;
    };

    void SetUp() override {
        // mkdtemp writes the name that it chose over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/brimstall-supervisor-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override {
        // Whatever a failed test has left running goes with its games; the supervisor then stops the server.
        games.clear();
        // The folder may go only after this, since the supervisor's lock and the server's files
        // are in it.
        eventually([&] { return !supervisorRuns(); });
        std::filesystem::remove_all(folder);
    }

    Command join(const Game& game, const std::string& mode = "serves") {
        return run({"join", game.pid(), "relay", kUsualPort, kLoss, STAND_IN_SERVER, folder, mode});
    }
    Command leave(const Game& game) { return run({"leave", game.pid(), "relay"}); }

    // Reads the two files after the command has ended, so they hold everything that it wrote. The
    // wait reaps the process, so finish a command once.
    Outcome finish(const Command& command) {
        const int status = statusOf(command.process);
        return {status, contentsOf(command.output), contentsOf(command.output + ".err")};
    }
    /// What a join printed: the port.
    std::string portOf(const Command& command) { return finish(command).output; }

    std::vector<std::string> journal() const {
        std::vector<std::string> lines;
        std::ifstream file(folder + "/journal");
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
    bool serverRuns() const { return isLocked(folder + "/instance"); }
    bool supervisorRuns() const { return isLocked(services() + "/relay.lock"); }

    // Tests the condition first, then again every 10 ms for up to 10 seconds. On a timeout the
    // assertion leaves this helper alone, and the calling test goes on with a failure recorded.
    static void eventually(const std::function<bool()>& condition) {
        for (auto deadline = std::chrono::steady_clock::now() + 10s; !condition();) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "never came true";
            std::this_thread::sleep_for(10ms);
        }
    }

    std::string services() const { return folder + "/services"; }

    std::string folder;
    std::vector<Game> games;

private:
    Command run(std::vector<std::string> words) {
        // Leaving, for example, becomes: supervisor, services folder, "leave", pid, "relay".
        words.insert(words.begin(), {SUPERVISOR, services()});
        // The running number keeps commands that run side by side from writing over each other's
        // output.
        const std::string output = folder + "/output-" + std::to_string(commands++);
        return {spawn(words, output), output};
    }

    int commands = 0;
};

TEST_F(SupervisorTest, GamesThatStartAndStopAtOnceShareOneServer) {
    games.resize(8);
    // A lock that the first game holds, as run.sh holds its profile's, must not outlive the game in the
    // supervisor.
    const std::string profileLock = folder + "/profile-lock";
    // Opened without O_CLOEXEC, so each join inherits the descriptor and with it the lock. The
    // games were started earlier and do not have it.
    const int held = open(profileLock.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<Command> joins;
    for (const Game& game : games)
        joins.push_back(join(game));
    // This closes the test's own copy; the lock lasts as long as another process keeps one. Once
    // the joins below have finished, a lock still held would be one that leaked into what they
    // left running.
    close(held);
    for (const Command& command : joins)
        EXPECT_EQ(portOf(command), std::string(kUsualPort) + "\n");
    EXPECT_EQ(journal(), std::vector<std::string>{"start"});
    EXPECT_EQ(contentsOf(services() + "/relay.port"), std::string(kUsualPort) + "\n");
    EXPECT_FALSE(isLocked(profileLock));

    std::vector<Command> leaves;
    for (const Game& game : games)
        leaves.push_back(leave(game));
    for (const Command& command : leaves)
        EXPECT_EQ(finish(command).status, 0);
    // The last game returns only when the server has gone.
    EXPECT_EQ(journal(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_FALSE(serverRuns());
    eventually([&] { return !supervisorRuns(); });
}

TEST_F(SupervisorTest, AGameThatJoinsAsTheLastLeavesFindsAServer) {
    Game playing;
    ASSERT_EQ(portOf(join(playing)), std::string(kUsualPort) + "\n");
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Game next;
        // Whichever the supervisor hears first, the server must be there for the new game.
        const bool leaveFirst = round % 2 == 0;
        // Both commands are started before either is waited for, so they race. Even rounds start
        // the leave first and odd rounds the join, 15 rounds of each.
        const Command first = leaveFirst ? leave(playing) : join(next);
        const Command second = leaveFirst ? join(next) : leave(playing);
        const Command& joining = leaveFirst ? second : first;
        EXPECT_EQ(finish(leaveFirst ? first : second).status, 0);
        ASSERT_EQ(portOf(joining), std::string(kUsualPort) + "\n");
        ASSERT_TRUE(serverRuns());
        // The game that has left is now in next, and its process ends with the round.
        playing = std::move(next);
    }
    EXPECT_EQ(finish(leave(playing)).status, 0);
    EXPECT_FALSE(serverRuns());
    EXPECT_EQ(std::ranges::count(journal(), "overlap"), 0);
}

TEST_F(SupervisorTest, AGameThatEndsWithoutLeavingLetsTheServerStop) {
    Game first;
    Game second;
    ASSERT_EQ(portOf(join(first)), std::string(kUsualPort) + "\n");
    ASSERT_EQ(portOf(join(second)), std::string(kUsualPort) + "\n");
    // Killed without a leave, so the supervisor has to notice by itself that the process has gone.
    first.end();
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(serverRuns());
    second.end();
    eventually([&] { return !supervisorRuns(); });
    EXPECT_EQ(journal(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(SupervisorTest, WithoutItsUsualPortTheServerTakesAnyAndWithoutAServerThePlayerHearsWhy) {
    const struct {
        const char* mode;
        const char* port;
        const char* told;
    } cases[] = {
        {"busy", "40000\n", ""},
        {"portless", "0\n", ""},
        {"broken", "1\n",
         "The local relay is not running, so online matches cannot be played. It said:\n"
         "    cannot listen on port 0\n"},
    };
    for (const auto& [mode, port, told] : cases) {
        SCOPED_TRACE(mode);
        Game game;
        const Outcome joined = finish(join(game, mode));
        EXPECT_EQ(joined.output, port);
        EXPECT_EQ(joined.errors, told);
        EXPECT_EQ(contentsOf(services() + "/relay.port"), port);
        // Leaving must succeed even where no server came up. It also clears the way for the next
        // row, whose server has to start in its own mode.
        EXPECT_EQ(finish(leave(game)).status, 0);
    }
}

}  // namespace
