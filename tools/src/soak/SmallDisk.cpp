#include "tools/src/soak/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace soak {
namespace {

namespace fs = std::filesystem;

/// Room for the settings many times over, and little enough to fill at once.
constexpr char kMountOptions[] = "size=2m,mode=0700";
constexpr std::size_t kFillChunk = 64 * 1024;

std::string fillerOf(const std::string& root) {
    return root + "/filler";
}

}  // namespace

SmallDisk::SmallDisk() {
    root = fs::temp_directory_path() / "brimstall-disk-XXXXXX";
    if (!mkdtemp(root.data())) std::abort();
    // Private, so that the mount goes with this process and no other sees it.
    isMounted = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                mount("tmpfs", root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kMountOptions) == 0;
}

SmallDisk::~SmallDisk() {
    if (isMounted) umount(root.c_str());
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::string SmallDisk::freshFolder(const std::string& name) const {
    std::string folder = root + '/' + name;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder;
}

void SmallDisk::fill() {
    if (!isMounted || full) return;
    const int file = open(fillerOf(root).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0) return;
    const std::vector<char> chunk(kFillChunk, 'x');
    // Smaller and smaller, down to a byte, so that not even the last page is left.
    for (std::size_t size = chunk.size(); size > 0;) {
        if (write(file, chunk.data(), size) < 0) size /= 2;
    }
    close(file);
    full = true;
}

void SmallDisk::empty() {
    unlink(fillerOf(root).c_str());
    full = false;
}

}  // namespace soak
