// The work bitmap: border, proportion, mirror, turn and scale on small fixtures, rebuilds with
// the turn on, and the preview's fit.
#include "generation/MainState.h"
#include "mainwindow/WorkBitmap.h"
#include "TableHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Level of a pixel the picture does not reach; the expected tables below use it for the white last
// column and row, borders and empty areas.
constexpr int W = 255;  // white

// Builds a 24-bit bitmap with one level per pixel in R, G and B alike, indexed rows[y][x]; the
// width comes from the first row, so rows must be non-empty and all of equal length.
TBitmap Grey(const std::vector<std::vector<int>>& rows) {
    TBitmap b(int(rows[0].size()), int(rows.size()), TPixelFormat::pf24bit);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixelAt(x, y, RGB(rows[y][x], rows[y][x], rows[y][x]));
    return b;
}

// Reads back the red channel only, which for the grey fixtures is the level, in the same
// rows[y][x] layout as Grey so expected tables compare directly.
std::vector<std::vector<int>> Levels(const TBitmap& b) {
    std::vector<std::vector<int>> rows(std::size_t(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) rows[std::size_t(y)].push_back(GetRValue(b.PixelAt(x, y)));
    return rows;
}

// 3 x 2 and 4 x 3 pictures of distinct greys.
const TBitmap k3x2 = Grey({{10, 20, 30}, {40, 50, 60}});
const TBitmap k4x3 = Grey({{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}});

// Each test starts from a reset main state with both steps at 1, and TearDown resets again so no
// later test sees this one's work bitmap or flags.
struct WorkBitmap : ::testing::Test {
    TableHost host;
    void SetUp() override {
        ResetMainState();
        Main.stepX = 1;
        Main.stepy = 1;
    }
    void TearDown() override { ResetMainState(); }
    // Sets the workpiece length, width and border in mm; at one pixel per mm a 3 x 2 workpiece
    // yields a 4 x 3 work bitmap.
    void Size(double l, double b, double border = 0) {
        host.fields["wst_l"] = l;
        host.fields["wst_b"] = b;
        host.fields["rundrum_mm"] = border;
    }
};

// A 2 x 1 workpiece gives a 3 x 2 work bitmap whose last column and row stay white.
TEST_F(WorkBitmap, PictureIsStretchedInsideTheLastColumnAndRow) {
    Size(2, 1);
    ASSERT_EQ(PrepareWorkBitmap(host, k3x2, true, false), WorkBitmapResult::Built);
    // Two target columns take source columns 0 and 2, the one target row source row 1.
    EXPECT_EQ(Levels(Main.WorkBitmap), (std::vector<std::vector<int>>{{40, 60, W}, {W, W, W}}));
    // Three target columns take source columns 0, 2 and 3, the two target rows source rows 0 and
    // 2; (4 - 1) / 3 gives one pixel per mm each way.
    Size(3, 2);
    PrepareWorkBitmap(host, k4x3, true, false);
    EXPECT_EQ(Levels(Main.WorkBitmap),
              (std::vector<std::vector<int>>{{10, 30, 40, W}, {90, 110, 120, W}, {W, W, W, W}}));
    EXPECT_DOUBLE_EQ(Main.PixelsPerMmX, 1.0);
    EXPECT_DOUBLE_EQ(Main.PixelsPerMmY, 1.0);
}

// A large picture's work bitmap reports how far it is built and may be stopped at every report,
// the last one included: stopped, the work bitmap and its layout stay as they were.
TEST_F(WorkBitmap, AStoppedBuildingLeavesTheWorkBitmapAsItWas) {
    // Every pixel differs from its neighbours, so a half-finished build could not pass for the
    // finished one.
    TBitmap picture(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) picture.SetPixelAt(x, y, RGB(x % 256, y, 7));
    Size(300, 200);
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    PrepareWorkBitmap(host, picture, true, false, nullptr,
                      [&](std::int64_t done, std::int64_t total) { reports.push_back({done, total}); });
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.back().first, reports.back().second);
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].first, reports[i - 1].first);
    // Kept to check that the stopped runs below leave nothing behind that changes a later full
    // build.
    const TBitmap built = Main.WorkBitmap;

    // The layout from the 4 x 3 build; each stopped run gets a copy and must leave its picture
    // width at 4.
    WorkBitmapLayout layout;
    PrepareWorkBitmap(host, k4x3, true, false, &layout);
    const TBitmap before = Main.WorkBitmap;
    struct Stop {};
    // Stops at every report in turn, the last one included, by throwing out of the progress
    // callback.
    for (std::size_t stopAt = 0; stopAt < reports.size(); ++stopAt) {
        SCOPED_TRACE(stopAt);
        std::size_t seen = 0;
        WorkBitmapLayout after = layout;
        EXPECT_THROW(PrepareWorkBitmap(host, picture, true, false, &after,
                                       [&](std::int64_t, std::int64_t) {
                                           if (seen++ == stopAt) throw Stop{};
                                       }),
                     Stop);
        EXPECT_EQ(Levels(Main.WorkBitmap), Levels(before));
        EXPECT_EQ(after.pictureWidth, 4);
    }
    // A full build after all the stopped ones must give the same bitmap as the first one.
    PrepareWorkBitmap(host, picture, true, false, nullptr, [](std::int64_t, std::int64_t) {});
    EXPECT_EQ(Levels(Main.WorkBitmap), Levels(built));
}

TEST_F(WorkBitmap, BorderInPixelsRoundsHalvesToEven) {
    Size(3, 20, 1);  // 1 px per mm across, 0.1 down: a border of one column, no row
    PrepareWorkBitmap(host, k4x3, true, false);
    EXPECT_EQ(Main.BorderPxX, 1);
    EXPECT_EQ(Main.BorderPxY, 0);
    // Border columns 0 and 2 stay white and column 3 is the usual white last column, leaving only
    // column 1, which takes source column 2 in rows 0 and 2.
    EXPECT_EQ(Levels(Main.WorkBitmap),
              (std::vector<std::vector<int>>{{W, 30, W, W}, {W, 110, W, W}, {W, W, W, W}}));

    // 100 mm over 100 pixels is one pixel per mm, so the 2.5 mm border is 2.5 pixels and rounds to
    // 2.
    TBitmap wide(101, 51);
    Size(100, 50, 2.5);
    PrepareWorkBitmap(host, wide, true, false);
    EXPECT_DOUBLE_EQ(Main.PixelsPerMmX, 1.0);
    EXPECT_DOUBLE_EQ(Main.PixelsPerMmY, 1.0);
    EXPECT_EQ(Main.BorderPxX, 2);
    EXPECT_EQ(Main.BorderPxY, 2);
}

TEST_F(WorkBitmap, BorderOfHalfTheWorkpieceLeavesItAllWhite) {
    // For a 2 mm width a border of 1 mm already reaches half the workpiece; larger ones, however
    // large, give the same result and an all-white 4 x 3 bitmap.
    for (double border : {1.0, 1.5, 40.0, 1e300}) {
        Size(3, 2, border);
        EXPECT_EQ(PrepareWorkBitmap(host, k4x3, true, false), WorkBitmapResult::BorderTooWide) << border;
        EXPECT_EQ(Levels(Main.WorkBitmap), (std::vector<std::vector<int>>(3, std::vector<int>(4, W)))) << border;
    }
}

TEST_F(WorkBitmap, MirrorShrinksByOneColumnAndOneRow) {
    host.boxes["spiegeln"] = true;
    Size(3, 2);
    PrepareWorkBitmap(host, k4x3, true, false);
    // The mirrored copy is stretched into the first three columns and two rows; the picture's
    // last row does not reach them.
    EXPECT_EQ(Levels(Main.WorkBitmap),
              (std::vector<std::vector<int>>{{W, 40, 10, W}, {W, W, W, W}, {W, W, W, W}}));
    // A 2 x 1 workpiece from a 3 x 2 picture leaves no pixel of the picture after mirroring.
    Size(2, 1);
    PrepareWorkBitmap(host, k3x2, true, false);
    EXPECT_EQ(Levels(Main.WorkBitmap), (std::vector<std::vector<int>>{{W, W, W}, {W, W, W}}));
}

// The 4 x 3 picture turned gives a 3-wide, 4-tall bitmap, and the length and width fields change
// places.
TEST_F(WorkBitmap, TurnLeavesTheFirstRowAndLastColumnWhiteAndExchangesTheSize) {
    host.boxes["achse_90_grad"] = true;
    Size(3, 2);
    PrepareWorkBitmap(host, k4x3, true, false);
    EXPECT_EQ(Levels(Main.WorkBitmap),
              (std::vector<std::vector<int>>{{W, W, W}, {40, 120, W}, {30, 110, W}, {10, 90, W}}));
    EXPECT_TRUE(Main.Axis90Applied);
    EXPECT_EQ(host.fields["wst_l"], 2);
    EXPECT_EQ(host.fields["wst_b"], 3);
    EXPECT_DOUBLE_EQ(Main.PixelsPerMmX, 1.0);  // (3 - 1) / 2
    EXPECT_DOUBLE_EQ(Main.PixelsPerMmY, 1.0);  // (4 - 1) / 3
}

// Three rebuilds with the turn on must exchange the fields only once; turning it off gives 600 and
// 400 back.
TEST_F(WorkBitmap, RebuildsWithTheTurnOnKeepTheFields) {
    TBitmap picture(601, 401);
    Size(600, 400);
    host.boxes["achse_90_grad"] = true;
    for (int i = 0; i < 3; ++i) {
        PrepareWorkBitmap(host, picture, true, true);
        EXPECT_EQ(host.fields["wst_l"], 400) << i;
        EXPECT_EQ(host.fields["wst_b"], 600) << i;
        EXPECT_EQ(Main.WorkBitmap.Width(), 401);
    }
    host.boxes["achse_90_grad"] = false;
    PrepareWorkBitmap(host, picture, true, true);
    EXPECT_EQ(host.fields["wst_l"], 600);
    EXPECT_EQ(host.fields["wst_b"], 400);
    EXPECT_FALSE(Main.Axis90Applied);
}

// Set before the build, the 1-bit format must survive it.
TEST_F(WorkBitmap, KeepsThePixelFormatTheRunSet) {
    Main.WorkBitmap.SetPixelFormat(TPixelFormat::pf1bit);
    Size(3, 2);
    PrepareWorkBitmap(host, k4x3, true, false);
    EXPECT_EQ(Main.WorkBitmap.PixelFormat(), TPixelFormat::pf1bit);
}

// The third argument chooses the leading side: leading length 8 with a 4 x 3 picture gives width 8
// * 3 / 4 = 6, leading width 3 gives length 3 * 4 / 3 = 4.
TEST_F(WorkBitmap, ProportionFollowsThePictureFromTheLeadingSide) {
    host.boxes["proportion"] = true;
    Size(8, 1);
    PrepareWorkBitmap(host, k4x3, true, true);
    EXPECT_DOUBLE_EQ(host.fields["wst_b"], 6.0);
    Size(8, 3);
    PrepareWorkBitmap(host, k4x3, false, true);
    EXPECT_DOUBLE_EQ(host.fields["wst_l"], 4.0);
    // Without the box both stay, and the fields are written all the same.
    host.boxes["proportion"] = false;
    Size(8, 1);
    PrepareWorkBitmap(host, k4x3, true, true);
    EXPECT_DOUBLE_EQ(host.fields["wst_b"], 1.0);
}

// With width 0 and proportion on, both fields take the picture's 300 x 200 pixels, even with a
// length of 600 given.
TEST_F(WorkBitmap, ZeroSizeAndStepsComeFromThePicture) {
    TBitmap picture(300, 200);
    host.boxes["proportion"] = true;
    Size(600, 0);
    PrepareWorkBitmap(host, picture, true, true);
    EXPECT_EQ(host.fields["wst_l"], 300);
    EXPECT_EQ(host.fields["wst_b"], 200);

    Main.stepX = 5;
    Main.stepy = 0;
    Size(600, 400);
    // 600 mm over 300 pixels is 2 mm per pixel; the test expects both step fields at 2, and at 3
    // once MinStep is 3.
    PrepareWorkBitmap(host, picture, true, false);
    EXPECT_DOUBLE_EQ(host.fields["stepX"], 2.0);
    EXPECT_DOUBLE_EQ(host.fields["stepy"], 2.0);
    Main.stepy = 0;
    Main.MinStep = 3;
    PrepareWorkBitmap(host, picture, true, false);
    EXPECT_DOUBLE_EQ(host.fields["stepX"], 3.0);
}

TEST_F(WorkBitmap, EmptyPictureChangesNothing) {
    Size(3, 2);
    PrepareWorkBitmap(host, k4x3, true, false);
    const TBitmap before = Main.WorkBitmap;
    // An empty picture reports NoPicture and leaves the previous work bitmap; a picture needs at
    // least two pixels each way.
    EXPECT_EQ(PrepareWorkBitmap(host, TBitmap(), true, false), WorkBitmapResult::NoPicture);
    EXPECT_EQ(Levels(Main.WorkBitmap), Levels(before));
    EXPECT_FALSE(PictureLargeEnough(1, 200));
    EXPECT_FALSE(PictureLargeEnough(200, 1));
    EXPECT_TRUE(PictureLargeEnough(2, 2));
}

// FitPreview takes height before width, both in and out; 1000 x 250 in 400 x 300 scales by 0.4 to
// 400 x 100, and a smaller picture keeps its own size.
TEST(PreviewFit, FitsBothWaysAndNeverEnlarges) {
    struct Case {
        int panelW, panelH, bitmapW, bitmapH, w, h;
    } cases[] = {
        {400, 300, 1000, 250, 400, 100},
        {400, 300, 200, 100, 200, 100},
        {400, 100, 300, 200, 150, 100},  // wide picture, short panel
        {400, 300, 100, 400, 75, 300},   // tall picture in a wide panel
        {400, 300, 400, 300, 400, 300},
    };
    for (const Case& c : cases) {
        int w = c.panelW, h = c.panelH;
        FitPreview(TBitmap(c.bitmapW, c.bitmapH), h, w);
        EXPECT_EQ(w, c.w) << c.bitmapW << "x" << c.bitmapH;
        EXPECT_EQ(h, c.h) << c.bitmapW << "x" << c.bitmapH;
    }
}

// A 4 x 3 picture in a 5 x 4 preview fills columns 0 to 3 and rows 0 to 2; the cross at (2, 1)
// covers rows 1 and 2 and column 2.
TEST(Preview, WorkBitmapFillsAllButTheLastColumnAndRowAndTheCrossIsRed) {
    TBitmap preview = PreviewOf(k4x3, 5, 4);
    ASSERT_EQ(preview.Width(), 5);
    EXPECT_EQ(GetRValue(preview.PixelAt(0, 0)), 10);
    EXPECT_EQ(GetRValue(preview.PixelAt(3, 2)), 120);
    EXPECT_EQ(preview.PixelAt(4, 0), clWhite);
    EXPECT_EQ(preview.PixelAt(0, 3), clWhite);
    DrawCentreCross(preview, 2, 1);
    EXPECT_EQ(preview.PixelAt(0, 1), clRed);
    EXPECT_EQ(preview.PixelAt(4, 2), clRed);  // two pixels wide
    EXPECT_EQ(preview.PixelAt(2, 3), clRed);
    EXPECT_NE(preview.PixelAt(0, 0), clRed);
}

}  // namespace
