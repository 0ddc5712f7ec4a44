/*
 * Keeps a loaded picture and a processed copy that is recomputed from it whenever the picture or
 * one of the effect values changes. Each setter clamps its value into v_ and calls ApplyEffects.
 * ApplyEffects takes as its source either the loaded bitmap or the cached result of the first
 * active spatial effect, then runs the colour pass with the cached noise layer. A change to the
 * loaded picture converts it to 24 bits, drops both caches and recomputes. OnPictureChanged is
 * called after each recompute.
 */
#include "effects/FxImage.h"

#include "effects/ColourPass.h"
#include "effects/NoiseLayer.h"
#include "effects/PixelMath.h"
#include "effects/SpatialEffects.h"

#include <algorithm>
#include <utility>

// Every load or edit of original_ runs OriginalPictureChanged through this hook. The lambda holds
// this, and the class deletes its copy operations.
TFxImage::TFxImage() { original_.OnChange = [this] { OriginalPictureChanged(); }; }

void TFxImage::SetPictureOriginal(const TPicture* picture) { original_.Assign(picture); }

void TFxImage::OriginalPictureChanged() {
    // AssignBitmap at the end of the conversion fires OnChange again. That nested call returns
    // here, so the outer call finishes with a single recompute.
    if (converting_)
        return;
    // Caches are kept here; with no picture, ApplyEffects returns early, and a new picture resets
    // them anyway.
    if (!original_.HasGraphic()) {
        picture_.Clear();
        PictureRecomputed();
        return;
    }
    const TPicture& loaded = original_;
    if (!loaded.Bitmap() || loaded.Bitmap()->PixelFormat() != TPixelFormat::pf24bit) {
        // The loaded picture becomes its 24-bit bitmap: a JPEG's or an icon's pixels (decoded
        // in 24 bits) are handed over, a bitmap of another depth is converted.
        converting_ = true;
        // Clears converting_ on every exit, including a throw from ReleasePixels or
        // SetPixelFormat. Otherwise later changes would be ignored.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{converting_};
        TBitmap pixels = original_.ReleasePixels();
        pixels.SetPixelFormat(TPixelFormat::pf24bit);
        original_.AssignBitmap(std::move(pixels));
    }
    picture_.Assign(&original_);
    // Both caches were built from the previous picture and may have a different size. ApplyEffects
    // rebuilds the ones the values need.
    noise_.reset();
    effect_.reset();
    ApplyEffects();
}

void TFxImage::SetPicBrightness(int v) {
    v_.PicBrightness = std::clamp(v, -255, 255);
    ApplyEffects();
}
void TFxImage::SetPicContrast(int v) {
    // Contrast is only floored, and lightness and darkness are only capped.
    v_.PicContrast = IntMax(v, -255);
    ApplyEffects();
}
void TFxImage::SetPicGrayScale(bool v) {
    v_.PicGrayScale = v;
    ApplyEffects();
}
void TFxImage::SetPicLightness(int v) {
    v_.PicLightness = IntMin(v, 255);
    ApplyEffects();
}
void TFxImage::SetPicDarkness(int v) {
    v_.PicDarkness = IntMin(v, 255);
    ApplyEffects();
}
void TFxImage::SetPicSaturation(int v) {
    v_.PicSaturation = IntMax(v, -255);
    ApplyEffects();
}
void TFxImage::SetPicSplitlight(int v) {
    v_.PicSplitlight = std::clamp(v, 0, 10);
    ApplyEffects();
}
void TFxImage::SetPicInvert(bool v) {
    v_.PicInvert = v;
    ApplyEffects();
}
void TFxImage::SetPicColorNoise(int v) { SetNoise(v, false); }
void TFxImage::SetPicMonoNoise(int v) { SetNoise(v, true); }
void TFxImage::SetPicPosterize(int v) {
    v_.PicPosterize = IntMax(v, 0);
    // Posterize and solorize exclude each other: setting either one zeroes the other, even when
    // the new value is 0.
    v_.PicSolorize = 0;
    ApplyEffects();
}
void TFxImage::SetPicSolorize(int v) {
    v_.PicSolorize = std::clamp(v, 0, 255);
    v_.PicPosterize = 0;
    ApplyEffects();
}
void TFxImage::SetPicEmboss(bool v) { SetSpatial(Spatial::Emboss, v ? 1 : 0); }
void TFxImage::SetPicMosaic(int v) { SetSpatial(Spatial::Mosaic, v); }
void TFxImage::SetPicSplitBlur(int v) { SetSpatial(Spatial::SplitBlur, v); }
void TFxImage::SetPicGaussianBlur(int v) { SetSpatial(Spatial::GaussianBlur, v); }
void TFxImage::SetPicAntiAlias(int v) { SetSpatial(Spatial::AntiAlias, v); }
void TFxImage::SetPicTrace(int v) { SetSpatial(Spatial::Trace, v); }
void TFxImage::SetPicTile(int v) { SetSpatial(Spatial::Tile, v); }

void TFxImage::SetNoise(int v, bool mono) {
    (mono ? v_.PicMonoNoise : v_.PicColorNoise) = IntMax(v, 0);
    (mono ? v_.PicColorNoise : v_.PicMonoNoise) = 0;
    // The layer is built only when there is a picture. Otherwise ApplyEffects builds it once a
    // picture arrives. For example, SetPicMonoNoise(-3) stores 0, zeroes colour noise and frees
    // the layer.
    if (IntMax(v, 0) >= 1 && original_.HasGraphic())
        BuildNoise();
    else
        noise_.reset();
    ApplyEffects();
}

void TFxImage::BuildNoise() {
    // The setters keep one of the two values at zero. If a restored set holds both, mono wins.
    const bool mono = v_.PicMonoNoise != 0;
    if (!noise_)
        noise_ = std::make_unique<TBitmap>();
    // The layer has the loaded picture's size; ApplyEffects uses it only when it matches the
    // source size.
    FillNoiseLayer(*noise_, original_.Width(), original_.Height(), mono ? v_.PicMonoNoise : v_.PicColorNoise,
                   mono);
}

void TFxImage::StoreSpatial(Spatial which, int v) {
    const int w = original_.Width(), h = original_.Height();
    const bool loaded = original_.HasGraphic();
    int stored = 0;
    switch (which) {
    case Spatial::Emboss: stored = v != 0; break;
    case Spatial::Mosaic: stored = v < 0 ? 0 : loaded ? IntMin(v, IntMax(w, h)) : v; break;
    case Spatial::SplitBlur: stored = std::clamp(v, 0, 255); break;
    case Spatial::GaussianBlur:
    case Spatial::AntiAlias: stored = std::clamp(v, 0, 50); break;
    case Spatial::Trace: stored = std::clamp(v, 0, 10); break;
    case Spatial::Tile: stored = v <= 0 ? 0 : loaded ? StoredTileCount(w, h, v) : v; break;
    }
    // Zeroing all seven values before storing one keeps the group exclusive. When stored is 0, no
    // spatial effect remains on.
    v_.PicEmboss = false;
    v_.PicMosaic = v_.PicSplitBlur = v_.PicGaussianBlur = v_.PicAntiAlias = v_.PicTrace = v_.PicTile = 0;
    switch (which) {
    case Spatial::Emboss: v_.PicEmboss = stored != 0; break;
    case Spatial::Mosaic: v_.PicMosaic = stored; break;
    case Spatial::SplitBlur: v_.PicSplitBlur = stored; break;
    case Spatial::GaussianBlur: v_.PicGaussianBlur = stored; break;
    case Spatial::AntiAlias: v_.PicAntiAlias = stored; break;
    case Spatial::Trace: v_.PicTrace = stored; break;
    case Spatial::Tile: v_.PicTile = stored; break;
    }
}

void TFxImage::SetSpatial(Spatial which, int v) {
    StoreSpatial(which, v);
    Spatial on;
    // The other six values are now zero, so any effect found is which. For example, SetPicTrace(0)
    // finds none and frees the cache.
    if (FirstSpatial(on) && original_.HasGraphic()) {
        BuildEffect(which);
    } else {
        effect_.reset();
    }
    ApplyEffects();
}

bool TFxImage::FirstSpatial(Spatial& which) const {
    // Only the first active effect in this order is applied. The order matters only for restored
    // sets that hold several.
    const std::pair<bool, Spatial> order[] = {
        {v_.PicEmboss, Spatial::Emboss},           {v_.PicMosaic >= 1, Spatial::Mosaic},
        {v_.PicSplitBlur >= 1, Spatial::SplitBlur}, {v_.PicGaussianBlur >= 1, Spatial::GaussianBlur},
        {v_.PicAntiAlias >= 1, Spatial::AntiAlias}, {v_.PicTrace >= 1, Spatial::Trace},
        {v_.PicTile >= 1, Spatial::Tile}};
    for (const auto& [on, kind] : order)
        if (on) {
            which = kind;
            return true;
        }
    return false;
}

void TFxImage::BuildEffect(Spatial which) {
    // Callers reach this only with a picture loaded (HasGraphic at 142, Bitmap at 212).
    const TBitmap& source = *original_.Pixels();
    if (!effect_)
        effect_ = std::make_unique<TBitmap>();
    *effect_ = source;
    // The cache starts as a 24-bit copy of the loaded pixels. Each effect then works on it in
    // place, except Tile, which reads source and writes e.
    effect_->SetPixelFormat(TPixelFormat::pf24bit);
    TBitmap& e = *effect_;
    switch (which) {
    case Spatial::Emboss: EmbossBitmap(e); break;
    case Spatial::Mosaic: MosaicBitmap(e, v_.PicMosaic); break;
    case Spatial::SplitBlur: SplitBlurBitmap(e, v_.PicSplitBlur); break;
    case Spatial::GaussianBlur: GaussianBlurBitmap(e, v_.PicGaussianBlur); break;
    case Spatial::AntiAlias:
        // Each pass covers the whole bitmap; a value of 3 gives three passes.
        for (int i = 0; i < v_.PicAntiAlias; ++i)
            AntiAliasRect(e, 0, 0, e.Width(), e.Height());
        break;
    case Spatial::Trace: TraceBitmap(e, v_.PicTrace); break;
    // The tiles come from the stored count, not from the count asked for: a rebuild (a new
    // picture, restored values) only knows the stored one, and the same values on the same
    // picture must give the same pixels.
    case Spatial::Tile: TileBitmap(source, v_.PicTile, e); break;
    }
}

void TFxImage::RestoreEffects(const TFxEffectValues& values) {
    const TFxEffectValues old = v_;
    v_ = values;
    // A layer is kept only while its noise values are unchanged, so that the same random pattern
    // comes back.
    if (!v_.AnyNoise() || old.PicColorNoise != v_.PicColorNoise || old.PicMonoNoise != v_.PicMonoNoise)
        noise_.reset();
    const bool sameSpatial = old.PicEmboss == v_.PicEmboss && old.PicMosaic == v_.PicMosaic &&
                             old.PicSplitBlur == v_.PicSplitBlur && old.PicGaussianBlur == v_.PicGaussianBlur &&
                             old.PicAntiAlias == v_.PicAntiAlias && old.PicTrace == v_.PicTrace &&
                             old.PicTile == v_.PicTile;
    // The effect is kept only when all seven spatial values are identical.
    if (!v_.AnySpatial() || !sameSpatial)
        effect_.reset();
    ApplyEffects();
}

void TFxImage::ResetEffects() {
    v_ = TFxEffectValues{};
    noise_.reset();
    effect_.reset();
    picture_.Assign(&original_);
    PictureRecomputed();
}

void TFxImage::ApplyEffects() {
    const TPicture& loaded = original_;
    // Without both bitmaps nothing is recomputed; setters then only store their values.
    if (!loaded.Bitmap() || !std::as_const(picture_).Bitmap())
        return;
    // Missing caches are built here directly, without going through the setters again.
    if (v_.AnyNoise() && !noise_)
        BuildNoise();
    const TBitmap* source = loaded.Bitmap();
    Spatial which;
    if (FirstSpatial(which)) {
        if (!effect_) {
            if (which == Spatial::Tile) {
                // The tile count is derived again for this picture's size and written back. If it
                // drops to 0, nothing is built, and the source stays the loaded bitmap.
                v_.PicTile = StoredTileCount(source->Width(), source->Height(), v_.PicTile);
                if (v_.PicTile >= 1)
                    BuildEffect(which);
            } else {
                if (which == Spatial::Mosaic)
                    v_.PicMosaic = IntMin(v_.PicMosaic, IntMax(source->Width(), source->Height()));
                BuildEffect(which);
            }
        }
        if (effect_)
            source = effect_.get();
    }
    if (!v_.ChangesColours()) {
        // A colour pass without a value set would reproduce its source: the loaded picture is
        // shared, not copied, and an effect's result is copied as it is.
        if (source == loaded.Bitmap())
            picture_.Assign(&original_);
        else
            *picture_.BitmapToRewrite() = *source;
        PictureRecomputed();
        return;
    }
    TBitmap& destination = *picture_.BitmapToRewrite();
    destination.SetPixelFormat(TPixelFormat::pf24bit);
    destination.SetSize(source->Width(), source->Height());
    // A layer of another size is ignored, and the colour pass runs without noise.
    const TBitmap* noise = noise_ && noise_->Width() == source->Width() && noise_->Height() == source->Height()
                               ? noise_.get()
                               : nullptr;
    ApplyColourPass(*source, noise, v_, destination);
    PictureRecomputed();
}

void TFxImage::PictureRecomputed() {
    // The callback is optional; when it is empty, nothing is notified.
    if (OnPictureChanged)
        OnPictureChanged();
}
