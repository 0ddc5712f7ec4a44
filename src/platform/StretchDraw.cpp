/*
 * Scales a source bitmap into a rectangle of a 24-bit target, taking the nearest source pixel at
 * each pixel's centre. The picture is mirrored when the rectangle's Right lies left of its Left,
 * or its Bottom above its Top. Only the part of the rectangle inside the target is drawn: a column
 * table maps each visible target column to a source column, and each visible row picks its source
 * row the same way. A 24-bit source is copied in runs of consecutive columns, any other source
 * pixel by pixel. rowsDrawn hears of every 64 rows and of the last one.
 */
#include "platform/StretchDraw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kRowsPerReport = 64;
}  // namespace

void StretchDraw(TBitmap& target, const TRect& rect, const TBitmap& source,
                 const std::function<void(int rowsDone, int rows)>& rowsDrawn) {
    if (source.Empty() || target.Empty())
        return;
    // Rows are written at three bytes a pixel, so the target is converted first.
    if (target.PixelFormat() != TPixelFormat::pf24bit)
        target.SetPixelFormat(TPixelFormat::pf24bit);
    // The differences are taken in 64 bits, so extreme coordinates cannot overflow int.
    const std::int64_t w64 = std::int64_t(rect.Right) - rect.Left;
    const std::int64_t h64 = std::int64_t(rect.Bottom) - rect.Top;
    if (w64 == 0 || h64 == 0)
        return;
    // The smaller corner is used whether or not the rectangle is reversed, so a mirrored rectangle
    // covers the same area.
    const int x0 = int(std::min<std::int64_t>(rect.Left, rect.Right));
    const int y0 = int(std::min<std::int64_t>(rect.Top, rect.Bottom));
    // Only the part inside the target bitmap is computed.
    const int cx0 = std::max(x0, 0);
    const int cy0 = std::max(y0, 0);
    const int cx1 = int(std::min<std::int64_t>(x0 + std::llabs(w64), target.Width()));
    const int cy1 = int(std::min<std::int64_t>(y0 + std::llabs(h64), target.Height()));
    if (cx0 >= cx1 || cy0 >= cy1)
        return;
    const int w = int(std::llabs(w64));
    const int h = int(std::llabs(h64));
    // Index tables over the visible part only.
    std::vector<int> xs(std::size_t(cx1 - cx0));
    for (int x = cx0; x < cx1; ++x) {
        const std::int64_t c = w64 > 0 ? x - x0 : (w - 1) - (x - x0);
        // The centre of column c of w maps to source column (2c+1)*width/(2w): drawing 2 source
        // columns into w = 4 gives 0, 0, 1, 1. A negative width counts c from the right, which
        // mirrors the picture.
        xs[std::size_t(x - cx0)] = int((2 * c + 1) * source.Width() / (2 * std::int64_t(w)));
    }
    // From a 24-bit source, target columns that take consecutive source columns are copied as
    // one run (a picture drawn at nearly its own size is a few runs per row).
    struct Run {
        int target, source, length;
    };
    std::vector<Run> runs;
    const bool direct = source.PixelFormat() == TPixelFormat::pf24bit;
    if (direct)
        for (int i = 0; i < int(xs.size()); ++i) {
            // For example, source columns 5, 6, 7, 9 become a run of 3 from column 5 and a run of
            // 1 from column 9.
            if (!runs.empty() && runs.back().source + runs.back().length == xs[std::size_t(i)])
                ++runs.back().length;
            else
                runs.push_back({i, xs[std::size_t(i)], 1});
        }
    for (int y = cy0; y < cy1; ++y) {
        const std::int64_t r = h64 > 0 ? y - y0 : (h - 1) - (y - y0);
        // Same centre sampling as the columns; with a negative height, r counts from the bottom.
        const int sy = int((2 * r + 1) * source.Height() / (2 * std::int64_t(h)));
        std::uint8_t* out = target.ScanLine(y) + 3 * cx0;
        if (direct) {
            const std::uint8_t* in = source.ScanLine(sy);
            for (const Run& run : runs)
                std::memcpy(out + 3 * std::size_t(run.target), in + 3 * std::size_t(run.source),
                            3 * std::size_t(run.length));
        } else {
            for (const int sx : xs) {
                // A source in another format goes through PixelAt, and the channels are stored in
                // blue, green, red order.
                const TColor c = source.PixelAt(sx, sy);
                out[0] = std::uint8_t(GetBValue(c));
                out[1] = std::uint8_t(GetGValue(c));
                out[2] = std::uint8_t(GetRValue(c));
                out += 3;
            }
        }
        // For 200 visible rows, reports come at 64, 128, 192 and 200.
        if (rowsDrawn && ((y - cy0 + 1) % kRowsPerReport == 0 || y + 1 == cy1))
            rowsDrawn(y - cy0 + 1, cy1 - cy0);
    }
}
