#include "platform/StretchDraw.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A w x h source whose pixel (x, y) has red x and green y.
TBitmap Ramp(int w, int h) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixelAt(x, y, RGB(x, y, 0));
    return b;
}

TEST(StretchDraw, EachTargetPixelTakesTheSourcePixelUnderItsCentre) {
    const TBitmap source = Ramp(4, 3);
    TBitmap target(7, 6);
    StretchDraw(target, TRect{0, 0, 6, 5}, source);
    const int xs[6] = {0, 1, 1, 2, 3, 3};  // (2c + 1) * 4 div 12
    const int ys[5] = {0, 0, 1, 2, 2};     // (2r + 1) * 3 div 10
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.PixelAt(x, y), RGB(xs[x], ys[y], 0)) << x << "," << y;
    // Right and bottom are excluded: the last column and row stay white.
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(target.PixelAt(6, y), clWhite);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(target.PixelAt(x, 5), clWhite);
}

TEST(StretchDraw, ReversedRectangleMirrorsAndOutsidePixelsAreSkipped) {
    const TBitmap source = Ramp(3, 1);
    TBitmap target(3, 1);
    StretchDraw(target, TRect{3, 0, 0, 1}, source);
    EXPECT_EQ(target.PixelAt(0, 0), RGB(2, 0, 0));
    EXPECT_EQ(target.PixelAt(2, 0), RGB(0, 0, 0));

    TBitmap small(2, 2);
    StretchDraw(small, TRect{-2, -2, 4, 4}, Ramp(3, 3));  // 2x enlarged, shifted by -2
    EXPECT_EQ(small.PixelAt(0, 0), RGB(1, 1, 0));
    EXPECT_EQ(small.PixelAt(1, 1), RGB(1, 1, 0));
}

// A picture drawn one pixel narrower and lower, as into the work bitmap: long runs of
// columns copied as they are, and the one column and row under no target centre left out.
// The drawing reports its rows as it goes, and a report that throws stops it there.
TEST(StretchDraw, NearlyItsOwnSizeLeavesOutOneColumnAndRowAndReportsItsRows) {
    const int W = 300, H = 140;
    TBitmap source(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) source.SetPixelAt(x, y, RGB(x % 256, y, x / 256));
    TBitmap target(W, H);
    std::vector<std::pair<int, int>> reports;
    StretchDraw(target, TRect{0, 0, W - 1, H - 1}, source, [&](int done, int rows) { reports.push_back({done, rows}); });
    for (int y = 0; y < H - 1; ++y)
        for (int x = 0; x < W - 1; ++x) {
            const int sx = (2 * x + 1) * W / (2 * (W - 1)), sy = (2 * y + 1) * H / (2 * (H - 1));
            ASSERT_EQ(target.PixelAt(x, y), source.PixelAt(sx, sy)) << x << "," << y;
        }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(H - 1, H - 1));
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);

    struct Stop {};
    TBitmap stopped(W, H);
    EXPECT_THROW(StretchDraw(stopped, TRect{0, 0, W - 1, H - 1}, source,
                             [](int done, int) {
                                 if (done >= 64) throw Stop{};
                             }),
                 Stop);
    EXPECT_EQ(stopped.PixelAt(5, 63), target.PixelAt(5, 63));
    EXPECT_EQ(stopped.PixelAt(5, 64), clWhite);
}

TEST(StretchDraw, PaletteSourcesAreReadByColour) {
    TBitmap source(2, 1, TPixelFormat::pf1bit);
    source.SetPixelAt(0, 0, clBlack);
    source.SetPixelAt(1, 0, clWhite);
    TBitmap target(4, 1);
    StretchDraw(target, TRect{0, 0, 4, 1}, source);
    EXPECT_EQ(target.PixelAt(1, 0), clBlack);
    EXPECT_EQ(target.PixelAt(2, 0), clWhite);
}

}  // namespace
