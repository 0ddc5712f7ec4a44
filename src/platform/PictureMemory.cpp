/*
 * Decides whether a picture's pixels fit into memory by comparing four 24-bit copies of it with a
 * budget. The budget comes from a source set by a test, else from a fixed figure, else from the
 * memory the system has available. CheckPictureFitsMemory and PictureBudget::CheckFits throw for
 * sizes that are invalid or do not fit. Before PictureBytesFitMemory says no, it hands kept line
 * memory back to the system once and asks again. HeldPicturesBytes sums several pictures held
 * together, with extra copies for the largest.
 */
#include "platform/PictureMemory.h"

#include "platform/LineMemory.h"
#include "platform/SystemMemory.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

namespace {
// 0 means no fixed budget, so the system's figure is used.
std::uint64_t fixedBudget = 0;
std::function<std::uint64_t()> budgetSource;
constexpr std::uint64_t kCopies = 4;
constexpr std::uint64_t kBytesPerPixel = 3;

// The bytes of the copies a width x height picture takes; nothing when the size is none or
// cannot be addressed (rows are addressed with int offsets in the bitmap code).
std::optional<std::uint64_t> CopiesBytes(std::int64_t width, std::int64_t height) {
    // Widths above INT_MAX / 4 are refused, so a row stays within int even at four bytes a pixel.
    // For example 1000 x 1000 passes and gives 3,000,000 bytes, or 12,000,000 with the copies.
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 || height > INT_MAX)
        return std::nullopt;
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * kBytesPerPixel;
    // The division check and the limit against UINT64_MAX / kCopies keep both the product and the
    // times-four result from wrapping.
    if (bytes / kBytesPerPixel / std::uint64_t(width) != std::uint64_t(height) || bytes > UINT64_MAX / kCopies)
        return std::nullopt;
    return bytes * kCopies;
}
}  // namespace

std::uint64_t PictureMemoryBudget() {
    if (budgetSource) return budgetSource();
    // A source set by a test comes first, then a fixed figure; the system is read only when
    // neither is set.
    return fixedBudget ? fixedBudget : AvailableMemoryBytes();
}

void SetPictureMemoryBudget(std::uint64_t bytes) { fixedBudget = bytes; }

void SetPictureMemoryBudgetSource(std::function<std::uint64_t()> source) { budgetSource = std::move(source); }

void CheckPictureFitsMemory(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        throw Exception("Das Bild hat keine g\xFCltige Gr\xF6\xDF" "e (" + std::to_string(width) + " x " +
                        std::to_string(height) + " Pixel).");
    const std::optional<std::uint64_t> bytes = CopiesBytes(width, height);
    if (!bytes || !PictureBytesFitMemory(*bytes))
        throw EPictureTooLarge("Das Bild mit " + std::to_string(width) + " x " + std::to_string(height) +
                               " Pixeln passt nicht in den Arbeitsspeicher.");
}

void PictureBudget::CheckFits(std::int64_t width, std::int64_t height) const {
    const std::optional<std::uint64_t> bytes = CopiesBytes(width, height);
    // A size within the budget read at construction passes at once. Every other size, including
    // one of 0 or less, goes to CheckPictureFitsMemory, which reads the budget anew and throws the
    // fitting exception.
    if (bytes && *bytes <= bytes_) return;
    CheckPictureFitsMemory(width, height);
}

std::uint64_t HeldPicturesBytes(const std::vector<PictureSize>& sizes) {
    std::uint64_t held = 0, largest = 0;
    for (const PictureSize& s : sizes) {
        if (s.width <= 0 || s.height <= 0)
            continue;
        const auto w = std::uint64_t(s.width), h = std::uint64_t(s.height);
        // Dividing before multiplying detects a product beyond 64 bits without computing it.
        if (h > UINT64_MAX / kBytesPerPixel / w)
            return UINT64_MAX;
        const std::uint64_t bytes = w * h * kBytesPerPixel;
        if (bytes > UINT64_MAX - held)
            return UINT64_MAX;
        held += bytes;
        largest = std::max(largest, bytes);
    }
    // The largest picture is counted once in held and three more times here, four copies in all.
    // For example 100 x 100 and 200 x 100 give 30,000 + 60,000 held, plus 3 x 60,000, which is
    // 270,000 bytes.
    if (largest > (UINT64_MAX - held) / (kCopies - 1))
        return UINT64_MAX;
    return held + largest * (kCopies - 1);
}

bool PictureBytesFitMemory(std::uint64_t bytes) {
    if (bytes <= PictureMemoryBudget())
        return true;
    // The budget is asked a second time only after kept line memory was actually released.
    if (KeptLineMemoryBytes() == 0)
        return false;
    ReleaseKeptLineMemory();
    return bytes <= PictureMemoryBudget();
}
