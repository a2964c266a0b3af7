#pragma once

#include <cstdio>
#include <string>

/// A new temporary folder. It goes with this object, or with the process should that crash.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::string& path() const { return folder; }

private:
    std::string folder;
    /// The input of a process that removes the folder when the input ends.
    std::FILE* janitor = nullptr;
};
