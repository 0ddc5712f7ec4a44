/*
 * Stops a decode with the exception that ended it, and hands decoders a 24-bit bitmap whose
 * allocation reports progress.
 */
#include "platform/PictureDecoding.h"

void DecodeProgress::Rethrow() const {
    RethrowFailure();
    throw EPictureLoadCancelled();
}

TBitmap BitmapToFill(int width, int height, DecodeProgress progress) {
    return TBitmap(width, height, TPixelFormat::pf24bit, [&](int rows) { progress.Step(rows, height); });
}
