/*
 * Writes messages as bytes and reads them back, with one list of fields per record serving both
 * directions. The public functions hand a message, which is a variant, to Writer or Reader; these
 * write or read its index in one byte, then walk the fields of the chosen record, going down into
 * lists, maps and records by overload. Each call makes its own Writer or Reader, so calls share no
 * state. Failure comes back as an empty optional.
 */
#include "relay/wire/Codec.h"

#include <algorithm>
#include <bit>
#include <concepts>
#include <limits>
#include <tuple>
#include <type_traits>

namespace relay {
namespace {

static_assert(std::endian::native == std::endian::little && sizeof(int) == 4,
              "numbers are copied to the wire as they lie in memory");

// Texts, lists and tables begin with their length in one byte.
constexpr std::size_t kMaxLength = std::numeric_limits<std::uint8_t>::max();

// bool is kept out because it has overloads of its own, which let only 0 and 1 through on reading.
template <class T>
concept Number = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::same_as<T, bool>;

// Lets one overload of fields take a const record from Writer and a mutable one from Reader;
// std::tie then gives references of the matching kind.
template <class T, class Plain>
concept Is = std::same_as<std::remove_const_t<T>, Plain>;

// The order of each record's fields on the wire, for writing and reading alike.
// clang-format off
auto fields(Is<Table> auto& r) { return std::tie(r.entries); }
// Nothing on the wire names a field, so a change of order, number or type in these lists changes
// the format, and both ends must make it together.
auto fields(Is<Region> auto& r) { return std::tie(r.name, r.server); }
auto fields(Is<Occupant> auto& r) { return std::tie(r.playerNr, r.present); }
auto fields(Is<RoomView> auto& r) { return std::tie(r.name, r.occupants); }
auto fields(Is<RoomSearch> auto& r) { return std::tie(r.lobbyName, r.maxPlayers, r.filter); }
auto fields(Is<RoomOptions> auto& r) {
    return std::tie(r.visible, r.open, r.maxPlayers, r.properties, r.propertiesListedInLobby, r.lobbyName,
                    r.playerTtl, r.emptyRoomTtl);
}
auto fields(Is<Hello> auto& r) { return std::tie(r.protocolVersion, r.appId, r.appVersion, r.userName, r.lock); }
auto fields(Is<CreateRoom> auto& r) { return std::tie(r.name, r.options); }
auto fields(Is<JoinRandomRoom> auto& r) { return std::tie(r.search); }
auto fields(Is<JoinRoom> auto& r) { return std::tie(r.name, r.createIfMissing, r.options); }
auto fields(Is<RejoinRoom> auto& r) { return std::tie(r.name, r.playerNr, r.proof); }
auto fields(Is<LeaveRoom> auto& r) { return std::tie(r.willComeBack); }
auto fields(Is<RaiseEvent> auto& r) { return std::tie(r.code, r.content); }
auto fields(Is<RaiseKeptEvent> auto& r) { return std::tie(r.code, r.content); }
auto fields(Is<ClaimSeat> auto& r) { return std::tie(r.name, r.ticket); }
auto fields(Is<LookUpSeat> auto& r) { return std::tie(r.name, r.playerNr, r.proof); }
auto fields(Is<Welcome> auto& r) { return std::tie(r.regions, r.challenge); }
auto fields(Is<SeatAnswer> auto& r) { return std::tie(r.error, r.playerNr, r.room); }
auto fields(Is<PlayerJoined> auto& r) { return std::tie(r.playerNr); }
auto fields(Is<PlayerLeft> auto& r) { return std::tie(r.playerNr, r.isInactive); }
auto fields(Is<ForwardedEvent> auto& r) { return std::tie(r.playerNr, r.code, r.content); }
auto fields(Is<Redirect> auto& r) { return std::tie(r.server, r.roomName, r.seatSetAside, r.ticket); }
auto fields(Is<SeatRecord> auto& r) { return std::tie(r.error); }
auto fields(Is<SeatPresence> auto& r) { return std::tie(r.playerNr, r.present, r.awaySince); }
// A record inside another needs its own line here too, or no write or read overload takes it.
auto fields(Is<TapRoom::Seat> auto& r) { return std::tie(r.playerNr, r.lock); }
auto fields(Is<TapRoom> auto& r) {
    return std::tie(r.application, r.name, r.properties, r.seats, r.presence, r.ended, r.startsHistory, r.fromRecord,
                    r.at);
}
auto fields(Is<TapEvent> auto& r) {
    return std::tie(r.application, r.name, r.playerNr, r.code, r.content, r.kept, r.presence, r.at);
}
auto fields(Is<RefereeWord> auto& r) { return std::tie(r.application, r.name, r.code, r.content); }
// A record without fields takes no bytes: inside a variant, the index byte alone stands for it.
// Reading it succeeds at once, as a fold of && over nothing is true.
template <class T> requires std::is_empty_v<T>
auto fields(T&) { return std::tie(); }
// clang-format on

template <class T>
concept Record = requires(T& record) {
    fields(record);
};

// Texts end up in logs, where a control character could forge a line.
bool isPrintable(const std::string& text) {
    // The unsigned char matters: where char is signed, bytes from 0x80 up would be negative, fall
    // below the blank, and refuse UTF-8 text.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; });
}

// Writing goes on after a value that cannot be sent. The failure is kept in `valid`, which never
// turns true again, and encode drops the bytes at the end.
class Writer {
public:
    template <class Message>
    static std::optional<Bytes> encode(const Message& message) {
        Writer writer;
        writer.write(message);
        if (!writer.valid || writer.bytes.size() > kMaxMessageSize) return std::nullopt;
        return std::move(writer.bytes);
    }

private:
    template <Number T>
    void write(T number) {
        // The low byte goes first: 5055, or 0x13BF, in 16 bits becomes BF 13.
        write(std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(number));
    }

    template <std::size_t N>
    void write(const std::array<std::uint8_t, N>& raw) {
        for (const std::uint8_t byte : raw) {
            bytes.push_back(byte);
        }
    }

    void write(bool flag) { bytes.push_back(flag ? 1 : 0); }

    // Sent as 32 bits, so up to 4294967295 ms, about 49 days. The check comes before the cast,
    // which would turn -1 into that largest value.
    void write(Milliseconds time) {
        valid = valid && time.count() >= 0 && time.count() <= std::numeric_limits<std::uint32_t>::max();
        write(static_cast<std::uint32_t>(time.count()));
    }

    // "eu" becomes 02 65 75: the count of bytes, then the bytes.
    void write(const std::string& text) {
        valid = valid && isPrintable(text);
        writeEach(text);
    }

    template <class T>
    void write(const std::vector<T>& list) {
        writeEach(list);
    }

    // A std::map is walked in ascending order of its keys, which is the order that Reader demands.
    template <class Key, class Value>
    void write(const std::map<Key, Value>& map) {
        writeEach(map);
    }

    template <class Key, class Value>
    void write(const std::pair<const Key, Value>& entry) {
        write(entry.first);
        write(entry.second);
    }

    // The index makes the order of the variant's types part of the format: a type put in the
    // middle renumbers those after it.
    template <class... Types>
    void write(const std::variant<Types...>& choice) {
        write(static_cast<std::uint8_t>(choice.index()));
        std::visit([this](const auto& value) { write(value); }, choice);
    }

    template <Record T>
    void write(const T& record) {
        std::apply([&](const auto&... field) { (write(field), ...); }, fields(record));
    }

    void writeEach(const auto& items) {
        // 256 items would be cast to a count of 0, so such a list must mark the message as
        // invalid.
        valid = valid && items.size() <= kMaxLength;
        write(static_cast<std::uint8_t>(items.size()));
        for (const auto& item : items) {
            write(item);
        }
    }

    Bytes bytes;
    bool valid = true;
};

// Each read answers whether it succeeded.
class Reader {
public:
    template <class Message>
    static std::optional<Message> decode(std::span<const std::uint8_t> bytes) {
        Reader reader(bytes);
        Message message;
        // Bytes left over are a failure as much as missing ones, and a half-filled message never
        // leaves this function.
        if (bytes.size() > kMaxMessageSize || !reader.read(message) || !reader.rest.empty())
            return std::nullopt;
        return message;
    }

private:
    explicit Reader(std::span<const std::uint8_t> bytes) : rest(bytes) {}

    template <Number T>
    bool read(T& number) {
        std::array<std::uint8_t, sizeof(T)> raw{};
        if (!read(raw)) return false;
        number = std::bit_cast<T>(raw);
        return true;
    }

    template <std::size_t N>
    bool read(std::array<std::uint8_t, N>& raw) {
        if (rest.size() < N) return false;
        std::copy_n(rest.begin(), N, raw.begin());
        rest = rest.subspan(N);
        return true;
    }

    bool read(bool& flag) {
        std::uint8_t byte = 0;
        if (!read(byte)) return false;
        flag = byte == 1;
        // A byte of 2 or more fails, so each flag has one form on the wire.
        return byte <= 1;
    }

    bool read(Milliseconds& time) {
        std::uint32_t count = 0;
        if (!read(count)) return false;
        time = Milliseconds(count);
        return true;
    }

    // Read as a list of char, which has the same form as a text. It is checked again here, since
    // the sender need not have used Writer.
    bool read(std::string& text) {
        std::vector<char> characters;
        if (!read(characters)) return false;
        text.assign(characters.begin(), characters.end());
        return isPrintable(text);
    }

    template <class T>
    bool read(std::vector<T>& list) {
        // The list grows as its items are read, so a count of 255 with too few bytes behind it
        // fails at the first item cut short.
        return readEach([&] { return read(list.emplace_back()); });
    }

    // Keys must ascend, so that none can appear twice.
    template <class Key, class Value>
    bool read(std::map<Key, Value>& map) {
        return readEach([&] {
            Key key{};
            // The last key is the largest so far, so one comparison is enough: after 3, both 3 and
            // 2 are refused.
            if (!read(key) || (!map.empty() && key <= map.rbegin()->first)) return false;
            return read(map[std::move(key)]);
        });
    }

    template <class... Types>
    bool read(std::variant<Types...>& choice) {
        std::uint8_t wanted = 0;
        std::size_t index = 0;
        // Tries the types in order. For a wanted 2, the first two comparisons fail and the third
        // makes that type and reads it. If that read fails, the fold goes on, but index has passed
        // wanted, so no other type matches and the answer is false, as it is for a number beyond
        // the last type.
        return read(wanted) && ((index++ == wanted && read(choice.template emplace<Types>())) || ...);
    }

    template <Record T>
    bool read(T& record) {
        // Fields are read from left to right, and the first failure stops the rest.
        return std::apply([&](auto&... field) { return (read(field) && ...); }, fields(record));
    }

    bool readEach(const auto& readItem) {
        std::uint8_t count = 0;
        if (!read(count)) return false;
        for (; count > 0; --count) {
            if (!readItem()) return false;
        }
        return true;
    }

    std::span<const std::uint8_t> rest;
};

}  // namespace

std::optional<Bytes> encode(const ClientMessage& message) {
    return Writer::encode(message);
}

std::optional<Bytes> encode(const ServerMessage& message) {
    return Writer::encode(message);
}

std::optional<Bytes> encode(const TapMessage& message) {
    return Writer::encode(message);
}

std::optional<Bytes> encode(const RefereeMessage& message) {
    return Writer::encode(message);
}

// The bytes do not say which family of messages they belong to: the same index means another
// record in another variant, so the caller must pick the decoder by where the bytes came from.
std::optional<TapMessage> decodeTapMessage(std::span<const std::uint8_t> bytes) {
    return Reader::decode<TapMessage>(bytes);
}

std::optional<RefereeMessage> decodeRefereeMessage(std::span<const std::uint8_t> bytes) {
    return Reader::decode<RefereeMessage>(bytes);
}

std::optional<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> bytes) {
    return Reader::decode<ClientMessage>(bytes);
}

std::optional<ServerMessage> decodeServerMessage(std::span<const std::uint8_t> bytes) {
    return Reader::decode<ServerMessage>(bytes);
}

}  // namespace relay
