#pragma once
// What the picture decoders share: how a decode tells its caller how far it has come and
// learns that it is to stop, and how a transparent pixel shows.
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/WorkProgress.h"

#include <cstdint>

// Called now and then while a picture is read and decoded, with the part done so far (0 to
// 1); returning false stops the decode, which then throws EPictureLoadCancelled. It may let
// the window handle its events.
using PictureProgress = WorkProgress;

// The caller stopped the decode; nothing of the picture was kept.
class EPictureLoadCancelled : public Exception {
public:
    EPictureLoadCancelled() : Exception("Das Laden des Bildes wurde abgebrochen.") {}
};

// A sound picture of a kind the decoders do not read (a bitmap holding a JPEG, a lossless
// JPEG, ...). The message names the file, says what the picture is, which pictures are read
// and how to make this one readable; it is shown as it stands.
class EPictureKindNotRead : public Exception {
public:
    using Exception::Exception;
};

// One stage of a decode, reporting its own work as a share of the whole decode.
class DecodeProgress : public ProgressStage {
public:
    // Reports nowhere and never stops.
    DecodeProgress() = default;
    using ProgressStage::ProgressStage;

    // The part from .. to (shares of this stage) of this stage.
    DecodeProgress Part(double from, double to) const { return DecodeProgress(ProgressStage::Part(from, to)); }

    // Report for a decoder's own loop: throws as Rethrow when the decode is to stop.
    void Step(std::int64_t done, std::int64_t total) {
        if (!Report(done, total)) Rethrow();
    }
    // Throws what stopped the decode: the report's own exception, else EPictureLoadCancelled.
    [[noreturn]] void Rethrow() const;

private:
    explicit DecodeProgress(const ProgressStage& stage) : ProgressStage(stage) {}
};

// The 24-bit bitmap a decoder fills (white until then). A large picture's memory takes a
// while to come from the system: it is taken a band at a time, each band a step of progress.
TBitmap BitmapToFill(int width, int height, DecodeProgress progress);

// A channel of a pixel with the given opacity (0 transparent, 255 opaque) as it shows over
// white, rounded: transparent pixels become white, as in a fresh bitmap.
inline std::uint8_t OverWhite(unsigned channel, unsigned alpha) {
    return std::uint8_t((channel * alpha + 255u * (255u - alpha) + 127u) / 255u);
}
