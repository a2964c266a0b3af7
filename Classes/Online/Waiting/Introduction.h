#pragma once

#include <optional>
#include <string>

#include "relay/Table.h"

/// The content of EventCode::kOpponentId. Each device sends it when the two meet, and once more, as ready,
/// when it has loaded the other's record.
struct Introduction {
    /// Empty unless the table holds something that can be a backend id.
    static std::optional<Introduction> fromTable(const relay::Table& table);
    relay::Table toTable() const;

    std::string objectId;
    bool ready = false;
};
