#include "mainwindow/ProgramFiles.h"

#include "generation/Emitters.h"
#include "generation/PartJoint.h"
#include "platform/IntlSource.h"
#include "platform/LineStore.h"
#include "platform/TextTrim.h"
#include "platform/Utf8Check.h"
#include "platform/WorkProgress.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#endif

std::vector<std::string> ProgramListNames(const std::string& name, int count) {
    std::vector<std::string> names;
    const bool blank = Trim(name).empty();
    if (blank || count < 1) return names;
    names.push_back(name);
    for (int k = 1; k < count; ++k) names.push_back(name + std::to_string(k));
    return names;
}

std::vector<LineRange> SplitProgram(std::size_t lines, int parts) {
    std::vector<LineRange> ranges;
    if (parts < 1) return ranges;
    const std::size_t n = std::size_t(parts);
    const std::size_t per = lines / n;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t first = i * per;
        const std::size_t end = i + 1 == n ? lines : (i + 1) * per;
        ranges.push_back({first, end});
    }
    return ranges;
}

std::vector<std::string> PartHeaderLines(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (const std::string& e : entries)
        if (!Trim(e).empty()) out.push_back(e);
    return out;
}

std::vector<std::string> PartTrailerLines(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (const std::string& e : entries)
        if (!e.empty()) out.push_back(e);
    return out;
}

namespace {

// Collects lines into large blocks before they go to the file. The system starts writing each
// block to the disk as soon as it has it, beside the collecting of the next one, so the sync
// before the file replaces the old one has little left to wait for.
class BlockWriter {
public:
    explicit BlockWriter(QSaveFile& file) : file_(file), buffer_(new char[kBlock]) {}
    void Line(std::string_view line) {
        if (line.size() + 2 > kBlock - used_) [[unlikely]] {
            if (!LongLine(line)) return;
        }
        char* at = buffer_.get() + used_;
        Copy(at, line.data(), line.size());
        at[line.size()] = '\r';
        at[line.size() + 1] = '\n';
        used_ += line.size() + 2;
    }
    bool Flush() {
        Write(buffer_.get(), used_);
        used_ = 0;
        return ok_;
    }
    bool Ok() const { return ok_; }

private:
    // Makes room for the line; false when it went to the file on its own (longer than a block).
    [[gnu::noinline]] bool LongLine(std::string_view line) {
        Flush();
        if (line.size() + 2 <= kBlock) return true;
        Write(line.data(), line.size());
        Write("\r\n", 2);
        return false;
    }
    // A program line is short: it is copied in a few words, the first and last of which may
    // overlap, instead of a call to memcpy.
    static void Copy(char* to, const char* from, std::size_t size) {
        if (size > 32) {
            std::memcpy(to, from, size);
        } else if (size >= 16) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else {
            for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
        }
    }
    void Write(const char* data, std::size_t size) {
        if (!ok_ || size == 0) return;
        ok_ = file_.write(data, qint64(size)) == qint64(size);
#if defined(__linux__)
        if (ok_ && file_.handle() >= 0)
            ::sync_file_range(file_.handle(), off64_t(written_), off64_t(size), SYNC_FILE_RANGE_WRITE);
#endif
        written_ += size;
    }
    // A block stays in the processor's cache between its collecting and its writing.
    static constexpr std::size_t kBlock = std::size_t(1) << 20;
    QSaveFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    bool ok_ = true;
};

// The lines a save writes or looks at before the progress hears of it again.
constexpr std::size_t kRun = std::size_t(1) << 16;

// How far the lines of a save have gone to their files, told to the save's progress after
// every run of lines; it stops the writing when the progress says so.
class WrittenLines {
public:
    WrittenLines(const WorkProgress& progress, std::size_t total) : stage_(progress, 0, 1), total_(total) {}
    bool Add(std::size_t lines) {
        done_ += lines;
        return Poll();
    }
    // Tells the progress again, for work between the writing.
    bool Poll() { return stage_.Report(std::int64_t(done_), std::int64_t(total_)); }
    bool Stopped() const { return stage_.Stopped(); }
    void RethrowFailure() const { stage_.RethrowFailure(); }

private:
    ProgressStage stage_;
    std::size_t total_;
    std::size_t done_ = 0;
};

// Writes header, lines[range], then trailer, each line followed by CR LF, into the open file,
// with the line `replaced` names (when given) in its other form. False when a write failed or
// `written` stopped the writing.
bool WritePart(QSaveFile& file, const std::vector<std::string>& header, const TStrings& lines, LineRange range,
               const std::vector<std::string>& trailer, const LineReplacement* replaced, WrittenLines& written) {
    BlockWriter out(file);
    for (const std::string& h : header) out.Line(h);
    // The lines of [first, end) in runs, so that a write error or a cancel ends the work soon.
    const auto part = [&](std::size_t first, std::size_t end) {
        while (first < end && out.Ok()) {
            const std::size_t run = std::min(kRun, end - first);
            lines.ForEach(first, run, [&](std::string_view line) { out.Line(line); });
            first += run;
            if (!written.Add(run)) return false;
        }
        return true;
    };
    const std::size_t end = std::min(range.end, lines.Count());
    std::size_t first = std::min(range.first, end);
    if (replaced && replaced->index >= first && replaced->index < end) {
        if (!part(first, replaced->index)) return false;
        out.Line(replaced->line);
        if (!written.Add(1)) return false;
        first = replaced->index + 1;
    }
    if (!part(first, end)) return false;
    for (const std::string& t : trailer) out.Line(t);
    return out.Flush();
}


// What the lines of one part need so that it runs on its own.
struct PartReading {
    bool declaresArcMode = false;           // one of the part's lines declares the arc-centre mode
    std::size_t leaning = std::size_t(-1);  // the first line that moves, when it names no motion
    std::string_view firstMove;             // the first line that moves, empty when none
};

// Calls look(i) for i from first on, before end, until it answers false; the progress hears of
// the walk after every run of lines, so that a long one lets the window answer and can be
// cancelled (then it ends).
template <class Look>
void Walk(std::size_t first, std::size_t end, WrittenLines& progress, Look look) {
    while (first < end) {
        const std::size_t runEnd = first + std::min(kRun, end - first);
        for (; first < runEnd; ++first)
            if (!look(first)) return;
        if (!progress.Poll()) return;
    }
}

PartReading ReadPart(const TStrings& lines, LineRange range, bool arcModeDeclared, WrittenLines& progress) {
    PartReading p;
    const std::size_t end = std::min(range.end, lines.Count());
    bool motionNamed = false;  // by a line before the first that moves
    Walk(range.first, end, progress, [&](std::size_t i) {
        const LineMotion m = MotionOf(lines.Line(i));
        if (m.moves) {
            if (!m.namesMotion && !motionNamed) p.leaning = i;
            p.firstMove = lines.Line(i);
            return false;
        }
        motionNamed = motionNamed || m.namesMotion;
        return true;
    });
    if (!arcModeDeclared && !progress.Stopped())
        Walk(range.first, end, progress, [&](std::size_t i) {
            p.declaresArcMode = DeclaresArcCentreMode(lines.Line(i));
            return !p.declaresArcMode;
        });
    return p;
}

}  // namespace

SetOnDisk FindSetOnDisk(const std::string& directory, const std::vector<std::string>& names) {
    SetOnDisk found;
    if (names.empty()) return found;
    for (const std::string& name : names)
        if (QFileInfo::exists(QString::fromStdString(directory + name))) found.replaced.push_back(name);
    // An older set may have lost a part in the middle: every part number is looked at. Only
    // files count as parts, a folder of such a name is none.
    for (std::size_t k = names.size(); k < std::size_t(kMaxProgramCount); ++k) {
        std::string part = names[0] + std::to_string(k);
        if (QFileInfo(QString::fromStdString(directory + part)).isFile()) found.leftovers.push_back(std::move(part));
    }
    return found;
}

namespace {

std::string Quoted(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "„" : ", „") + name + "“";
    return out;
}

}  // namespace

std::string ReplaceSetQuestion(const std::string& directory, const SetOnDisk& found) {
    std::string text = "Im Ordner „" + directory + "“ gibt es schon Dateien dieses Namens.\n";
    if (!found.replaced.empty()) text += "\nÜberschrieben werden: " + Quoted(found.replaced) + ".";
    if (!found.leftovers.empty())
        text += "\nGelöscht werden die übrigen Teile eines längeren Programms gleichen Namens, damit kein altes "
                "Teil nach den neuen läuft: " + Quoted(found.leftovers) + ".";
    return text + "\n\nSpeichern? Bei „Nein“ wird nichts gespeichert.";
}

std::string LeftoversKeptNotice(const std::string& directory, const std::vector<std::string>& parts) {
    const bool one = parts.size() == 1;
    return "Das Programm wurde gespeichert, aber im Ordner „" + directory + "“ " +
           (one ? "konnte das alte Teil " : "konnten die alten Teile ") + Quoted(parts) +
           " nicht gelöscht werden. Bitte " + (one ? "es" : "sie") +
           " von Hand löschen, damit kein altes Teil nach den neuen läuft.";
}

namespace {

// Removes the leftover parts of a longer set after the new set is complete.
void RemoveLeftovers(const std::string& directory, const std::vector<std::string>& leftovers,
                     std::vector<std::string>* kept) {
    for (const std::string& part : leftovers) {
        const QString path = QString::fromStdString(directory + part);
        if (!QFile::remove(path) && QFileInfo::exists(path) && kept) kept->push_back(part);
    }
}

}  // namespace

namespace {

// The parts of a save, each written to a temporary file beside its target. They replace their
// targets only together, once every part is complete, so that a cancelled save leaves the old
// set as it was; a part that cannot be written lets the parts before it replace theirs. A
// part's temporary file that has not replaced its target is removed with it.
class PartFiles {
public:
    explicit PartFiles(const std::string& directory) : directory_(directory) {}
    // The temporary file of the next part, open for writing; null when it cannot be created.
    QSaveFile* Open(const std::string& name) {
        auto file = std::make_unique<QSaveFile>(QString::fromStdString(directory_ + name));
        if (!file->open(QIODevice::WriteOnly)) return nullptr;
        files_.push_back(std::move(file));
        return files_.back().get();
    }
    // The last part opened could not be written: it is let go.
    void DropLast() {
        files_.back()->cancelWriting();
        files_.pop_back();
    }
    // The complete parts replace their targets, in order; false when one could not: the parts
    // before it stay, those after it are let go.
    bool Commit() {
        for (const auto& file : files_)
            if (!file->commit()) return false;
        return true;
    }

private:
    std::string directory_;
    std::vector<std::unique_ptr<QSaveFile>> files_;
};

}  // namespace

int SaveProgram(const SaveRequest& r, const TStrings& lines, std::vector<std::string>* leftoversKept) {
    if (r.count <= 0) return -1;
    if (lines.Count() <= 1) return 5;
    if (r.names.size() != std::size_t(r.count)) return 2;
    for (const std::string& name : r.names) {
        if (Trim(name).empty()) {
            return 3;
        }
    }
    // The parts join at the program's own safe height, the field's only where the program has
    // none (a program from elsewhere); at the surface or below, the rapids of the joints would
    // run in the material.
    std::optional<SafeHeight> safe;
    if (r.count > 1) {
        safe = OwnSafeHeight(lines);
        if (!safe) {
            if (!std::isfinite(r.safeHeight)) return kSafeHeightNotAboveTheSurface;
            safe.emplace(r.safeHeight, r.decimals);
            if (!(safe->value > 0)) return kSafeHeightNotAboveTheSurface;
        }
    }
    // One question for everything the save replaces, before anything is written.
    const SetOnDisk found = FindSetOnDisk(r.directory, r.names);
    if (!found.Empty() && r.mayReplace && !r.mayReplace(found)) return kReplaceDeclined;
    PartFiles files(r.directory);
    WrittenLines written(r.progress, lines.Count());
    // A part that cannot be written ends the save; a cancel leaves every file as it was.
    const auto write = [&](const std::string& name, const std::vector<std::string>& header, LineRange range,
                           const std::vector<std::string>& trailer, const LineReplacement* replaced) {
        QSaveFile* file = files.Open(name);
        if (!file) return false;
        if (WritePart(*file, header, lines, range, trailer, replaced, written)) return true;
        files.DropLast();
        return false;
    };
    const auto failed = [&] {
        if (written.Stopped()) {
            written.RethrowFailure();
            return kSaveCancelled;
        }
        files.Commit();
        return 4;
    };
    if (r.count == 1) {
        if (!write(r.names[0], {}, {0, lines.Count()}, {}, nullptr)) return failed();
    } else {
        const std::vector<std::string> header = PartHeaderLines(r.headerLines);
        const std::vector<std::string> trailer = PartTrailerLines(r.trailerLines);
        bool arcModeDeclared = false;  // by a part before
        ToolStand stand;               // where the parts before leave the tool
        const std::vector<LineRange> parts = SplitProgram(lines.Count(), r.count);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const bool first = i == 0, last = i + 1 == parts.size();
            const PartReading part = ReadPart(lines, parts[i], arcModeDeclared, written);
            if (written.Stopped()) return failed();
            const ToolStand before = stand;
            stand = StandAfter(lines, parts[i].first, parts[i].end, before);
            std::vector<std::string> opening = header;
            if (arcModeDeclared) opening.emplace_back(kArcCentreModeLine);
            std::optional<LineReplacement> leaning;
            if (!first) {
                for (std::string& line : PartStartLines(before, *safe, part.firstMove)) opening.push_back(std::move(line));
                if (part.leaning != std::size_t(-1) && before.motion >= 0)
                    leaning = LineReplacement{part.leaning,
                                              WithMotionWord(lines.Line(part.leaning), before.motion, before.blanks)};
            }
            std::vector<std::string> closing;
            if (!last) {
                closing = PartEndLines(stand, *safe);
                closing.insert(closing.end(), trailer.begin(), trailer.end());
            }
            if (!write(r.names[i], opening, parts[i], closing, leaning ? &*leaning : nullptr)) return failed();
            arcModeDeclared = arcModeDeclared || part.declaresArcMode;
        }
    }
    if (!files.Commit()) return 4;
    RemoveLeftovers(r.directory, found.leftovers, leftoversKept);
    return 0;
}

namespace {

// Whether any byte of s lies above 127, tested a word at a time.
bool HasHighBytes(std::string_view s) {
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        bits |= word;
    }
    for (; i < s.size(); ++i) bits |= static_cast<unsigned char>(s[i]);
    return (bits & 0x8080808080808080u) != 0;
}

// Where the CRs and the LFs lie among 64 bytes (bit i for byte i), and whether any byte lies
// above 127.
struct LineEndBits {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
    bool high = false;
};
constexpr std::size_t kScanBytes = 64;

LineEndBits ScanLineEnds(const char* p) {
    LineEndBits bits;
#if defined(__SSE2__)
    unsigned high = 0;
    for (std::size_t k = 0; k < kScanBytes; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        bits.cr |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))))) << k;
        bits.lf |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))))) << k;
        high |= unsigned(_mm_movemask_epi8(v));
    }
    bits.high = high != 0;
#else
    for (std::size_t k = 0; k < kScanBytes; ++k) {
        bits.cr |= std::uint64_t(p[k] == '\r') << k;
        bits.lf |= std::uint64_t(p[k] == '\n') << k;
        bits.high = bits.high || static_cast<unsigned char>(p[k]) >= 0x80;
    }
#endif
    return bits;
}

constexpr qint64 kReadBlock = qint64(8) << 20;

// The read buffer of this thread, kept for the next load. A load reads into it before it
// looks at its bytes and looks only at the bytes that read gave, so nothing of a file read
// before is ever seen.
char* ReadBuffer() {
    thread_local const std::unique_ptr<char[]> buffer =
        std::make_unique_for_overwrite<char[]>(std::size_t(kReadBlock));
    return buffer.get();
}

// Reads the file's lines into `lines`, copying every line, for a file that the store does not
// take in place. A line ends at CR LF, LF or CR (a CR LF split between two blocks counts once). Without `asCp1252`, a line that is not valid UTF-8 stops the read
// with `utf8` cleared, so the caller can read the file again as Windows-1252.
// Each block is looked at once, 64 bytes at a time: that gives the line ends and tells which
// lines may hold bytes above 127 (only those get a look of their own).
// `progress` is told the bytes read after every block; when it says stop, the read ends (false).
bool ReadLines(QFile& file, TStrings& lines, bool asCp1252, bool& utf8, ProgressStage& progress) {
    char* const block = ReadBuffer();
    const qint64 fileSize = file.size();
    qint64 have = 0;
    std::string carry;  // an unfinished line from the blocks before
    // The last line end was a CR: an LF right after it belongs to it.
    bool afterCr = false;
    // A line that may hold bytes above 127.
    auto addChecked = [&](std::string_view line) {
        if (HasHighBytes(line)) {
            if (asCp1252) {
                lines.Add(Win1252ToQString(line).toStdString());
                return true;
            }
            if (!IsValidUtf8(line)) {
                utf8 = false;
                return false;
            }
        }
        lines.Add(line);
        return true;
    };
    while (true) {
        const qint64 got = file.read(block, kReadBlock);
        if (got < 0) return false;
        if (got == 0) break;
        const std::size_t size = std::size_t(got);
        std::size_t start = 0;    // where the current line begins
        std::size_t highEnd = 0;  // the end of the last 64 bytes with a byte above 127 (0: none)
        std::uint64_t crBefore = afterCr ? 1 : 0;  // the byte before these 64 is a CR
        for (std::size_t at = 0; at < size; at += kScanBytes) {
            const char* group = block + at;
            char rest[kScanBytes];
            if (size - at < kScanBytes) {
                // The block's last bytes, followed by bytes that end no line.
                std::memset(rest, 0, sizeof rest);
                std::memcpy(rest, group, size - at);
                group = rest;
            }
            const LineEndBits bits = ScanLineEnds(group);
            if (bits.high) highEnd = at + kScanBytes;
            // An LF right after a CR is part of its line end.
            std::uint64_t ends = bits.cr | (bits.lf & ~(bits.cr << 1 | crBefore));
            crBefore = bits.cr >> 63;
            for (; ends != 0; ends &= ends - 1) {
                const int bit = std::countr_zero(ends);
                const std::size_t end = at + std::size_t(bit);
                if (afterCr && block[start] == '\n') ++start;
                if (carry.empty()) [[likely]] {
                    const std::string_view line(block + start, end - start);
                    if (highEnd <= start) {
                        lines.Add(line);
                    } else if (!addChecked(line)) {
                        return true;
                    }
                } else {
                    carry.append(block + start, end - start);
                    if (!addChecked(carry)) return true;
                    carry.clear();
                }
                afterCr = (bits.cr >> bit & 1) != 0;
                start = end + 1;
            }
        }
        if (afterCr && start < size && block[start] == '\n') {
            ++start;
            afterCr = false;
        }
        if (start < size) {
            afterCr = false;
            carry.append(block + start, size - start);
        }
        have += got;
        if (!progress.Report(have, fileSize)) return false;
    }
    if (!carry.empty()) addChecked(carry);
    return true;
}

}  // namespace

bool LoadProgramFile(const std::string& path, TStrings& lines, const WorkProgress& progress) {
    const QString name = QString::fromStdString(path);
    // A pipe or device would block the read (a pipe until a writer comes); a folder has no lines.
    if (!QFileInfo(name).isFile()) return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    ProgressStage reading(progress, 0, 1);
    const auto stopped = [&reading] {
        reading.RethrowFailure();
        throw EProgramLoadCancelled();
    };
    TStrings loaded;
    // A file of UTF-8 is read straight into the store's memory; one that is not, or whose
    // lines do not fit that way, is read again line by line. A read again reports from where
    // the one before stopped, so the meter never goes back.
    const TStrings::FileRead read = loaded.ReadFile(file.handle(), {}, reading);
    if (read == TStrings::FileRead::Cancelled) stopped();
    if (read == TStrings::FileRead::Failed) return false;
    if (read != TStrings::FileRead::Read) {
        bool utf8 = read != TStrings::FileRead::NotUtf8;
        if (utf8) {
            reading = reading.Part(reading.Reached(), 1);
            if (!ReadLines(file, loaded, false, utf8, reading)) {
                if (reading.Stopped()) stopped();
                return false;
            }
        }
        if (!utf8) {
            loaded.Clear();
            if (!file.seek(0)) return false;
            bool unused = false;
            reading = reading.Part(reading.Reached(), 1);
            if (!ReadLines(file, loaded, true, unused, reading)) {
                if (reading.Stopped()) stopped();
                return false;
            }
        }
    }
    lines.Swap(loaded);
    return true;
}

char ProgramKeyCapital(char key) { return key >= 'a' && key <= 'z' ? char(key - 'a' + 'A') : key; }

std::vector<PrintPlacement> PaginateListing(std::size_t lines, int lineHeight, int pageHeight) {
    std::vector<PrintPlacement> out;
    out.reserve(lines);
    const int top = 3 * lineHeight;
    int y = top;
    int page = 1;
    for (std::size_t i = 0; i < lines; ++i) {
        PrintPlacement p{page, false, 0};
        if (y == top) {
            p.pageHeader = true;
            y += lineHeight;
        }
        p.y = y;
        out.push_back(p);
        y += lineHeight;
        if (y > pageHeight - top) {
            y = top;
            ++page;
        }
    }
    return out;
}

int ListingProgress(std::size_t index, std::size_t lastIndex) {
    if (lastIndex == 0) return 100;  // a one-line listing is done with its line
    const double p = 100.0 * double(index) / double(lastIndex);
    return int(std::nearbyint(p));
}
