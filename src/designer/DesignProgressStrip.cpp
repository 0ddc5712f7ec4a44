/*
 * A status-bar strip with a percent meter and a cancel button, shown only while the design is
 * being drawn. DrawingStarted shows it and installs an application-wide event filter, and
 * DrawingFinished undoes both. The drawing_ flag makes a repeated call of either do nothing. While
 * the filter is installed, input to the editor's window is swallowed except on the cancel button.
 * Escape, the button or closing the window raise Main.AbortRequested.
 */
#include "designer/DesignProgressStrip.h"

#include "controls/FclMeter.h"
#include "generation/MainState.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

TDesignProgressStrip::TDesignProgressStrip(QWidget* parent, QWidget* window)
    : QWidget(parent), window_(window) {
    setObjectName(QStringLiteral("DrawingProgress"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    meter_ = new TFclMeter(this);
    meter_->setObjectName(QStringLiteral("DrawingMeter"));
    meter_->setFixedSize(150, 16);
    meter_->SetPercent(0);
    lay->addWidget(meter_);
    cancel_ = new QPushButton(QStringLiteral("abbrechen"), this);
    cancel_->setObjectName(QStringLiteral("DrawingCancel"));
    lay->addWidget(cancel_);
    // The button only raises the shared abort flag; the strip stays up until DrawingFinished hides
    // it.
    connect(cancel_, &QPushButton::clicked, this, [] { Main.AbortRequested = true; });
    // Hidden, the strip keeps its room in the status bar: showing it moves nothing.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

TDesignProgressStrip::~TDesignProgressStrip() {
    // The filter is still installed only when drawing never finished; removing it keeps qApp from
    // calling into a destroyed object.
    if (drawing_)
        qApp->removeEventFilter(this);
}

void TDesignProgressStrip::DrawingStarted() {
    if (drawing_)
        return;
    drawing_ = true;
    meter_->SetPercent(0);
    show();
    qApp->installEventFilter(this);
}

void TDesignProgressStrip::DrawingProgress(int percent) { meter_->SetPercent(percent); }

void TDesignProgressStrip::DrawingFinished() {
    if (!drawing_)
        return;
    drawing_ = false;
    qApp->removeEventFilter(this);
    hide();
    meter_->SetPercent(0);
}

// Whether o is part of the editor: one of its widgets, menus or actions.
static bool Within(const QObject* o, const QObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

bool TDesignProgressStrip::eventFilter(QObject* watched, QEvent* event) {
    // Other windows, and the window system's own receivers, which hand the event on to a
    // widget that is filtered in its turn.
    if (!Within(watched, window_))
        return false;
    // Events for the cancel button or any child of it pass through, so it can still be clicked or
    // pressed from the keyboard.
    const bool onCancel = Within(watched, cancel_);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            Main.AbortRequested = true;
        // Escape raises the abort flag anywhere in the window; every key press except those on the
        // cancel button is then swallowed.
        return !onCancel;
    case QEvent::Close:
        if (watched == window_) {
            Main.AbortRequested = true;
            // Ignoring the close keeps the window open while the drawing stops. Only the window
            // itself is handled here, not its child widgets.
            event->ignore();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return !onCancel;
    default:
        return false;
    }
}
