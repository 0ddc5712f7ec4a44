#pragma once
// How many bytes of pixels a picture may take before a loader refuses it. A picture is held
// several times over (the loaded picture, the processed one, an effect cache, the decoder's
// buffer), so a loader asks before it allocates anything of the picture's size.
#include "platform/Exception.h"

#include <cstdint>
#include <functional>
#include <vector>

// The bytes a picture may use; by default the memory the system can hand out now (reading it
// takes several files of the system, so a decode reads it once: PictureBudget).
std::uint64_t PictureMemoryBudget();
// Tests set a fixed budget; 0 returns to the system's figure.
void SetPictureMemoryBudget(std::uint64_t bytes);
// Tests stand in for the system: source is asked at every read of the budget (an empty
// function: the fixed budget or the system's figure again).
void SetPictureMemoryBudgetSource(std::function<std::uint64_t()> source);

// A picture that does not fit into memory; the caller adds what the user can do about it.
class EPictureTooLarge : public Exception {
public:
    using Exception::Exception;
};

// Throws EPictureTooLarge when a width x height picture (as a file claims it) would not fit:
// four 24-bit copies of it must fit into the budget; Exception for a size of 0 or less.
void CheckPictureFitsMemory(std::int64_t width, std::int64_t height);

// The budget read once, for a decode or a drawing that checks many sizes: a size that fits
// it passes without asking the system again; one that does not is checked once more against
// the system's figure as it stands then (CheckPictureFitsMemory) before it is refused.
class PictureBudget {
public:
    PictureBudget() : bytes_(PictureMemoryBudget()) {}
    std::uint64_t Bytes() const { return bytes_; }
    // As CheckPictureFitsMemory.
    void CheckFits(std::int64_t width, std::int64_t height) const;

private:
    std::uint64_t bytes_;
};

// The size of one of several pictures held at once.
struct PictureSize {
    std::int64_t width = 0, height = 0;
};

// The bytes pictures of these sizes take when every one is held (one 24-bit copy each) and the
// largest is worked on (the copies CheckPictureFitsMemory allows for one picture); a size of
// 0 or less takes nothing, and a sum beyond 64 bits is UINT64_MAX.
std::uint64_t HeldPicturesBytes(const std::vector<PictureSize>& sizes);

// Whether that many bytes fit into the budget; memory kept for the next program text goes
// back to the system before the answer is no.
bool PictureBytesFitMemory(std::uint64_t bytes);
