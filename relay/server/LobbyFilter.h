#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "relay/Room.h"

namespace relay {

// The condition of a random join: `name op integer`, any number of times, joined by AND. The operators are
// = != <> < <= > >=. It looks like SQL, but is only ever parsed into this list.
class LobbyFilter {
public:
    static std::optional<LobbyFilter> parse(std::string_view text);

    // A comparison with a property that the room lacks does not hold.
    bool admits(const RoomProperties& properties) const;

private:
    struct Comparison {
        std::string property;
        bool (*holds)(int property, int operand);
        int operand;
    };

    static std::optional<Comparison> takeComparison(std::string_view& text);

    std::vector<Comparison> comparisons;
};

}  // namespace relay
