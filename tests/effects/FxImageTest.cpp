/*
 * Tests for TFxImage, which keeps a loaded original picture and derives the shown Picture from it.
 * Spatial effects are cached in EffectBitmap and noise in NoiseBitmap, and a colour pass over
 * those layers gives the shown pixels. The tests check the rules the setters keep: clamping,
 * limits tied to the picture size, one active member per exclusive group, and values set before a
 * load. They also check that RestoreEffects and reloading reproduce the same pixels. The fixture
 * zeroes RandSeed before each test so the noise effects draw the same values on every run.
 */
#include "effects/FxImage.h"

#include "effects/ColourPass.h"
#include "effects/SpatialEffects.h"
#include "platform/Random.h"

#include "EffectsTestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Moves the bitmap into a fresh TPicture so the tests can pass SetPictureOriginal a pointer to a
// local picture.
TPicture BitmapPicture(TBitmap bmp) {
    TPicture p;
    p.AssignBitmap(std::move(bmp));
    return p;
}

// The fixture's TFxImage and, in loaded, the bitmap last given to it, which later expectations are
// computed from.
struct FxImageTest : testing::Test {
    void SetUp() override { RandSeed = 0; }
    // Keeps its own copy of the random picture in loaded before wrapping it, so comparisons never
    // go through fx.
    void Load(int w, int h, unsigned seed = 7) {
        loaded = RandomPicture(w, h, seed);
        TPicture p = BitmapPicture(loaded);
        fx.SetPictureOriginal(&p);
    }
    // Dereferences the processed bitmap without a check, so call it only once a picture with a
    // bitmap has been set.
    const TBitmap& Shown() const { return *fx.Picture().Bitmap(); }
    TFxImage fx;
    TBitmap loaded;
};

TEST_F(FxImageTest, LoadedPictureIsShownAndResetGivesItBack) {
    // An 8-bit bitmap goes in so the test can see the original converted to pf24bit while its
    // pixels still compare equal.
    TBitmap palette = RandomPicture(6, 5, 1);
    palette.SetPixelFormat(TPixelFormat::pf8bit);
    TPicture p = BitmapPicture(palette);
    fx.SetPictureOriginal(&p);
    ASSERT_NE(fx.PictureOriginal().Bitmap(), nullptr);
    EXPECT_EQ(fx.PictureOriginal().Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_TRUE(SamePixels(Shown(), palette));
    fx.SetPicInvert(true);
    fx.SetPicMosaic(2);
    EXPECT_FALSE(SamePixels(Shown(), palette));
    // ResetEffects must bring back default values, drop the spatial cache and show the loaded
    // pixels again; passing nullptr afterwards leaves Picture without a graphic.
    fx.ResetEffects();
    EXPECT_EQ(fx.EffectValues(), TFxEffectValues{});
    EXPECT_EQ(fx.EffectBitmap(), nullptr);
    EXPECT_TRUE(SamePixels(Shown(), palette));
    fx.SetPictureOriginal(nullptr);
    EXPECT_FALSE(fx.Picture().HasGraphic());
}

TEST_F(FxImageTest, JpegBecomesA24BitBitmap) {
    // The JPEG is written to a temporary directory and loaded by path, so the test covers decoding
    // as well as conversion. After loading, Kind reports Bitmap rather than a JPEG.
    QTemporaryDir dir;
    QImage image(9, 7, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    const QString path = dir.filePath("p.jpg");
    ASSERT_TRUE(image.save(path, "JPG", 95));
    fx.PictureOriginal().LoadFromFile(path.toStdString());
    ASSERT_NE(fx.PictureOriginal().Bitmap(), nullptr);
    EXPECT_EQ(fx.PictureOriginal().Kind(), TGraphicKind::Bitmap);
    EXPECT_EQ(fx.PictureOriginal().Bitmap()->PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(fx.Picture().Width(), 9);
    EXPECT_TRUE(SamePixels(Shown(), *fx.PictureOriginal().Bitmap()));
}

// Loaded without effects, the picture is held once: the decoded pixels are handed over and
// the processed picture shares them until an effect changes it; an edit of either leaves the
// other as it was.
TEST_F(FxImageTest, WithoutEffectsThePictureIsHeldOnce) {
    TBitmap decoded = RandomPicture(9, 7, 3);
    const TBitmap expected = decoded;
    // Taken before the move, this pointer lets the test prove the decoded buffer itself was
    // adopted rather than a new one filled.
    const std::uint8_t* pixels = decoded.ScanLine(0);
    fx.PictureOriginal().AssignGraphic(TGraphicKind::Jpeg, std::move(decoded));
    ASSERT_EQ(fx.PictureOriginal().Kind(), TGraphicKind::Bitmap);
    // std::as_const selects the const PictureOriginal overload, so this read does not go through
    // the writable accessor that the edits below use.
    EXPECT_EQ(std::as_const(fx).PictureOriginal().Bitmap()->ScanLine(0), pixels);
    EXPECT_EQ(fx.Picture().Pixels(), fx.PictureOriginal().Pixels());

    fx.SetPicInvert(true);
    EXPECT_NE(fx.Picture().Pixels(), fx.PictureOriginal().Pixels());
    // Invert is checked as the bitwise complement of the loaded pixel, masked to the low 24 bits.
    EXPECT_EQ(Shown().PixelAt(2, 3), ~expected.PixelAt(2, 3) & 0xFFFFFF);
    EXPECT_TRUE(SamePixels(*fx.PictureOriginal().Pixels(), expected));
    fx.SetPicInvert(false);
    EXPECT_EQ(fx.Picture().Pixels(), fx.PictureOriginal().Pixels());
    // A spatial effect alone: its result as it is, the loaded picture untouched.
    fx.SetPicMosaic(3);
    TBitmap mosaic = expected;
    MosaicBitmap(mosaic, 3);
    EXPECT_TRUE(SamePixels(Shown(), mosaic));
    fx.SetPicMosaic(0);
    EXPECT_TRUE(SamePixels(Shown(), expected));

    // Writing through the shown bitmap and then through the original checks that the shared pixels
    // separate on edit, each side keeping its own values.
    fx.Picture().Bitmap()->SetPixelAt(0, 0, clBlack);
    EXPECT_TRUE(SamePixels(*fx.PictureOriginal().Pixels(), expected));
    fx.ResetEffects();
    fx.PictureOriginal().Bitmap()->SetPixelAt(1, 1, clBlack);
    EXPECT_EQ(Shown().PixelAt(1, 1), expected.PixelAt(1, 1));
}

TEST_F(FxImageTest, SettersClamp) {
    struct Case {
        const char* name;
        // Member function pointers wrapped in std::function let one table drive every setter and
        // getter pair.
        std::function<void(TFxImage&, int)> set;
        std::function<int(const TFxImage&)> get;
        int given, stored;
    };
    // Some ranges are bounded on one side only: contrast has no upper limit and lightness no lower
    // one.
    const Case cases[] = {
        {"brightness", &TFxImage::SetPicBrightness, &TFxImage::PicBrightness, 300, 255},
        {"brightness low", &TFxImage::SetPicBrightness, &TFxImage::PicBrightness, -300, -255},
        {"contrast unbounded above", &TFxImage::SetPicContrast, &TFxImage::PicContrast, 2550, 2550},
        {"contrast", &TFxImage::SetPicContrast, &TFxImage::PicContrast, -1000, -255},
        {"lightness", &TFxImage::SetPicLightness, &TFxImage::PicLightness, 1000, 255},
        {"lightness unbounded below", &TFxImage::SetPicLightness, &TFxImage::PicLightness, -2550, -2550},
        {"darkness", &TFxImage::SetPicDarkness, &TFxImage::PicDarkness, 256, 255},
        {"saturation", &TFxImage::SetPicSaturation, &TFxImage::PicSaturation, -256, -255},
        {"splitlight", &TFxImage::SetPicSplitlight, &TFxImage::PicSplitlight, 11, 10},
        {"colour noise", &TFxImage::SetPicColorNoise, &TFxImage::PicColorNoise, -5, 0},
        {"posterize", &TFxImage::SetPicPosterize, &TFxImage::PicPosterize, -5, 0},
        {"solorize", &TFxImage::SetPicSolorize, &TFxImage::PicSolorize, 256, 255},
        {"split blur", &TFxImage::SetPicSplitBlur, &TFxImage::PicSplitBlur, 256, 255},
        {"gaussian blur", &TFxImage::SetPicGaussianBlur, &TFxImage::PicGaussianBlur, 51, 50},
        {"anti-alias", &TFxImage::SetPicAntiAlias, &TFxImage::PicAntiAlias, 51, 50},
        {"trace", &TFxImage::SetPicTrace, &TFxImage::PicTrace, 11, 10},
        {"mosaic", &TFxImage::SetPicMosaic, &TFxImage::PicMosaic, -1, 0},
        {"tile", &TFxImage::SetPicTile, &TFxImage::PicTile, -1, 0},
    };
    // A picture is loaded first because the mosaic and tile limits depend on its size. Each value
    // is read right after its own set, so partners cleared by the exclusive groups do not disturb
    // the checks.
    Load(30, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(fx, c.given);
        EXPECT_EQ(c.get(fx), c.stored);
    }
}

TEST_F(FxImageTest, MosaicAndTileFollowThePictureSize) {
    // Without a picture, 500 is stored as given. On a 300 x 200 load it is cut to 300, and later
    // sets stay at that limit.
    fx.SetPicMosaic(500);
    EXPECT_EQ(fx.PicMosaic(), 500) << "no picture: stored as given";
    Load(300, 200);
    EXPECT_EQ(fx.PicMosaic(), 300) << "limited when the picture arrives";
    fx.SetPicMosaic(500);
    EXPECT_EQ(fx.PicMosaic(), 300);
    Load(200, 100);
    // The expected tile limits match the longer side divided by 10: 200 gives 20, and 9 gives 0.
    // At 0 no cache is built and the loaded pixels are shown.
    fx.SetPicTile(25);
    EXPECT_EQ(fx.PicTile(), 20);
    Load(8, 9);
    fx.SetPicTile(3);
    EXPECT_EQ(fx.PicTile(), 0);
    EXPECT_EQ(fx.EffectBitmap(), nullptr);
    EXPECT_TRUE(SamePixels(Shown(), loaded));
}

TEST_F(FxImageTest, SameTileValueOnTheSamePictureGivesTheSamePixels) {
    // 19 x 12 with 5 tiles: both tile sides come out at their minimum, so the control reports
    // 19 div 10 = 1 tile. Whatever rebuilds the tile later starts from that value, so the
    // first picture has to come from it too.
    Load(19, 12);
    // 5 is asked for, but 1 is stored, and one tile is a smooth resize of the picture to its own
    // 19 x 12 size.
    fx.SetPicTile(5);
    ASSERT_EQ(fx.PicTile(), 1);
    const TBitmap tiled = Shown();
    TBitmap one(19, 12);
    SmoothResize(loaded, one);
    EXPECT_TRUE(SamePixels(tiled, one)) << "one tile of the picture's own size";

    fx.SetPicTile(1);
    EXPECT_TRUE(SamePixels(Shown(), tiled)) << "asking for the reported count";
    // The wish of 5 is set again and then the same picture is reloaded; the stored count must come
    // back as 1 with identical pixels.
    fx.SetPicTile(5);
    TPicture again = BitmapPicture(loaded);
    fx.SetPictureOriginal(&again);
    EXPECT_EQ(fx.PicTile(), 1);
    EXPECT_TRUE(SamePixels(Shown(), tiled)) << "loading the same picture again";
    // Mosaic clears the tile through the spatial group, so restoring values that hold only PicTile
    // = 1 must rebuild the same picture from scratch.
    fx.SetPicMosaic(3);
    TFxEffectValues saved;
    saved.PicTile = 1;
    fx.RestoreEffects(saved);
    EXPECT_TRUE(SamePixels(Shown(), tiled)) << "restoring the values";

    // From a longer side of 100 pixels on, the stored count gives the tiles of the wish.
    Load(200, 105);
    fx.SetPicTile(25);
    ASSERT_EQ(fx.PicTile(), 20);
    TBitmap wished;
    // On 200 x 105 the stored count is 20, yet the shown picture equals a 25-tile render: the
    // wish, not the stored value, drives the pixels here.
    TileBitmap(loaded, 25, wished);
    EXPECT_TRUE(SamePixels(Shown(), wished));
}

TEST_F(FxImageTest, ExclusiveGroups) {
    Load(12, 10);
    // Solorize and posterize form one group and the two noises another; setting either member
    // zeroes its partner.
    fx.SetPicSolorize(40);
    fx.SetPicPosterize(5);
    EXPECT_EQ(fx.PicSolorize(), 0);
    fx.SetPicSolorize(40);
    EXPECT_EQ(fx.PicPosterize(), 0);
    fx.SetPicColorNoise(30);
    fx.SetPicMonoNoise(20);
    EXPECT_EQ(fx.PicColorNoise(), 0);
    fx.SetPicColorNoise(30);
    EXPECT_EQ(fx.PicMonoNoise(), 0);
    // Setting mono noise to 0 still clears colour noise, and with no noise left the noise cache is
    // freed.
    fx.SetPicMonoNoise(0);
    EXPECT_EQ(fx.PicColorNoise(), 0);
    EXPECT_EQ(fx.NoiseBitmap(), nullptr);

    const std::function<void(TFxImage&)> spatial[] = {
        [](TFxImage& f) { f.SetPicEmboss(true); },      [](TFxImage& f) { f.SetPicMosaic(3); },
        [](TFxImage& f) { f.SetPicSplitBlur(2); },      [](TFxImage& f) { f.SetPicGaussianBlur(1); },
        [](TFxImage& f) { f.SetPicAntiAlias(2); },      [](TFxImage& f) { f.SetPicTrace(1); },
        [](TFxImage& f) { f.SetPicTile(2); }};
    auto spatialCount = [&] {
        const TFxEffectValues v = fx.EffectValues();
        return int(v.PicEmboss) + (v.PicMosaic > 0) + (v.PicSplitBlur > 0) + (v.PicGaussianBlur > 0) +
               (v.PicAntiAlias > 0) + (v.PicTrace > 0) + (v.PicTile > 0);
    };
    // All 49 ordered pairs, a setter paired with itself included, must leave exactly one spatial
    // effect active with a cache built.
    for (const auto& first : spatial)
        for (const auto& second : spatial) {
            first(fx);
            second(fx);
            EXPECT_EQ(spatialCount(), 1);
            ASSERT_NE(fx.EffectBitmap(), nullptr);
        }
    // A spatial setter given 0 (or false) still clears the others, and frees the cache.
    fx.SetPicTrace(2);
    fx.SetPicEmboss(false);
    EXPECT_EQ(spatialCount(), 0);
    EXPECT_EQ(fx.EffectBitmap(), nullptr);
    // Solorize was still 40 from earlier; clearing it leaves no effect at all, so the loaded
    // pixels show.
    fx.SetPicSolorize(0);
    EXPECT_TRUE(SamePixels(Shown(), loaded));
}

// What a cancelled effects dialog does: remember the values, change them through the setters
// (which zero the partners in each exclusive group), then restore.
TEST_F(FxImageTest, RestoreGivesBackEveryExclusiveMemberExactly) {
    Load(16, 12);
    const std::function<void(TFxImage&)> exclusive[] = {
        [](TFxImage& f) { f.SetPicColorNoise(40); },  [](TFxImage& f) { f.SetPicMonoNoise(30); },
        [](TFxImage& f) { f.SetPicPosterize(6); },    [](TFxImage& f) { f.SetPicSolorize(90); },
        [](TFxImage& f) { f.SetPicEmboss(true); },    [](TFxImage& f) { f.SetPicMosaic(3); },
        [](TFxImage& f) { f.SetPicSplitBlur(2); },    [](TFxImage& f) { f.SetPicGaussianBlur(1); },
        [](TFxImage& f) { f.SetPicAntiAlias(2); },    [](TFxImage& f) { f.SetPicTrace(2); },
        [](TFxImage& f) { f.SetPicTile(2); }};
    // For each member, brightness and saturation are set as non-exclusive background values
    // alongside it. Values and shown pixels are saved, then partners are switched on and
    // brightness is changed before the restore.
    for (const auto& before : exclusive) {
        fx.ResetEffects();
        fx.SetPicBrightness(12);
        fx.SetPicSaturation(40);
        before(fx);
        const TFxEffectValues saved = fx.EffectValues();
        const TBitmap savedPicture = Shown();
        // The dialog switches on the partner of every group it edits (it has no noise controls).
        for (std::size_t i = 2; i < std::size(exclusive); ++i)
            exclusive[i](fx);
        fx.SetPicBrightness(-40);
        fx.RestoreEffects(saved);
        EXPECT_EQ(fx.EffectValues(), saved);
        EXPECT_TRUE(SamePixels(Shown(), savedPicture));
    }
}

// Solorize and split blur come from different groups, so setting them one by one loses neither,
// and both routes must agree on values and pixels.
TEST_F(FxImageTest, RestoreMatchesTheSameValuesSetOneByOne) {
    Load(16, 12);
    TFxEffectValues v;
    v.PicContrast = 30;
    v.PicGrayScale = true;
    v.PicSolorize = 200;
    v.PicSplitBlur = 3;
    fx.RestoreEffects(v);
    TFxImage other;
    TPicture p = BitmapPicture(loaded);
    other.SetPictureOriginal(&p);
    other.SetPicContrast(30);
    other.SetPicGrayScale(true);
    other.SetPicSolorize(200);
    other.SetPicSplitBlur(3);
    EXPECT_EQ(other.EffectValues(), v);
    EXPECT_TRUE(SamePixels(Shown(), *other.Picture().Bitmap()));
}

TEST_F(FxImageTest, ValuesSetBeforeALoadApplyWhenThePictureArrives) {
    fx.SetPicContrast(50);
    fx.SetPicMonoNoise(20);
    fx.SetPicSplitBlur(2);
    int recomputed = 0;
    // The counter is attached after the early sets, so it counts only what the load triggers,
    // which must be exactly one change.
    fx.OnPictureChanged = [&] { ++recomputed; };
    RandSeed = 0;
    Load(14, 9);
    EXPECT_EQ(recomputed, 1) << "one conversion, one colour pass";
    ASSERT_NE(fx.NoiseBitmap(), nullptr);
    ASSERT_NE(fx.EffectBitmap(), nullptr);

    TFxImage after;
    TPicture p = BitmapPicture(loaded);
    after.SetPictureOriginal(&p);
    after.SetPicContrast(50);
    // RandSeed is zeroed before the noise is drawn on both objects, so the two noise layers match.
    RandSeed = 0;
    after.SetPicMonoNoise(20);
    after.SetPicSplitBlur(2);
    EXPECT_TRUE(SamePixels(Shown(), *after.Picture().Bitmap()));
}

// A crop edits the loaded bitmap in place and reports the change: the effects follow.
TEST_F(FxImageTest, EditedLoadedPictureIsProcessedAgain) {
    Load(10, 8);
    fx.SetPicInvert(true);
    fx.SetPicMosaic(2);
    // Cropping in place and then calling Changed() must reprocess the picture. The expected result
    // applies mosaic first and then the colour pass, the order the effects are layered in.
    fx.PictureOriginal().Bitmap()->SetSize(5, 4);
    fx.PictureOriginal().Changed();
    TBitmap expected = loaded;
    expected.SetSize(5, 4);
    MosaicBitmap(expected, 2);
    TFxEffectValues invert;
    invert.PicInvert = true;
    TBitmap inverted(5, 4);
    ApplyColourPass(expected, nullptr, invert, inverted);
    EXPECT_TRUE(SamePixels(Shown(), inverted));
}

TEST_F(FxImageTest, ColourChangesReuseTheCaches) {
    Load(10, 8);
    fx.SetPicColorNoise(50);
    fx.SetPicGaussianBlur(2);
    // The cache pointers and the seed are captured before the brightness and invert changes. Those
    // changes touch only the colour pass, so both caches keep their identity and no new random
    // values are drawn.
    const TBitmap* noise = fx.NoiseBitmap();
    const TBitmap* effect = fx.EffectBitmap();
    const std::uint32_t seed = RandSeed;
    fx.SetPicBrightness(20);
    fx.SetPicInvert(true);
    EXPECT_EQ(fx.NoiseBitmap(), noise);
    EXPECT_EQ(fx.EffectBitmap(), effect);
    EXPECT_EQ(RandSeed, seed) << "no new noise drawn";
    // The displayed picture is the colour pass over the cached layers.
    TBitmap expected(10, 8);
    ApplyColourPass(*effect, noise, fx.EffectValues(), expected);
    EXPECT_TRUE(SamePixels(Shown(), expected));
}

}  // namespace
