/*
 * Writes a StrokeLog as lines of text and reads such text back. text() puts out the match's
 * settings, then the table, then the turns; read() cuts the text at newlines and single spaces and
 * fills a new log in the same order, stopping at the first fault. The reading helpers expect fixed
 * word counts and positions, so a field added or moved in text() needs the same change in its
 * reader.
 */
#include "carrom/log/StrokeLog.h"

#include <charconv>
#include <span>

namespace {

// More than any match writes; a longer text is no log of a game.
constexpr std::size_t kMostLines = 20000;

// Without a precision, to_chars gives the shortest digits that from_chars turns back into the same
// float: 0.1f becomes "0.1". The space goes first, so the line's leading word must already be in
// `text`.
void put(std::string& text, float value) {
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    text += ' ';
    text.append(digits, end);
}

void putWhole(std::string& text, int value) {
    text += ' ';
    text += std::to_string(value);
}

// The parts are views into `text`, which must outlive them. Even an empty text gives one part, so
// callers may read the first without a check. Two separators in a row give an empty part, which
// parse() refuses.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Whole words only: no sign that the writer leaves out, no spaces, nothing after the number.
template <typename Number>
bool parse(std::string_view word, Number& value) {
    if (word.empty() || word.front() == '+') return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // "12x" stops at the x and is refused, although `value` already holds 12, so a caller has to
    // discard what it filled after a false.
    return error == std::errc() && end == word.data() + word.size();
}

bool parseFlag(std::string_view word, bool& value) {
    if (word != "0" && word != "1") return false;
    value = word == "1";
    return true;
}

bool parseSetting(std::string_view word, std::string_view name, std::string_view& value) {
    // The length test comes first to keep the index inside the word. "seed=7" yields "7"; "seed="
    // passes with an empty value, which readHeader() then refuses.
    if (word.size() <= name.size() || !word.starts_with(name) || word[name.size()] != '=') return false;
    value = word.substr(name.size() + 1);
    return true;
}

bool readHeader(std::span<const std::string_view> words, StrokeLog& log) {
    std::string_view mode, seed, level, backshots;
    if (words.size() != 5 || words[0] != StrokeLog::kVersion || !parseSetting(words[1], "mode", mode) ||
        !parseSetting(words[2], "seed", seed) || !parseSetting(words[3], "level", level) ||
        !parseSetting(words[4], "backshots", backshots)) {
        return false;
    }
    if (mode != "bot" && mode != "timed") return false;
    log.mode = mode == "bot" ? StrokeLog::Mode::Bot : StrokeLog::Mode::Timed;
    return parse(seed, log.seed) && parse(level, log.botLevel) && parseFlag(backshots, log.backshotsAllowed);
}

bool readTable(std::span<const std::string_view> words, StrokeLog::Table& table) {
    if (words.size() != 12 || words[0] != "table") return false;
    // The order is that of the list in text(): eleven measures, which with the leading word make
    // twelve.
    float* const values[] = {&table.board.width,    &table.board.height,  &table.striker.width,
                             &table.striker.height, &table.disk.width,    &table.disk.height,
                             &table.pocket.width,   &table.pocket.height, &table.strikerMarkerSize,
                             &table.diskMarkerSize, &table.reach};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (!parse(words[i + 1], *values[i])) return false;
    }
    return true;
}

bool readTurn(std::span<const std::string_view> words, StrokeLog::Turn& turn) {
    if (words.size() == 2 && words[0] == "t") return parse(words[1], turn.side);
    // For example, "s 1 3 0.5 -0.25 90 0.4 0 1" is side 1 with striker 3 at (0.5, -0.25), aim 90,
    // reading 0.4, no powder and a bullseye. The flag is set before the words are checked, which
    // does no harm because read() drops the whole log on a false.
    turn.played = true;
    return words.size() == 9 && words[0] == "s" && parse(words[1], turn.side) &&
           parse(words[2], turn.striker) && parse(words[3], turn.strikerPosition.x) &&
           parse(words[4], turn.strikerPosition.y) && parse(words[5], turn.aimAngle) &&
           parse(words[6], turn.reading) && parseFlag(words[7], turn.powder) &&
           parseFlag(words[8], turn.bullseye);
}

}  // namespace

StrokeLog::Table StrokeLog::Table::of(const AimPredictor::Measures& measures) {
    const BoardGeometry& geometry = measures.geometry;
    return {.board = geometry.board,
            .striker = geometry.striker,
            .disk = geometry.disk,
            .pocket = geometry.pocket,
            .strikerMarkerSize = measures.strikerMarkerSize,
            .diskMarkerSize = measures.diskMarkerSize,
            .reach = measures.reach};
}

// of() keeps no aim length in the table, so the caller has to supply it here.
AimPredictor::Measures StrokeLog::Table::measures(float aimLength) const {
    return {.geometry = {.board = board, .striker = striker, .disk = disk, .pocket = pocket},
            .strikerMarkerSize = strikerMarkerSize,
            .diskMarkerSize = diskMarkerSize,
            .reach = reach,
            .aimLength = aimLength};
}

std::string StrokeLog::text() const {
    std::string text(kVersion);
    text += mode == Mode::Bot ? " mode=bot" : " mode=timed";
    text += " seed=" + std::to_string(seed) + " level=" + std::to_string(botLevel);
    text += backshotsAllowed ? " backshots=1\ntable" : " backshots=0\ntable";
    for (const float value :
         {table.board.width, table.board.height, table.striker.width, table.striker.height, table.disk.width,
          table.disk.height, table.pocket.width, table.pocket.height, table.strikerMarkerSize,
          table.diskMarkerSize, table.reach}) {
        put(text, value);
    }
    for (const Turn& turn : turns) {
        text += turn.played ? "\ns" : "\nt";
        putWhole(text, turn.side);
        // A turn that ran out writes its side alone; its other fields come back from read() with
        // their defaults.
        if (turn.played) {
            putWhole(text, turn.striker);
            for (const float value :
                 {turn.strikerPosition.x, turn.strikerPosition.y, turn.aimAngle, turn.reading}) {
                put(text, value);
            }
            putWhole(text, turn.powder ? 1 : 0);
            putWhole(text, turn.bullseye ? 1 : 0);
        }
    }
    return text + '\n';
}

std::optional<StrokeLog> StrokeLog::read(std::string_view text, std::string& fault) {
    // A last line that was cut could still parse, with 0.4 left over from 0.47, so the closing
    // newline that text() writes is required. An empty text ends here too.
    if (!text.ends_with('\n')) {
        fault = "the log is cut short";
        return std::nullopt;
    }
    // The closing newline is left off, or split() would add an empty last line that fails as a
    // turn.
    const std::vector<std::string_view> lines = split(text.substr(0, text.size() - 1), '\n');
    StrokeLog log;
    const std::vector<std::string_view> header = split(lines[0], ' ');
    // The prefix compared runs up to and including the slash. The same name with another number
    // gets this fault, and any other text the next one; readHeader() would refuse both alike, so
    // this test has to come before it.
    if (header[0] != kVersion && header[0].starts_with(kVersion.substr(0, kVersion.find('/') + 1))) {
        fault = "the log was written by another version of the game";
        return std::nullopt;
    }
    if (!readHeader(header, log)) {
        fault = "the log is not one that this version writes";
        return std::nullopt;
    }
    if (lines.size() < 2 || !readTable(split(lines[1], ' '), log.table)) {
        fault = "the log names no table";
        return std::nullopt;
    }
    // The header and the table count as lines too, so 19998 turns are the most that pass.
    if (lines.size() > kMostLines) {
        fault = "the log has more turns than a match";
        return std::nullopt;
    }
    for (std::size_t line = 2; line < lines.size(); ++line) {
        if (!readTurn(split(lines[line], ' '), log.turns.emplace_back())) {
            fault = "line " + std::to_string(line + 1) + " is not written as a turn";
            return std::nullopt;
        }
    }
    return log;
}
