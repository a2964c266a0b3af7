#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The paid packs in one counter of one account that the backend was not known to hold, as an earlier version
/// kept them; the journal of every change (App/RecordJournal.h) has taken their place, and they are read
/// once.
///
/// A write sent the whole balance, so every write after a purchase carried that purchase too. Its answer may
/// have got lost although it arrived; that is why the balances sent were remembered, to be recognised here.
class UnconfirmedPurchases {
public:
    UnconfirmedPurchases(std::string_view objectId, std::string_view counterKey);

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
