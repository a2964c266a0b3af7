/*
 * Tests what survives on disk: settings through normal saves, kills, damage, a full disk and
 * unreadable files, and then how missing or broken resources are handled. A test usually writes
 * with one Settings object and reads with a fresh one, so that only the file can carry the values
 * across. Two tests fork a child process, one to be killed in the middle of a save and one to
 * mount a tiny file system that the parent never sees. Damaged files are written straight into the
 * driver's data folder.
 */
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/StageTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StorageTest : public StageTest {
protected:
    std::string pathOf(const std::string& name) const { return driver.dataFolder() + '/' + name; }
    // Replaces the whole file. The stream is a temporary, so it is closed and its bytes are
    // written out by the end of the statement.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(pathOf(name)) << bytes;
    }
};

}  // namespace

TEST_F(StorageTest, SettingsSaveThemselvesForTheirOwnerOnly) {
    settings().setInt("int", -7);
    settings().setBool("bool", true);
    settings().setDouble("double", 0.1);
    // A quote, a line break and a letter beyond ASCII all need care when they are written as JSON.
    settings().setString("text", "a \"b\"\né");
    // Nothing calls flush here: one frame has to be enough for the settings to save themselves.
    driver.step();

    Settings saved;
    saved.open(pathOf("settings.json"));
    EXPECT_EQ(saved.getInt("int"), -7);
    EXPECT_TRUE(saved.getBool("bool"));
    EXPECT_EQ(saved.getDouble("double"), 0.1);
    EXPECT_EQ(saved.getString("text"), "a \"b\"\né");
    // Asking for a number where a text is stored gives the default and no error.
    EXPECT_EQ(saved.getInt("text"), 0);
    EXPECT_EQ(fs::status(pathOf("settings.json")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(StorageTest, AProcessKilledWhileSavingLeavesAWholeFile) {
    const std::string file = pathOf("killed.json");
    for (int round = 0; round < 20; ++round) {
        fs::remove(file);
        const pid_t writer = fork();
        if (writer == 0) {
            Settings store;
            store.open(file);
            // The padding makes each save long enough for the kill to have a good chance of
            // falling inside it.
            store.setString("padding", std::string(200000, 'x'));
            for (int value = 1;; ++value) {
                // Both keys get the same value before each flush, so a file in which they differ
                // would mix two saves.
                store.setInt("a", value);
                store.setInt("z", value);
                store.flush();
            }
        }
        // Waits for the first finished save, so that there is something to read after the kill.
        while (!fs::exists(file))
            usleep(100);
        // The delay grows from 0 to 2850 microseconds over the rounds, so the kill strikes at
        // different points of a save.
        usleep(round * 150);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

        Settings store;
        store.open(file);
        ASSERT_GT(store.getInt("a"), 0);
        ASSERT_EQ(store.getInt("a"), store.getInt("z"));
    }
}

TEST_F(StorageTest, DamagedOrMissingSettingsGiveWayToTheirCopyWithTheLastChange) {
    const std::string file = pathOf("damaged.json");
    {
        Settings store;
        store.open(file);
        // Two saves with different values show that the copy holds the latest one, 2, and does not
        // lag one save behind.
        for (int coins : {1, 2}) {
            store.setInt("coins", coins);
            ASSERT_TRUE(store.flush());
        }
    }
    // Three kinds of damage: JSON that is cut short, valid JSON that is not an object, and an
    // empty file.
    for (const char* damaged : {"{\"coins\": 5", "[]", ""}) {
        write("damaged.json", damaged);
        Settings store;
        store.open(file);
        EXPECT_EQ(store.problem(), Settings::Problem::RestoredFromCopy);
        EXPECT_EQ(store.getInt("coins"), 2);
        // Writes a good file again, so the next round starts from a healthy state.
        store.flush();
    }
    // Damaged files are set aside and not overwritten, and a number in the name keeps the second
    // from replacing the first.
    EXPECT_EQ(readFile(pathOf("damaged.json.unreadable")), "{\"coins\": 5");
    EXPECT_EQ(readFile(pathOf("damaged.json.unreadable2")), "[]");

    // As when a folder that stood in its place has been taken away.
    fs::remove(file);
    {
        Settings store;
        store.open(file);
        EXPECT_EQ(store.problem(), Settings::Problem::RestoredFromCopy);
        EXPECT_EQ(store.getInt("coins"), 2);
        store.flush();
    }
    EXPECT_NE(readFile(file), std::nullopt);

    // Without a good copy it starts afresh, and says so.
    fs::remove(pathOf("damaged.json.last"));
    write("damaged.json", "{");
    Settings store;
    store.open(file);
    EXPECT_EQ(store.problem(), Settings::Problem::Lost);
    EXPECT_EQ(store.getInt("coins"), 0);
}

// On a small file system of its own, which a process may make only in a mount namespace of its own.
TEST_F(StorageTest, ASaveThatDoesNotFitSaysSoAndSucceedsOnceThereIsRoom) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a file system takes root";
    const std::string folder = pathOf("small");
    fs::create_directory(folder);
    // The namespace and the mount belong to the child alone and vanish with it, so nothing has to
    // be unmounted.
    const pid_t child = fork();
    if (child == 0) {
        // Mounts are made private before the new one is added, since it could otherwise spread to
        // the parent's namespace.
        const bool mounted = unshare(CLONE_NEWNS) == 0 &&
                             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
        // Leaves without running the exit handlers and test teardown inherited from the parent.
        if (!mounted) _exit(2);
        Settings store;
        store.open(folder + "/settings.json");
        store.setInt("coins", 1);
        const bool savedAtFirst = store.flush() && !store.cannotSave();
        const std::string filler = folder + "/filler";
        // One mebibyte cannot fit into 64 KiB, so this write runs until the file system is full.
        std::ofstream(filler) << std::string(1 << 20, 'x');
        store.setString("padding", std::string(20000, 'p'));
        store.setInt("coins", 2);
        // Taken after the last change, so asking whether it is saved covers both the padding and
        // the coins.
        const std::uint64_t change = store.changeCount();
        // The second flush must fail as well: a change that could not be saved stays pending and
        // is not forgotten after one attempt.
        const bool failed = !store.flush() && store.cannotSave() && !store.isSaved(change) && !store.flush();
        Settings meanwhile;
        meanwhile.open(folder + "/settings.json");
        // The failed save must leave the former file intact and must not leave its half-written
        // new file behind.
        const bool oldKept = meanwhile.getInt("coins") == 1 && !fs::exists(folder + "/settings.json.new");
        fs::remove(filler);
        // No value is set again here, so the pending change itself has to reach the disk once
        // there is room.
        const bool savedLater = store.flush() && !store.cannotSave() && store.isSaved(change);
        Settings after;
        after.open(folder + "/settings.json");
        const bool newThere = after.getInt("coins") == 2;
        _exit(savedAtFirst && failed && oldKept && savedLater && newThere ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a save went wrong; 2: no file system of its own";
}

TEST_F(StorageTest, SettingsThatMayNotBeReadKeepTheirNameAndAreNeverSavedOver) {
    std::vector<std::string> files{"folder.json"};
    // A folder in the file's place cannot be read as a file even by root, so this case runs for
    // every user. It also has a copy to fall back on, which the locked file has not.
    fs::create_directory(pathOf("folder.json"));
    write("folder.json.last", "{\"coins\": 4}");
    // The owner of every file may read it anyway.
    if (geteuid() != 0) {
        write("locked.json", "{\"coins\": 5}");
        fs::permissions(pathOf("locked.json"), fs::perms::none);
        files.push_back("locked.json");
    }
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        Settings store;
        store.open(pathOf(name));
        EXPECT_EQ(store.problem(), Settings::Problem::Unreadable);
        // Its last good copy stands in, while there is one.
        EXPECT_EQ(store.getInt("coins"), name == "folder.json" ? 4 : 0);
        EXPECT_TRUE(store.cannotSave());
        // A change is made on purpose, so that flush has something to write and must still refuse.
        store.setInt("coins", 1);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(fs::exists(pathOf(name + ".unreadable")));
        EXPECT_FALSE(fs::exists(pathOf(name + ".new")));
    }
    if (geteuid() != 0) {
        // The test gives itself the right to read the file again, to prove that its contents were
        // never touched.
        fs::permissions(pathOf("locked.json"), fs::perms::owner_read);
        EXPECT_EQ(readFile(pathOf("locked.json")), "{\"coins\": 5}");
    }
}

TEST_F(StorageTest, MissingAndCorruptResourcesAreLoggedByName) {
    write("corrupt.png", "not a picture");
    write("corrupt.ttf", "not a font");
    // From here on resources come from the data folder, where the corrupt files were just written
    // and the missing ones do not exist.
    files().setRoot(driver.dataFolder());

    for (const char* picture : {"missing.png", "corrupt.png"})
        scene().addChild(Sprite::create(picture));
    for (const char* font : {"missing.ttf", "corrupt.ttf"})
        scene().addChild(Label::create("text", font, 20));
    // Whatever playing a missing sound returns must be accepted by stopEffect.
    audio().stopEffect(audio().playEffect("missing.wav"));
    driver.step();
    for (const char* name : {"missing.png", "corrupt.png", "missing.ttf", "corrupt.ttf", "missing.wav"}) {
        EXPECT_TRUE(driver.logged(name)) << name;
    }
}

TEST_F(StorageTest, APictureFromOutsideMustBeWholeAndOfModestSize) {
    const std::string png = files().read(kTestButton).value();
    // Good pictures come first, because a decoder that refused everything would pass the checks
    // below.
    ASSERT_NE(Texture::fromBytes(png), nullptr);
    ASSERT_NE(Texture::fromBytes(files().read(kTestPhoto).value()), nullptr);

    // Nothing at all, a web page instead of a picture, a picture cut in half, and one that is very
    // wide but, by its name, only one pixel high, so that its small area must not let it through.
    for (const std::string& bad : {std::string(), std::string("<html>"), png.substr(0, png.size() / 2),
                                   readFile(TEST_DATA_DIR "/5000x1.png").value()}) {
        EXPECT_EQ(Texture::fromBytes(bad), nullptr);
    }
}
