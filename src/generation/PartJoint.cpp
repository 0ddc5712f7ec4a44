/*
 * Reads program lines word by word as a controller would, to find where the tool stands after a
 * part and which motion is in force, then builds the lines that close one part and open the next.
 * StandAfter walks a part's lines backward and feeds each one to ToolStand::TakeEarlier until the
 * stand is complete, then fills any gaps from the stand at the part's start. OwnSafeHeight takes
 * the program's first Z-only rapid above zero. PartEndLines and PartStartLines use that height and
 * the stand to rise, travel over the end point and feed back down. WithMotionWord writes the
 * motion in force at the head of a line.
 */
#include "generation/PartJoint.h"

#include "generation/NumberFormat.h"
#include "platform/LineStore.h"

#include <algorithm>

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// One word of a line: its letter (a capital) and the text of its number.
struct Word {
    char letter = 0;
    std::string_view number;
};

// Steps through the words of a line as a controller reads them: blanks, comments in round
// brackets and everything after ";" are skipped; a letter takes the sign, digits and points
// after it. Characters that are no letter are passed over.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}
    // Stops at ";" or at a "(" that has no ")", so the rest of the line counts as comment. A
    // letter with nothing readable after it still yields a word, with an empty number. For
    // example, "n10 g1 x-2.5" yields N "10", G "1" and X "-2.5".
    bool Next(Word& w) {
        while (p_ < line_.size()) {
            const char c = line_[p_];
            if (c == ';') return false;
            if (c == '(') {
                const std::size_t close = line_.find(')', p_);
                if (close == std::string_view::npos) return false;
                p_ = close + 1;
                continue;
            }
            const char letter = Upper(c);
            ++p_;
            // Digits, points and other characters that do not follow a letter are skipped one at a
            // time.
            if (letter < 'A' || letter > 'Z') continue;
            const std::size_t start = p_;
            if (p_ < line_.size() && (line_[p_] == '+' || line_[p_] == '-')) ++p_;
            while (p_ < line_.size() && (Digit(line_[p_]) || line_[p_] == '.')) ++p_;
            w.letter = letter;
            w.number = line_.substr(start, p_ - start);
            return true;
        }
        return false;
    }

private:
    std::string_view line_;
    std::size_t p_ = 0;
};

// The motion a G word names: 0 to 3, or -1 for every other G code.
int MotionCode(std::string_view number) {
    // Compares the number's value with 0 to 3, not its text; a number that does not read gives -1.
    const std::optional<double> v = ReadWrittenNumber(number);
    if (!v) return -1;
    for (int m = 0; m <= 3; ++m)
        if (*v == double(m)) return m;
    return -1;
}

// Empty words are skipped, so a missing X or Y leaves no doubled blank. The blanks flag chooses
// between "G0 Z5" and "G0Z5".
std::string Joined(std::initializer_list<std::string_view> words, bool blanks) {
    std::string out;
    for (std::string_view w : words) {
        if (w.empty()) continue;
        if (!out.empty() && blanks) out += ' ';
        out += w;
    }
    return out;
}

const char* const kMotionWords[] = {"G0", "G1", "G2", "G3"};

}  // namespace

void ToolStand::TakeEarlier(std::string_view line) {
    // The line's last words of each kind (a controller refuses a word given twice anyway).
    Words words(line);
    Word w;
    // Lines are read back to front, so a field that is already set came from a later line and
    // wins. Only empty fields take this line's words, and within the line the last word of each
    // kind counts.
    std::string_view lx, ly, lz;
    double lzValue = 0;
    int lmotion = -1;
    bool moved = false;
    while (words.Next(w)) {
        switch (w.letter) {
            case 'G': {
                const int m = MotionCode(w.number);
                if (m >= 0) {
                    lmotion = m;
                    moved = true;
                }
                break;
            }
            case 'X':
            case 'Y':
            case 'Z': {
                const std::optional<double> v = ReadWrittenNumber(w.number);
                if (!v) break;
                moved = true;
                if (w.letter == 'X') lx = w.number;
                else if (w.letter == 'Y') ly = w.number;
                else {
                    lz = w.number;
                    lzValue = *v;
                }
                break;
            }
            default:
                break;
        }
    }
    // A line with no motion or axis word, such as "M0" or a comment, does not decide blanks
    // either.
    if (!moved) return;
    if (x.empty() && !lx.empty()) x = "X" + std::string(lx);
    if (y.empty() && !ly.empty()) y = "Y" + std::string(ly);
    if (z.empty() && !lz.empty()) {
        z = "Z" + std::string(lz);
        zValue = lzValue;
    }
    if (motion < 0) motion = lmotion;
    // The first moving line read here is the last one in the program, so blanks follows that line.
    if (!blanksRead) {
        blanks = line.find(' ') != std::string_view::npos;
        blanksRead = true;
    }
}

void ToolStand::TakeEarlier(const ToolStand& before) {
    if (x.empty()) x = before.x;
    if (y.empty()) y = before.y;
    if (z.empty()) {
        z = before.z;
        zValue = before.zValue;
    }
    if (motion < 0) motion = before.motion;
    // If before never read blanks either, blanksRead stays false and blanks keeps its default of
    // true.
    if (!blanksRead) {
        blanks = before.blanks;
        blanksRead = before.blanksRead;
    }
}

ToolStand StandAfter(const TStrings& lines, std::size_t from, std::size_t end, const ToolStand& atFrom) {
    ToolStand s;
    end = std::min(end, lines.Count());
    // Runs from end-1 down to from and stops once everything is known. For example, if
    // lines[end-1] is "G1 X1 Y2 Z-3", that one line completes the stand.
    for (std::size_t i = end; i > from && !s.Complete(); --i) s.TakeEarlier(lines.Line(i - 1));
    // Anything still unset comes from atFrom; lines before from are never read again.
    s.TakeEarlier(atFrom);
    return s;
}

LineMotion MotionOf(std::string_view line) {
    LineMotion m;
    Words words(line);
    Word w;
    while (words.Next(w)) {
        if (w.letter == 'G' && MotionCode(w.number) >= 0) m.namesMotion = true;
        if (w.letter == 'X' || w.letter == 'Y' || w.letter == 'Z' || w.letter == 'I' || w.letter == 'J') m.moves = true;
        if (w.letter == 'X' || w.letter == 'Y' || w.letter == 'I' || w.letter == 'J') m.sideways = true;
    }
    return m;
}

std::optional<SafeHeight> OwnSafeHeight(const TStrings& lines) {
    int motion = -1;  // the motion in force
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.Line(i);
        Words words(line);
        Word w;
        std::string_view z;
        bool sideways = false;
        while (words.Next(w)) {
            // The motion carries over from line to line, so a Z on a line without G0 still counts
            // as a rapid when an earlier line set G0.
            if (w.letter == 'G' && MotionCode(w.number) >= 0) motion = MotionCode(w.number);
            if (w.letter == 'Z') z = w.number;
            if (w.letter == 'X' || w.letter == 'Y' || w.letter == 'I' || w.letter == 'J') sideways = true;
        }
        // Any sideways word before a qualifying rise ends the search with nothing, even on a line
        // that also rises.
        if (sideways) return std::nullopt;
        if (z.empty() || motion != 0) continue;
        const std::optional<double> height = ReadWrittenNumber(z);
        // Heights of zero or below, such as "G0 Z0", are passed over and the search goes on.
        if (height && *height > 0) return SafeHeight("Z" + std::string(z), *height);
    }
    return std::nullopt;
}

SafeHeight::SafeHeight(double height, std::uint8_t decimals) : word("Z" + FormatNumber(decimals, height)), value(0) {
    // The value is what the written word reads back as, so comparisons use the formatted height.
    // The raw height is used only when the word does not read.
    value = ReadWrittenNumber(std::string_view(word).substr(1)).value_or(height);
}

std::vector<std::string> PartEndLines(const ToolStand& end, const SafeHeight& safe) {
    // Gives nothing when the end Z is unknown or lies at or above the safe height.
    if (end.z.empty() || !(end.zValue < safe.value)) return {};
    return {Joined({"G0", safe.word}, end.blanks)};
}

std::vector<std::string> PartStartLines(const ToolStand& end, const SafeHeight& safe, std::string_view firstMove) {
    // A part that starts without a sideways move, after lines that placed no X or Y, needs no
    // rise.
    if (!end.Known() && !MotionOf(firstMove).sideways) return {};
    // Before anything moved, the part's own first move tells how its lines are written.
    const bool blanks = end.blanksRead ? end.blanks : firstMove.find(' ') != std::string_view::npos;
    const bool below = !end.z.empty() && end.zValue < safe.value;
    // For example, with safe Z5 and end Z8 the result is just "G0 Z8". With end Z-2 it is "G0 Z5",
    // then the move over X and Y, then "G1 Z-2".
    const std::string_view rise = end.z.empty() || below ? std::string_view(safe.word) : std::string_view(end.z);
    std::vector<std::string> lines;
    lines.push_back(Joined({"G0", rise}, blanks));
    if (end.Known()) lines.push_back(Joined({"G0", end.x, end.y}, blanks));
    if (below) lines.push_back(Joined({"G1", end.z}, blanks));
    return lines;
}

std::string WithMotionWord(std::string_view line, int motion, bool blanks) {
    // A motion outside 0 to 3 returns the line unchanged.
    if (motion < 0 || motion > 3) return std::string(line);
    std::size_t at = 0;
    while (at < line.size() && Blank(line[at])) ++at;
    // After a line number and the blanks after it.
    if (at < line.size() && Upper(line[at]) == 'N') {
        std::size_t q = at + 1;
        while (q < line.size() && Digit(line[q])) ++q;
        if (q > at + 1) {
            while (q < line.size() && Blank(line[q])) ++q;
            at = q;
        }
    }
    // With blanks false, "X5" becomes "G1X5".
    const bool spaced = blanks || line.find(' ') != std::string_view::npos;
    std::string out(line.substr(0, at));
    out += kMotionWords[motion];
    if (spaced) out += ' ';
    out += line.substr(at);
    return out;
}
