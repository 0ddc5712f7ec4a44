// A text file read straight into a line store: its lines are the ones AddText finds in the same
// bytes, wherever a line break, a character of several bytes or the end falls against the
// chunks and the pieces read; a file that is not UTF-8 or does not fit is refused whole; the
// text read behaves as any other when it is edited, handed over, swapped or cleared.
// The chunks here take a few hundred bytes, so a small text crosses many of them.
#include "platform/LineStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using FileRead = TStrings::FileRead;

TStrings::FileReadLimits Limits(std::size_t chunkText, std::size_t gap, std::size_t piece, bool wide = true) {
    TStrings::FileReadLimits limits;
    limits.chunkText = chunkText;
    limits.gap = gap;
    limits.piece = piece;
    limits.wide = wide;
    return limits;
}

// The bytes as a file, read into `lines`, telling `progress` when given.
FileRead ReadBytes(const std::string& bytes, const TStrings::FileReadLimits& limits, TStrings& lines,
                   ProgressStage* progress = nullptr) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    if (!file) throw std::runtime_error("no temporary file");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw std::runtime_error("temporary file not written");
    std::fflush(file.get());
    return progress ? lines.ReadFile(fileno(file.get()), limits, *progress) : lines.ReadFile(fileno(file.get()), limits);
}

std::vector<std::string> All(const TStrings& lines) {
    std::vector<std::string> out;
    lines.ForEach(0, lines.Count(), [&](std::string_view line) { out.emplace_back(line); });
    return out;
}

// What the text gives, line by line and in length, as AddText splits it.
void ExpectLinesOf(const std::string& bytes, const TStrings& lines) {
    TStrings expected;
    expected.AddText(bytes);
    ASSERT_EQ(lines.Count(), expected.Count());
    for (std::size_t i = 0; i < expected.Count(); ++i) ASSERT_EQ(lines.Line(i), expected.Line(i)) << "line " << i;
    EXPECT_EQ(All(lines), All(expected));
    EXPECT_EQ(lines.TextLength(), expected.TextLength());
}

// Line i of a generated text: 0 to 149 bytes, some with a character of two or three bytes.
std::string GeneratedLine(std::size_t i) {
    std::string line((i * 7919) % 150, ' ');
    for (std::size_t j = 0; j < line.size(); ++j) line[j] = char('!' + (i + j * 31) % 90);
    if (i % 5 == 0 && line.size() > 4) line.replace(1, 2, "\xC3\xA4");
    if (i % 7 == 0 && line.size() > 8) line.replace(4, 3, "\xE2\x82\xAC");
    return line;
}
const char* const kBreaks[] = {"\r\n", "\n", "\r"};
constexpr std::size_t kChunk = std::size_t(1) << 24;
constexpr std::size_t kBlock = std::size_t(1) << 19;

}  // namespace

// Every tail is read behind fillers of every length, so each of its bytes falls on the seam of
// two chunks (128 bytes of the file each, 64 bytes of room in front) and of two pieces read,
// looked at with the widest instructions the processor has and with those every one has.
TEST(LineStoreFile, LinesEndWhereverTheSeamFalls) {
    struct Case {
        const char* name;
        std::string tail;
    } const cases[] = {
        {"every line break", "A\r\rB\n\nC\r\n\r\n\n\rD\r"},
        {"characters of several bytes", "\xC3\x84\r\nB\n\xE2\x82\xAC\xF0\x9F\x94\xA7x\r\xC3\xA4"},
        {"a line that moves whole (64 bytes)", std::string(64, 'L') + "\r\nG1"},
        {"lines of the room's length and one less", std::string(63, 'a') + "\n" + std::string(64, 'b') + "\rc"},
        {"the end of the file on the seam", "G1 X1\r\n"},
    };
    for (const Case& c : cases) {
        for (const auto& [piece, wide] : {std::pair{std::size_t(7), true}, std::pair{std::size_t(64), true},
                                          std::pair{std::size_t(1000), true}, std::pair{std::size_t(64), false}}) {
            for (std::size_t filler = 0; filler <= 140; ++filler) {
                SCOPED_TRACE(std::string(c.name) + ", filler " + std::to_string(filler) + ", piece " +
                             std::to_string(piece) + (wide ? "" : ", narrow"));
                std::string bytes;  // short lines, so that only the tail's lines reach the seam
                for (std::size_t i = 0; i < filler; ++i) bytes += i % 8 == 7 ? '\n' : 'X';
                bytes += "\r\n" + c.tail;
                TStrings lines;
                ASSERT_EQ(ReadBytes(bytes, Limits(128, 64, piece, wide), lines), FileRead::Read);
                ExpectLinesOf(bytes, lines);
            }
        }
    }
}

// A long text of every line break, read in chunks and pieces of several sizes, is the text
// AddText finds.
TEST(LineStoreFile, ALongTextIsReadAsItIs) {
    std::string bytes;
    for (std::size_t i = 0; i < 3000; ++i) bytes += GeneratedLine(i) + kBreaks[i % 3];
    bytes += "no line break at the end";
    for (const auto& limits : {Limits(1024, 192, 100), Limits(4096, 256, 4096), Limits(1 << 16, 1 << 10, 1 << 12),
                               Limits(1 << 16, 1 << 10, 1 << 12, false), TStrings::FileReadLimits{}}) {
        SCOPED_TRACE(limits.chunkText);
        TStrings lines;
        ASSERT_EQ(ReadBytes(bytes, limits, lines), FileRead::Read);
        ExpectLinesOf(bytes, lines);
    }
    TStrings empty;
    EXPECT_EQ(ReadBytes("", {}, empty), FileRead::Read);
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.TextLength(), 0u);
}

// The read tells its progress the share of the file read after every piece, rising to the
// whole file. Told to stop, at its first report, half way or at its last, it ends as
// Cancelled with the store empty and ready for another text.
TEST(LineStoreFile, AReadReportsEveryPieceAndStopsWhenToldTo) {
    std::string bytes;
    for (std::size_t i = 0; i < 3000; ++i) bytes += GeneratedLine(i) + kBreaks[i % 3];
    const TStrings::FileReadLimits limits = Limits(4096, 256, 1000);
    std::vector<double> reports;
    const WorkProgress counting = [&](double done) {
        reports.push_back(done);
        return true;
    };
    {
        TStrings lines;
        ProgressStage stage(counting, 0, 1);
        ASSERT_EQ(ReadBytes(bytes, limits, lines, &stage), FileRead::Read);
        ExpectLinesOf(bytes, lines);
    }
    ASSERT_GE(reports.size(), bytes.size() / 1000);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_LE(reports.front(), 1000.0 / double(bytes.size()));
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);

    for (const std::size_t stopAt : {std::size_t(1), reports.size() / 2, reports.size()}) {
        SCOPED_TRACE(stopAt);
        std::size_t calls = 0;
        const WorkProgress stopping = [&](double) { return ++calls < stopAt; };
        TStrings lines;
        ProgressStage stage(stopping, 0, 1);
        EXPECT_EQ(ReadBytes(bytes, limits, lines, &stage), FileRead::Cancelled);
        EXPECT_EQ(calls, stopAt);
        EXPECT_TRUE(stage.Stopped());
        EXPECT_EQ(lines.Count(), 0u);
        EXPECT_EQ(lines.TextLength(), 0u);
        ASSERT_EQ(ReadBytes("G0 Z1\r\nM30", limits, lines), FileRead::Read);
        EXPECT_EQ(All(lines), (std::vector<std::string>{"G0 Z1", "M30"}));
    }
}

// What the reading in place does not take, it refuses whole and leaves the store empty: bytes
// that are no UTF-8 (the caller reads them as Windows-1252), a line running over a chunk's end
// with more bytes than the room in front of the next, a page of starts that would reach more
// chunks than its entries can name, and a read that fails.
TEST(LineStoreFile, WhatIsNotTakenIsRefusedWhole) {
    std::string manyChunks;  // 256 chunks and more of 64 bytes, each with lines of its own
    for (int i = 0; i < 2000; ++i) manyChunks += "G1 X" + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        FileRead result;
    } const cases[] = {
        {"a lone byte above 127", "G1\r\n(Fr\xE4sen)\r\n", FileRead::NotUtf8},
        {"a character cut off by a line break", "A\n\xC3\nB", FileRead::NotUtf8},
        {"a character cut off by the end", "A\n\xE2\x82", FileRead::NotUtf8},
        {"a character in more bytes than it needs", "(\xC0\xAF)", FileRead::NotUtf8},
        {"bad bytes after a line across a seam", std::string(100, 'X') + "\n" + std::string(100, 'Y') + "\xFF", FileRead::NotUtf8},
        {"67 bytes of a line before a seam", std::string(60, 'X') + "\n" + std::string(100, 'Y'), FileRead::Unusual},
        {"a line longer than a chunk", std::string(300, 'X'), FileRead::Unusual},
        {"starts in more than 256 chunks of one page", manyChunks, FileRead::Unusual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStrings lines;
        EXPECT_EQ(ReadBytes(c.bytes, Limits(c.bytes == manyChunks ? 64 : 128, 64, 50), lines), c.result);
        EXPECT_EQ(lines.Count(), 0u);
        EXPECT_EQ(lines.TextLength(), 0u);
        lines.Add("usable");
        EXPECT_EQ(All(lines), std::vector<std::string>{"usable"});
    }
    // A line as long that lies within a chunk is taken.
    TStrings lines;
    EXPECT_EQ(ReadBytes(std::string(100, 'Y') + "\n", Limits(128, 64, 50), lines), FileRead::Read);
    // A folder opens but cannot be read.
    const int folder = ::open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    TStrings none;
    EXPECT_EQ(none.ReadFile(folder, {}), FileRead::Failed);
    ::close(folder);
    EXPECT_EQ(none.Count(), 0u);
    // Only an empty store reads, with limits that fit a chunk.
    EXPECT_THROW(ReadBytes("x", {}, lines), std::logic_error);
    TStrings fresh;
    EXPECT_THROW(ReadBytes("x", Limits(100, 64, 50), fresh), std::invalid_argument);
    EXPECT_THROW(ReadBytes("x", Limits(1 << 24, 64, 50), fresh), std::invalid_argument);
}

// A text read in place changes like any other: the first change gives it ordinary entries
// (a line too long for one, 70000 bytes, is copied) and every line stays where it was.
TEST(LineStoreFile, ATextReadInPlaceIsEditedLikeAnyOther) {
    std::vector<std::string> model;
    std::string bytes;
    for (std::size_t i = 0; i < 140000; ++i) {  // more than one page of starts and one block
        model.push_back(i == 7 ? std::string(70000, 'L') : GeneratedLine(i));
        bytes += model.back() + kBreaks[i % 3];
    }
    struct Edit {
        const char* name;
        void (*change)(TStrings&, std::vector<std::string>&);
    } const edits[] = {
        {"put", [](TStrings& l, std::vector<std::string>& m) { l.Put(5, "G0 Z5"); m[5] = "G0 Z5"; }},
        {"put a line of its own", [](TStrings& l, std::vector<std::string>& m) { l.Put(9, l.Line(10)); m[9] = m[10]; }},
        {"insert", [](TStrings& l, std::vector<std::string>& m) { l.Insert(70000, "N1"); m.insert(m.begin() + 70000, "N1"); }},
        {"insert empty", [](TStrings& l, std::vector<std::string>& m) { l.InsertEmpty(3, 2); m.insert(m.begin() + 3, 2, ""); }},
        {"delete", [](TStrings& l, std::vector<std::string>& m) { l.Delete(100, 65536); m.erase(m.begin() + 100, m.begin() + 65636); }},
        {"add", [](TStrings& l, std::vector<std::string>& m) { l.Add("M30"); m.push_back("M30"); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        TStrings lines;
        ASSERT_EQ(ReadBytes(bytes, Limits(1 << 20, 1 << 16, 1 << 16), lines), FileRead::Read);
        std::vector<std::string> expected = model;
        ASSERT_EQ(lines.Line(7).size(), 70000u);
        e.change(lines, expected);
        ASSERT_EQ(lines.Count(), expected.size());
        std::uint64_t length = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(lines.Line(i), expected[i]) << i;
            length += expected[i].size() + 2;
            for (const char c : expected[i]) length -= (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        }
        EXPECT_EQ(lines.TextLength(), length);
    }
}

// A reader that rewrites a text read in place into another store hands over what it has read,
// as from any other text, and the two texts swap and clear like any other.
TEST(LineStoreFile, ATextReadInPlaceHandsOverSwapsAndClears) {
    std::string bytes;
    std::vector<std::string> model;
    for (std::size_t i = 0; i < 400000; ++i) {
        model.push_back(GeneratedLine(i));
        bytes += model.back() + "\r\n";
    }
    TStrings from, to;
    ASSERT_EQ(ReadBytes(bytes, {}, from), FileRead::Read);
    const std::size_t before = from.MemoryBytes();
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(from.Line(i), model[i]) << i;
        to.Add(from.Line(i).substr(0, from.Line(i).size() / 2));
        if (i % 65536 == 0) from.HandOverLinesBefore(i, to);
    }
    EXPECT_THROW((void)from.Line(0), std::out_of_range);
    to.FreeSpareMemory();
    // The rewritten text reused the memory read into: together the two hold little more.
    EXPECT_LT(from.MemoryBytes() + to.MemoryBytes(), before + kChunk + 2 * kBlock);
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(to.Line(i), model[i].substr(0, model[i].size() / 2)) << i;

    TStrings read, other;
    ASSERT_EQ(ReadBytes("G0 Z1\r\nG1 X\xC3\xA4\r\n", {}, read), FileRead::Read);
    other.Add("before");
    other.Swap(read);
    EXPECT_EQ(All(other), (std::vector<std::string>{"G0 Z1", "G1 X\xC3\xA4"}));
    EXPECT_EQ(All(read), std::vector<std::string>{"before"});
    EXPECT_EQ(other.TextLength(), 7u + 7u);
    other.Clear();
    EXPECT_EQ(other.Count(), 0u);
    EXPECT_EQ(other.TextLength(), 0u);
    ASSERT_EQ(other.ReadFile(-1, {}), FileRead::Failed);  // an empty store reads again
}
