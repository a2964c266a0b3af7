#pragma once

#include <string>

/// A PostgreSQL server of its own on a free port of the loopback address, for backends that share it, which
/// can be stopped and started again. It ends, and its folder goes, with this process.
class TestDatabase {
public:
    TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    /// The same before and after a restart.
    const std::string& url() const { return uri; }

    /// A fast shutdown: the backends' connections break, and new ones are refused. Its data stays.
    void stop() const;
    void start() const;

private:
    std::string folder;
    std::string uri;
    int pid = 0;
};
