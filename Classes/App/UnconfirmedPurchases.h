#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The paid packs in one counter of one account that the backend is not known to hold. They are kept in the
/// settings store, through logouts and restarts.
///
/// A write sends the whole balance, so every write after a purchase carries that purchase too. Its answer may
/// get lost although it arrived; that is why the balances sent are remembered, to be recognised later.
class UnconfirmedPurchases {
public:
    UnconfirmedPurchases(std::string_view objectId, std::string_view counterKey);

    /// Notes a write that adds `paid`, which may be 0. False when no purchase depends on it.
    bool noteWrite(int balance, int paid) const;

    /// The backend has accepted this balance, and with it the purchases that went before.
    void confirm(int balance) const;

    /// What is missing from the balance that a login found on the backend. Forgets all purchases.
    std::int64_t takeMissingFrom(int balance) const;

private:
    struct Write {
        int balance;
        int paid;
    };

    /// Oldest first. The first is always a purchase.
    std::vector<Write> load() const;
    void save(const std::vector<Write>& writes) const;

    std::string settingsKey;
};
