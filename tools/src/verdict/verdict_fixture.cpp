// Prints a verdict that the referee's own code has signed, for the backend's tests to check with theirs:
//     verdict_fixture [SEED_HEX]
// One JSON object: the seed's public key, and for a few verdicts their fields, the text and the signature.
// Without a seed it signs with the tests' key.
#include <cstdio>
#include <string>

#include "referee/verdict/Verdict.h"
#include "tests/rig/LoopbackReferee.h"

namespace {

std::string quoted(const std::string& text) {
    return '"' + text + '"';
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<verdict::SigningKey> key =
        verdict::SigningKey::fromHex(argc > 1 ? argv[1] : LoopbackReferee::kKeySeed);
    if (!key) {
        std::fputs("usage: verdict_fixture [SEED_HEX], a seed of 64 hex digits\n", stderr);
        return 2;
    }
    verdict::Verdict won{.room = "0f3a9c1b2d4e5f60718293a4b5c6d7e8",
                         .match = 0,
                         .outcome = 2,
                         .reason = verdict::Reason::Rules,
                         .type = 3};
    won.seat1.fill(0x11);
    won.seat2.fill(0xe2);
    verdict::Verdict calledOff = won;
    calledOff.match = 1;
    calledOff.outcome = verdict::kCalledOff;
    calledOff.reason = verdict::Reason::NothingDecisive;

    std::printf("{\"publicKey\": %s, \"verdicts\": [", quoted(verdict::toHex(key->publicKey())).c_str());
    const char* separator = "";
    for (const verdict::Verdict& ruling : {won, calledOff}) {
        const std::string text = verdict::text(ruling);
        std::printf(
            "%s\n  {\"room\": %s, \"match\": %d, \"outcome\": %d, \"reason\": %d, \"type\": %d, "
            "\"seat1\": %s, \"seat2\": %s,\n   \"text\": %s,\n   \"signature\": %s}",
            separator, quoted(ruling.room).c_str(), ruling.match, ruling.outcome,
            static_cast<int>(ruling.reason), ruling.type, quoted(verdict::toHex(ruling.seat1)).c_str(),
            quoted(verdict::toHex(ruling.seat2)).c_str(), quoted(text).c_str(),
            quoted(verdict::toHex(key->sign(text))).c_str());
        separator = ",";
    }
    std::puts("\n]}");
    return 0;
}
