/*
 * Window-free geometry for the design editor. It sizes and places the editor's window, snaps
 * values to the grid and finds which overlay edges a point hits. It also applies drag moves to the
 * overlay's bounds and steps spinner values with wrap-around. OverlayDrag keeps the last snapped
 * mouse position taken between Down and each Move, so each Move works on the difference from that
 * position.
 */
#include "designer/EditorGeometry.h"

#include "designer/DesignConvert.h"
#include "platform/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Absolute value capped at the int maximum; callers pass sums of ints widened to long long, so
// llabs cannot overflow.
int AbsClamped(long long v) {
    return int(std::min<long long>(std::llabs(v), std::numeric_limits<int>::max()));
}

}  // namespace

EditorClientSize ClientSizeFor(double length, double width, int screenWidth, int screenHeight) {
    EditorClientSize s;
    const bool usable = std::isfinite(length) && std::isfinite(width) && length > 0 && width > 0;
    s.PaintScale = usable ? length / width : 1.0;
    // Finite positive inputs can still give an infinite or zero ratio, such as a huge length over
    // a tiny width.
    if (!std::isfinite(s.PaintScale) || s.PaintScale <= 0)
        s.PaintScale = 1.0;  // a ratio beyond what a double holds
    const double W = screenWidth;
    const double H = W / s.PaintScale;
    // W / screenWidth is 1, so the factor is min(1, screenHeight / H). On 1920 x 1080, a 200 x 100
    // workpiece gives H 960, factor 1 and a 1728 x 864 client. A 100 x 200 one gives H 3840,
    // factor 0.28125 and 486 x 972.
    s.ScreenFactor = (W > 0 && H > 0) ? std::min(screenWidth / W, screenHeight / H) : 1.0;
    if (!std::isfinite(s.ScreenFactor))
        s.ScreenFactor = 1.0;
    // The max with 0 keeps a zero or negative screen width from giving a negative client size.
    s.height = std::max(0, TruncClamped(H * s.ScreenFactor * 0.9));
    s.width = std::max(0, TruncClamped(W * s.ScreenFactor * 0.9));
    return s;
}

QPoint EditorFramePosition(const QRect& screen, const QRect& available, QSize frame) {
    // The width difference is taken in long long, so a frame wider than the screen cannot
    // overflow.
    const QPoint wanted(int(screen.x() + ((long long)screen.width() - frame.width()) / 2), screen.y() + 10);
    return FramePositionOnScreen(available, wanted, frame);
}

bool FrameMarginsKnown(const QMargins& m) {
    return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

EditorPlacement PlaceEditorWindow(const QRect& screen, const QRect& available, QSize client,
                                  const QMargins& own, const QMargins& standIn) {
    const bool known = FrameMarginsKnown(own);
    const QMargins frame = known ? own : FrameMarginsKnown(standIn) ? standIn : QMargins();
    const QPoint at = EditorFramePosition(
        screen, available, client + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    if (known)
        return {at, false};
    return {at + QPoint(frame.left(), frame.top()), true};
}

int Snap(int v, int step) { return step < 1 ? v : (v / step) * step; }

OverlayEdges EdgesAt(int x, int y, int width, int height) {
    OverlayEdges e;
    e.left = x < 6;
    e.right = x >= width - 5;
    e.top = y < 6;
    e.bottom = y >= height - 5;
    return e;
}

OverlayCursor OverlayCursorAt(int x, int y, int width, int height) {
    // Left-right is tested first, so a corner shows the left-right arrow.
    if (x < 5 || x >= width - 5)
        return OverlayCursor::LeftRight;
    if (y < 5 || y >= height - 5)
        return OverlayCursor::UpDown;
    return OverlayCursor::Move;
}

void OverlayDrag::Down(int snappedX, int snappedY, OverlayEdges edges) {
    PreviousX = snappedX;
    PreviousY = snappedY;
    Edges = edges;
}

bool OverlayDrag::Move(int snappedX, int snappedY, bool buttonDown) {
    const long long dx = (long long)snappedX - PreviousX;
    const long long dy = (long long)snappedY - PreviousY;
    bool changed = false;
    if (Edges.left || Edges.right) {
        // Returning here keeps PreviousX and PreviousY, so any vertical change of this move is
        // added to the next one.
        if (dx == 0)
            return false;
        if (buttonDown) {
            if (Edges.left) {
                // Grabbing the left edge at left 20, width 100 and moving from x 50 to 40 (dx -10)
                // gives width 110 and left 10. Dragging past the opposite edge flips the size back
                // to positive: width 10 with dx 15 gives 5.
                Width = AbsClamped((long long)Width - dx);
                Left = AbsClamped((long long)Left + dx);
            } else {
                Width = AbsClamped((long long)Width + dx);
            }
            changed = true;
        }
    }
    if (Edges.top || Edges.bottom) {
        if (dy == 0) {
            // The vertical change waits; a horizontal one taken counts from here on, so the
            // next move does not add it again.
            if (changed)
                PreviousX = snappedX;
            return changed;
        }
        if (buttonDown) {
            if (Edges.top) {
                Height = AbsClamped((long long)Height - dy);
                Top = AbsClamped((long long)Top + dy);
            } else {
                Height = AbsClamped((long long)Height + dy);
            }
            changed = true;
        }
    }
    if (!Edges.Any() && buttonDown && (dx != 0 || dy != 0)) {
        Top = AbsClamped((long long)Top + dy);
        Left = AbsClamped((long long)Left + dx);
        changed = true;
    }
    PreviousX = snappedX;
    PreviousY = snappedY;
    return changed;
}

double SpinStepSize(int index) {
    switch (index) {
    case 0: return 10;
    case 1: return 1;
    case 2: return 0.1;
    case 3: return 90;
    default: return 1;
    }
}

double SpinStep(int index, bool up, double value, double lo, double hi) {
    const double step = SpinStepSize(index);
    if (up) {
        value += step;
        if (value > hi)
            value = lo;
    } else {
        value -= step;
        if (value < lo)
            value = hi;
    }
    return value;
}
