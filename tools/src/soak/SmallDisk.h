#pragma once

#include <string>

namespace soak {

/// A file system of a set size that only this process sees, for the game's settings. Filled, it fails every
/// save the way a full disk does. Making one takes root; without it, mounted() is false and the folder is an
/// ordinary one. Make it before the process has a second thread.
class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return isMounted; }
    /// An empty folder on it, of this name.
    std::string freshFolder(const std::string& name) const;

    /// Takes up every byte that is left.
    void fill();
    void empty();
    bool isFull() const { return full; }

private:
    std::string root;
    bool isMounted = false;
    bool full = false;
};

}  // namespace soak
