// Reading a text file straight into a line store: the file is read piece by piece into the
// store's chunks, and every piece is looked at 64 bytes at a time while it is still in the
// caches: where CR and LF bytes lie gives the line starts, one 4-byte entry each; a line's end
// is found only when the line is read.
#include "platform/LineStore.h"

#include "platform/Utf8Check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kGroup = 64;

// Where the CRs, the LFs and the bytes above 127 lie among 64 bytes (bit i for byte i).
struct GroupBits {
    std::uint64_t cr = 0, lf = 0, high = 0;
};

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define FRAXILON_AVX2_SCAN 1
#include <immintrin.h>
#endif

// Looks at 64 bytes at a time with the instructions every processor of the platform has, and
// counts the CR and LF bytes, a byte counter per lane folded into the total before it can
// overflow.
struct BaselineGroups {
    class Counter {
    public:
#if defined(__SSE2__)
        void Add(__m128i breaks) { lanes_ = _mm_sub_epi8(lanes_, breaks); }  // a break is -1
        void GroupDone() {
            if (++groups_ == 63) Fold();  // a lane gains at most 4 a group
        }
        std::uint64_t Total() {
            Fold();
            return total_;
        }

    private:
        void Fold() {
            const __m128i sums = _mm_sad_epu8(lanes_, _mm_setzero_si128());
            total_ += std::uint64_t(_mm_cvtsi128_si64(sums)) +
                      std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
            lanes_ = _mm_setzero_si128();
            groups_ = 0;
        }
        __m128i lanes_ = _mm_setzero_si128();
        unsigned groups_ = 0;
#else
        void Add(std::uint64_t breaks) { total_ += std::uint64_t(std::popcount(breaks)); }
        void GroupDone() {}
        std::uint64_t Total() const { return total_; }

    private:
#endif
        std::uint64_t total_ = 0;
    };

#if defined(__SSE2__)
    // 16 of the 64 bytes, at bit `shift` of the group's masks.
    [[gnu::always_inline]] static void Sixteen(const char* p, int shift, GroupBits& bits, Counter& breaks) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
        const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
        breaks.Add(_mm_or_si128(cr, lf));
        bits.cr |= std::uint64_t(unsigned(_mm_movemask_epi8(cr))) << shift;
        bits.lf |= std::uint64_t(unsigned(_mm_movemask_epi8(lf))) << shift;
        bits.high |= std::uint64_t(unsigned(_mm_movemask_epi8(v))) << shift;
    }
#endif

    [[gnu::always_inline]] static GroupBits Scan(const char* p, Counter& breaks) {
        GroupBits bits;
#if defined(__SSE2__)
        Sixteen(p, 0, bits, breaks);
        Sixteen(p + 16, 16, bits, breaks);
        Sixteen(p + 32, 32, bits, breaks);
        Sixteen(p + 48, 48, bits, breaks);
#else
        for (std::size_t k = 0; k < kGroup; ++k) {
            bits.cr |= std::uint64_t(p[k] == '\r') << k;
            bits.lf |= std::uint64_t(p[k] == '\n') << k;
            bits.high |= std::uint64_t(static_cast<unsigned char>(p[k]) >= 0x80) << k;
        }
        breaks.Add(bits.cr | bits.lf);
#endif
        breaks.GroupDone();
        return bits;
    }

    // Writes one entry a start: base plus the start's bit (room for 64 entries at out).
    [[gnu::always_inline]] static void Write(std::uint32_t*& out, std::uint32_t base, std::uint64_t starts) {
        for (; starts != 0; starts &= starts - 1) *out++ = base + std::uint32_t(std::countr_zero(starts));
    }
};

#if FRAXILON_AVX2_SCAN
// The same with AVX2, 32 bytes an instruction, where the processor has it; such a processor
// counts bits in one instruction.
struct Avx2Groups {
    class Counter {
    public:
        [[gnu::target("avx2,popcnt")]] void Add(std::uint64_t breaks) { total_ += std::uint64_t(std::popcount(breaks)); }
        std::uint64_t Total() const { return total_; }

    private:
        std::uint64_t total_ = 0;
    };

    [[gnu::target("avx2")]] static std::uint64_t Mask(__m256i v) { return std::uint32_t(_mm256_movemask_epi8(v)); }
    [[gnu::target("avx2,popcnt")]] static GroupBits Scan(const char* p, Counter& breaks) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        GroupBits bits;
        bits.cr = Mask(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('\r'))) | Mask(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\r'))) << 32;
        bits.lf = Mask(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('\n'))) | Mask(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\n'))) << 32;
        // The bytes above 127 only where there are any: one test for both halves.
        if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0) [[unlikely]]
            bits.high = Mask(a) | Mask(b) << 32;
        breaks.Add(bits.cr | bits.lf);
        return bits;
    }

    // The same; four entries are written whatever the count (those past it are overwritten
    // later or never read), so a group of up to four lines takes no branch that depends on it.
    [[gnu::target("avx2,popcnt,bmi")]] static void Write(std::uint32_t*& out, std::uint32_t base, std::uint64_t starts) {
        std::uint32_t* at = out;
        out += std::popcount(starts);
        at[0] = base + std::uint32_t(std::countr_zero(starts));
        starts &= starts - 1;
        at[1] = base + std::uint32_t(std::countr_zero(starts));
        starts &= starts - 1;
        at[2] = base + std::uint32_t(std::countr_zero(starts));
        starts &= starts - 1;
        at[3] = base + std::uint32_t(std::countr_zero(starts));
        starts &= starts - 1;
        for (at += 4; starts != 0; starts &= starts - 1) *at++ = base + std::uint32_t(std::countr_zero(starts));
    }
};

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The bytes among 64 that continue a character (10xxxxxx).
std::uint64_t ContinuationBits(const char* p) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < kGroup; ++k)
        bits |= std::uint64_t((static_cast<unsigned char>(p[k]) & 0xC0) == 0x80) << k;
    return bits;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Finds the line starts of the chunks as they are read and hands the chunks to the store.
class TStrings::FileReader {
public:
    FileReader(TStrings& store, const FileReadLimits& limits, ProgressStage& progress)
        : s_(store), gap_(limits.gap), chunkText_(limits.chunkText), piece_(limits.piece), wide_(limits.wide),
          progress_(progress) {}

    FileRead Run(int fd) {
        std::uint64_t have = 0;  // bytes read
        struct stat file {};
        const std::uint64_t size = ::fstat(fd, &file) == 0 ? std::uint64_t(file.st_size) : ~std::uint64_t(0);
        for (std::size_t k = 0;; ++k) {
            const std::size_t capacity = Adopt(size > have ? size - have : 0);
            char* chunk = s_.chunks_[k].get();
            std::size_t filled = 0;  // bytes of the file in the chunk
            bool ended = false;
            while (filled < capacity && !ended) {
                const std::size_t want = std::min(piece_, capacity - filled);
                ssize_t got = 0;
                do {
                    got = ::pread(fd, chunk + gap_ + filled, want, off_t(have));
                } while (got < 0 && errno == EINTR);
                if (got < 0) return FileRead::Failed;
                ended = got == 0;
                if (filled == 0) {
                    if (ended) {
                        DropLastChunk();  // the file ended with the chunk before (or is empty)
                        break;
                    }
                    if (k > 0 && !Join(k)) return result_;
                }
                const std::size_t at = gap_ + filled / kGroup * kGroup;
                filled += std::size_t(got);
                have += std::uint64_t(got);
                const std::size_t groupsEnd = gap_ + filled / kGroup * kGroup;
                if (!Scan(k, chunk, at, groupsEnd)) return result_;
                if (!progress_.Report(std::int64_t(have), std::int64_t(size))) return FileRead::Cancelled;
                if (ended && groupsEnd < gap_ + filled) {
                    // The file's last bytes, followed by bytes that end no line.
                    char rest[kGroup] = {};
                    std::copy(chunk + groupsEnd, chunk + gap_ + filled, rest);
                    const std::uint64_t valid = (std::uint64_t(1) << (gap_ + filled - groupsEnd)) - 1;
                    BaselineGroups::Counter breaks;
                    const GroupBits bits = BaselineGroups::Scan(rest, breaks);
                    breakBytes_ += breaks.Total();
                    if (!Group(k, rest, groupsEnd, bits, valid)) return result_;
                }
            }
            if (ended) {
                if (filled > 0) s_.textEnd_.back() = gap_ + filled;
                break;
            }
        }
        if (runOpen_ && !IsValidUtf8(Text(s_.chunks_.size() - 1, runStart_, s_.textEnd_.back())))
            return FileRead::NotUtf8;
        s_.count_ = Count();
        s_.textBytes_ = have - breakBytes_;
        s_.continuationBytes_ = continuations_;
        if (s_.count_ > 0) s_.chunkUsed_ = s_.textEnd_.back();
        return FileRead::Read;
    }

private:
    std::string_view Text(std::size_t chunk, std::size_t from, std::size_t to) const {
        return {s_.chunks_[chunk].get() + from, to - from};
    }
    std::size_t Count() const {
        return s_.pages_.empty() ? 0 : (s_.pages_.size() - 1) * kPageLines + std::size_t(out_ - s_.pages_.back()->start);
    }
    // Where the last line starts: its chunk and offset.
    std::pair<std::size_t, std::size_t> LastStart() const {
        const std::size_t line = Count() - 1;
        const std::uint32_t start = s_.pages_[line >> kPageShift]->start[line & (kPageLines - 1)];
        return {s_.pageBase_[line >> kPageShift] + (start >> 24), start & 0xFFFFFF};
    }

    // The store takes a chunk for the file's next bytes and gives the bytes it takes; the
    // chunk's text ends at their end until the file's end or a moved line says otherwise.
    // When the rest of the file fits a store's first chunk, that one comes from the heap, as
    // for any small text.
    std::size_t Adopt(std::uint64_t rest) {
        const bool small = rest + gap_ + kGroup <= kFirstChunkBytes;
        const std::size_t bytes = small ? kFirstChunkBytes : kChunkBytes;
        const std::size_t capacity = small ? std::min(chunkText_, (kFirstChunkBytes - gap_) / kGroup * kGroup) : chunkText_;
        s_.chunks_.reserve(s_.chunks_.size() + 1);
        s_.chunkSize_.reserve(s_.chunks_.size() + 1);
        s_.chunkFirstLine_.reserve(s_.chunks_.size() + 1);
        s_.textEnd_.reserve(s_.chunks_.size() + 1);
        s_.chunks_.push_back(AllocateChunk(bytes));
        s_.chunkSize_.push_back(bytes);
        s_.chunkFirstLine_.push_back(Count());
        s_.textEnd_.push_back(gap_ + capacity);
        ReachChunk(s_.chunks_.size() - 1);
        return capacity;
    }
    void DropLastChunk() {
        s_.chunks_.pop_back();
        s_.chunkSize_.pop_back();
        s_.chunkFirstLine_.pop_back();
        s_.textEnd_.pop_back();
    }
    // Whether the last page's starts reach chunk k.
    void ReachChunk(std::size_t k) {
        deltaOk_ = !s_.pages_.empty() && k - s_.pageBase_.back() < kPageChunks;
        chunkBits_ = deltaOk_ ? std::uint32_t(k - s_.pageBase_.back()) << 24 : 0;
    }

    // Chunk k follows chunk k - 1, which is looked at to its end. A line that runs on over its
    // end moves in front of chunk k's bytes, where it goes on. False with result_ set when the
    // text is not taken.
    bool Join(std::size_t k) {
        const std::size_t p = k - 1;
        const char* prev = s_.chunks_[p].get();
        const std::size_t prevEnd = s_.textEnd_[p];
        if (IsLineBreak(prev[prevEnd - 1])) {
            if (runOpen_ && !IsValidUtf8(Text(p, runStart_, prevEnd))) return Refuse(FileRead::NotUtf8);
            runOpen_ = false;
            return true;
        }
        const auto [lastChunk, lastStart] = LastStart();
        const std::size_t length = prevEnd - lastStart;
        if (lastChunk != p || length > gap_) return Refuse(FileRead::Unusual);
        const std::size_t moved = gap_ - length;
        const std::size_t line = Count() - 1;
        const std::size_t page = line >> kPageShift;
        if (k - s_.pageBase_[page] >= kPageChunks) return Refuse(FileRead::Unusual);
        std::copy(prev + lastStart, prev + prevEnd, s_.chunks_[k].get() + moved);
        s_.pages_[page]->start[line & (kPageLines - 1)] = std::uint32_t(k - s_.pageBase_[page]) << 24 | std::uint32_t(moved);
        s_.textEnd_[p] = lastStart;
        s_.chunkFirstLine_[k] = line;
        if (runOpen_) {
            if (runStart_ < lastStart && !IsValidUtf8(Text(p, runStart_, lastStart))) return Refuse(FileRead::NotUtf8);
            runStart_ = moved;
        }
        return true;
    }

    bool Refuse(FileRead why) {
        result_ = why;
        return false;
    }

    // The whole groups [at, end) of chunk k, with the processor's widest instructions.
    bool Scan(std::size_t k, const char* chunk, std::size_t at, std::size_t end) {
#if FRAXILON_AVX2_SCAN
        if (wide_ && HasAvx2()) return ScanAvx2(k, chunk, at, end);
#endif
        return ScanWith<BaselineGroups>(k, chunk, at, end);
    }
#if FRAXILON_AVX2_SCAN
    [[gnu::target("avx2,popcnt,bmi"), gnu::flatten]] bool ScanAvx2(std::size_t k, const char* chunk, std::size_t at, std::size_t end) {
        return ScanWith<Avx2Groups>(k, chunk, at, end);
    }
#endif

    // What changes from group to group is kept in locals: the bytes looked at are chars,
    // which the compiler must assume may be anything.
    template <class Groups>
    bool ScanWith(std::size_t k, const char* chunk, std::size_t at, std::size_t end) {
        typename Groups::Counter breaks;
        std::uint64_t lfBefore = lfBefore_, crBefore = crBefore_;
        std::uint32_t* out = out_;
        // While out lies at or below this, a group's starts go straight into the page.
        const auto fastUpTo = [&]() -> const std::uint32_t* {
            return deltaOk_ && end_ - out_ >= std::ptrdiff_t(kGroup) ? end_ - kGroup : nullptr;
        };
        const std::uint32_t* fastEnd = fastUpTo();
        bool runOpen = runOpen_;
        bool ok = true;
        for (; at < end; at += kGroup) {
            const GroupBits bits = Groups::Scan(chunk + at, breaks);
            // A line starts after an LF, and after a CR that no LF follows.
            const std::uint64_t starts = (bits.lf << 1 | lfBefore) | ((bits.cr << 1 | crBefore) & ~bits.lf);
            lfBefore = bits.lf >> 63;
            crBefore = bits.cr >> 63;
            if ((bits.high | std::uint64_t(runOpen)) != 0) [[unlikely]] {
                ok = HighBytes(k, chunk + at, at, bits.high);
                runOpen = runOpen_;
                if (!ok) break;
            }
            if (starts == 0) continue;
            if (fastEnd != nullptr && out <= fastEnd) [[likely]] {
                Groups::Write(out, chunkBits_ | std::uint32_t(at), starts);
            } else {
                out_ = out;
                ok = AddStarts(k, at, starts);
                out = out_;
                fastEnd = fastUpTo();
                if (!ok) break;
            }
        }
        breakBytes_ += breaks.Total();
        lfBefore_ = lfBefore;
        crBefore_ = crBefore;
        out_ = out;
        return ok;
    }

    // The file's last group of 64 bytes, of which only the `valid` ones count.
    bool Group(std::size_t k, const char* p, std::size_t at, const GroupBits& bits, std::uint64_t valid) {
        const std::uint64_t lf = bits.lf & valid, cr = bits.cr & valid;
        const std::uint64_t starts = ((lf << 1 | lfBefore_) | ((cr << 1 | crBefore_) & ~lf)) & valid;
        if (!HighBytes(k, p, at, bits.high & valid)) return false;
        if (starts == 0) return true;
        return AddStarts(k, at, starts);
    }

    // Runs of bytes above 127 are checked from an ASCII byte to the next; their bytes that
    // continue a character are counted. Kept out of the loop (as AddStarts), which then has
    // the registers it needs.
    [[gnu::noinline]] bool HighBytes(std::size_t k, const char* p, std::size_t at, std::uint64_t high) {
        if (high != 0) {
            continuations_ += std::uint64_t(std::popcount(ContinuationBits(p) & high));
            if (!runOpen_) {
                runOpen_ = true;
                runStart_ = at;
            }
        } else if (runOpen_) {
            runOpen_ = false;
            if (!IsValidUtf8(Text(k, runStart_, at))) return Refuse(FileRead::NotUtf8);
        }
        return true;
    }

    // The starts of one group one by one, into a new page where the last one is full.
    [[gnu::noinline]] bool AddStarts(std::size_t k, std::size_t at, std::uint64_t starts) {
        for (; starts != 0; starts &= starts - 1) {
            if (out_ == end_) NewPage(k);
            if (!deltaOk_) return Refuse(FileRead::Unusual);
            *out_++ = chunkBits_ | std::uint32_t(at + std::size_t(std::countr_zero(starts)));
        }
        return true;
    }

    void NewPage(std::size_t k) {
        s_.pages_.reserve(s_.pages_.size() + 1);
        s_.pageBase_.reserve(s_.pages_.size() + 1);
        // The first page from the heap, as a store's first block.
        const bool first = s_.pages_.empty();
        PagePtr page(first ? new Page : ::new (TakeLineBlock()) Page, PageFree{first});
        out_ = page->start;
        end_ = page->start + kPageLines;
        s_.pages_.push_back(std::move(page));
        s_.pageBase_.push_back(k);
        ReachChunk(k);
    }

    TStrings& s_;
    const std::size_t gap_, chunkText_, piece_;
    const bool wide_;
    ProgressStage& progress_;
    FileRead result_ = FileRead::Read;
    std::uint32_t* out_ = nullptr;  // the next start in the last page
    std::uint32_t* end_ = nullptr;  // the last page's end
    bool deltaOk_ = false;          // the last page's starts reach the chunk being looked at
    std::uint32_t chunkBits_ = 0;   // that chunk, counted from the page's first, in bits 24-31
    std::uint64_t lfBefore_ = 1;    // the byte before is an LF (the file's start counts as one)
    std::uint64_t crBefore_ = 0;    // the byte before is a CR
    bool runOpen_ = false;  // bytes above 127 since runStart_ in the last chunk
    std::size_t runStart_ = 0;
    std::uint64_t breakBytes_ = 0;  // CR and LF bytes
    std::uint64_t continuations_ = 0;
};

TStrings::FileRead TStrings::ReadFile(int fd, const FileReadLimits& limits, ProgressStage& progress) {
    if (count_ != 0 || InPlace()) throw std::logic_error("a file is read into an empty store");
    const auto aligned = [](std::size_t bytes) { return bytes % kGroup == 0; };
    if (limits.chunkText == 0 || !aligned(limits.chunkText) || !aligned(limits.gap) || limits.gap > limits.chunkText ||
        limits.gap + limits.chunkText > kChunkBytes || limits.piece == 0)
        throw std::invalid_argument("file read limits");
    FileRead result = FileRead::Unusual;
    try {
        result = FileReader(*this, limits, progress).Run(fd);
    } catch (...) {
        Clear();
        throw;
    }
    if (result != FileRead::Read) Clear();
    return result;
}
