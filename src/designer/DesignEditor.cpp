/*
 * Builds and runs the design editor dialog, Tform_paint, which forwards every command to the
 * design core it holds (design_). The constructor lays out a menu bar, a fixed-size client area
 * with the canvas, and a status bar. The canvas's mouse callbacks are routed to the background,
 * overlay or image handlers, and the status bar's progress strip becomes the design's drawing
 * observer. Menu actions guard changes with the settle and leave questions, then re-place or hide
 * the selection overlay. Each time the window is shown, activation reads the workpiece values
 * through the link, fits the client area to the screen and rebuilds the canvas. The window is
 * placed again once the window manager's frame is known, and the input panel is dragged through an
 * event filter.
 */
#include "designer/DesignEditor.h"

#include "controls/FclFieldValues.h"
#include "controls/FclFontComboBox.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignOutput.h"
#include "designer/DesignProgressStrip.h"
#include "generation/MainState.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

// Builds a QString from UTF-8 text, so captions and object names with umlauts ("Öffnen",
// "Löschen") keep their letters.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Pixel widths of the status panels: the first two are fixed, the third is a maximum whose minimum
// is borrowed from the first (100).
constexpr int kStatusWidths[3] = {100, 86, 500};

}  // namespace

// ---- the link to the main window

DesignProjectValues DesignEditorLink::ReadProjectFields() {
    // The default link reads the main window's values directly, in DesignProjectValues order; the
    // fourth, Main.stepy, lands in toolRadius.
    return {Main.wst_l, Main.wst_b, Main.wst_d, Main.stepy};
}

// Only the value changes here; a link that overrides this also updates the main window's field.
void DesignEditorLink::LengthChanged(double length) { Main.wst_l = length; }


// ---- construction

Tform_paint::Tform_paint(QWidget* parent) : QDialog(parent) {
    // Object names matter: Control, Field and Action find widgets and actions by these names
    // through findChild.
    setObjectName(QStringLiteral("form_paint"));
    setWindowTitle(QStringLiteral("Fraxilon-Paint"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // With zero margins and spacing, the dialog's size is the menu bar, the client area's fixed
    // size and the status bar, which adjustSize relies on in FormActivate.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    outer->setMenuBar(MainMenu1);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    // 600 x 400 holds only until FormActivate sizes the client area from the workpiece and the
    // screen.
    client_->setFixedSize(600, 400);
    outer->addWidget(client_);
    canvas_ = new TDesignCanvas(client_);
    canvas_->setGeometry(0, 0, 600, 400);
    // Background events carry client-area coordinates (cx, cy) to the Form* handlers.
    canvas_->OnMouse = [this](const CanvasMouseEvent& m) {
        switch (m.kind) {
        case CanvasMouse::Down: FormMouseDown(m.button, m.cx, m.cy); break;
        case CanvasMouse::Move: FormMouseMove(m.cx, m.cy, m.leftDown); break;
        case CanvasMouse::Up: FormMouseUp(m.button, m.cx, m.cy); break;
        }
    };
    // Slot 0 is the overlay, whose handlers get both receiver and client coordinates. Any other
    // slot is an object's image, and only presses on it are handled; moves and releases there are
    // dropped.
    canvas_->OnViewMouse = [this](int slot, const CanvasMouseEvent& m) {
        if (slot == 0) {
            switch (m.kind) {
            case CanvasMouse::Down: BorderImageMouseDown(m.button, m.x, m.y, m.cx, m.cy); break;
            case CanvasMouse::Move: BorderImageMouseMove(m.x, m.y, m.cx, m.cy, m.leftDown); break;
            case CanvasMouse::Up: BorderImageMouseUp(m.button, m.x, m.y); break;
            }
        } else if (m.kind == CanvasMouse::Down) {
            ImageMouseDown(slot, m.button);
        }
    };

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto* statusLay = new QHBoxLayout(status);
    statusLay->setContentsMargins(2, 1, 2, 1);
    for (int i = 0; i < 3; ++i) {
        status_[i] = new QLabel(status);
        status_[i]->setFrameShape(QFrame::Panel);
        status_[i]->setFrameShadow(QFrame::Sunken);
        if (i == 1)
            status_[i]->setAlignment(Qt::AlignCenter);
        if (i < 2) {
            status_[i]->setFixedWidth(kStatusWidths[i]);
            statusLay->addWidget(status_[i]);
            continue;
        }
        // The last panel gives up room to the drawing's meter while it shows, so that the
        // meter never widens the window.
        status_[i]->setMinimumWidth(kStatusWidths[0]);
        status_[i]->setMaximumWidth(kStatusWidths[i]);
        status_[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // A stretch factor of 1000 against the trailing stretch's 1 gives this panel nearly all
        // spare width, up to its 500-pixel maximum.
        statusLay->addWidget(status_[i], 1000);
    }
    // The strip is registered as the design's drawing observer, so picture decodes during a
    // drawing report their progress in the status bar.
    auto* progress = new TDesignProgressStrip(status, this);
    progress->setMaximumHeight(status_[0]->sizeHint().height());  // as high as the panels
    statusLay->addWidget(progress);
    design_.SetDrawingObserver(progress);
    // Absorbs whatever width is left once the third panel has reached its maximum.
    statusLay->addStretch(1);
    outer->addWidget(status);

    BuildPanel();
    BuildMenus();
    // The design core gets this window as its host only after the panel and menus exist; the
    // destructor clears it again.
    design_.SetHost(this);
    SetCursorShape(Qt::ArrowCursor);
}

// Clearing the host before design_ (a member) is destroyed keeps the core from calling back into a
// half-destroyed window.
Tform_paint::~Tform_paint() { design_.SetHost(nullptr); }

// A null link falls back to the built-in default, so link_ is never null and every link_-> call
// relies on that.
void Tform_paint::SetLink(DesignEditorLink* link) { link_ = link ? link : &defaultLink_; }

// An action without a menu is added to the dialog itself, so its shortcut still works. An empty
// key gives no shortcut, and a null handler leaves the connection to the caller (forward).
QAction* Tform_paint::AddAction(QMenu* menu, const char* name, const char* caption, const char* key,
                                void (Tform_paint::*handler)()) {
    auto* a = new QAction(Q(caption), this);
    a->setObjectName(Q(name));
    if (key && *key)
        a->setShortcut(QKeySequence(Q(key)));
    if (menu)
        menu->addAction(a);
    else
        addAction(a);
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
}

void Tform_paint::BuildMenus() {
    // Where two commands share a key, the first of them in the menus keeps it; Ctrl+X cuts,
    // as on every desktop, rather than open the "Fenster" menu.
    QMenu* projekt = MainMenu1->addMenu(Q("Projekt"));
    // Connects a lambda instead of a member function, for commands that ask a question first or
    // refresh the overlay afterwards.
    auto forward = [this](QAction* a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, [f = std::move(f)] { f(); });
    };
    // After a command that changes the object table, the overlay follows the selection or
    // disappears when nothing is selected.
    auto afterTable = [this] {
        if (design_.Selected())
            Place();
        else
            HideOverlay();
    };
    // A drawing of all objects has just drawn the selected one (or, cancelled, left it as it
    // was): its picture is not decoded once more.
    auto afterDrawing = [this] {
        if (!design_.Selected()) {
            HideOverlay();
            return;
        }
        // The overlay is placed over the image the drawing just produced; the canvas then shows
        // BorderImage in it.
        design_.PlaceOverlayOverDrawn();
        canvas_->UpdateOverlay(design_.BorderImage);
    };
    // What would drop a changed design asks first; what writes, prints or redraws the design
    // from its lines asks first about edits not taken over.
    forward(AddAction(projekt, "FileNew", "Neu", "Ctrl+N", nullptr), [this] {
        // MayLeaveDesign returns false on "Abbrechen", and then nothing happens.
        if (!MayLeaveDesign(DesignLeaving::Dropped))
            return;
        HideOverlay();
        design_.New();
    });
    forward(AddAction(projekt, "FileOpen", "Öffnen", "Ctrl+O", nullptr), [this, afterDrawing] {
        if (!MayLeaveDesign(DesignLeaving::Dropped))
            return;
        HideOverlay();
        // Opening draws all objects, so the overlay is refreshed from that drawing, as after "Neu
        // Zeichnen".
        design_.Open();
        afterDrawing();
    });
    // SaveDesign settles edits not taken over itself.
    forward(AddAction(projekt, "FileSave", "Speichern", "Ctrl+S", nullptr), [this] { SaveDesign(false); });
    forward(AddAction(projekt, "FileSaveAs", "Speichern unter", "Ctrl+U", nullptr),
            [this] { SaveDesign(true); });
    forward(AddAction(projekt, "FilePrint", "Drucken", "Ctrl+P", nullptr), [this] {
        // Print and export use the current client-area size.
        if (SettleAllEdits())
            FilePrintExecute(design_, ClientWidth(), ClientHeight());
    });
    forward(AddAction(projekt, "FileExport", "Als Bitmap exportieren ", "Ctrl+B", nullptr), [this] {
        if (SettleAllEdits())
            FileExportExecute(design_, ClientWidth(), ClientHeight());
    });

    QMenu* fenster = MainMenu1->addMenu(Q("Fenster"));
    fenster->setObjectName(QStringLiteral("Fenster1"));
    QMenu* bearbeiten = fenster->addMenu(Q("Bearbeiten"));
    forward(AddAction(bearbeiten, "Form_Klonen", "Klonen", "Ctrl+K", nullptr), [this, afterTable] {
        // The selected object's edits are settled before cloning, so the clone is made from its
        // lines as settled.
        if (!SettleSelectedEdits())
            return;
        HideOverlay();
        design_.Form_KlonenExecute();
        afterTable();
    });
    forward(AddAction(bearbeiten, "EditDelete", "Löschen", "Ctrl+Del", nullptr), [this, afterTable] {
        HideOverlay();
        // One command name per delete item ("EDITDELETE", "BILD_LOESCHEN", "TEXT_LOESCHEN") tells
        // the design core which delete was asked for; none of them asks about edits first.
        design_.DeleteExecute("EDITDELETE");
        afterTable();
    });
    forward(AddAction(bearbeiten, "DrawAll", "Neu Zeichnen", "", nullptr), [this, afterDrawing] {
        if (!SettleAllEdits())
            return;
        HideOverlay();
        design_.DrawAllExecute();
        afterDrawing();
    });
    forward(AddAction(bearbeiten, "BringToFront", "Nach vorne setzen", "", nullptr), [this, afterTable] {
        // Changing the stacking order asks nothing and only refreshes the overlay.
        design_.BringToFront();
        afterTable();
    });
    forward(AddAction(bearbeiten, "SendToBack", "Nach hinten setzen", "", nullptr), [this, afterTable] {
        design_.SendToBack();
        afterTable();
    });
    forward(AddAction(bearbeiten, "TransparentAction", "Transparent", "Ctrl+T", nullptr), [this] {
        // The button is toggled first, so TransparentExecute reads the new state as if the button
        // itself had been clicked.
        Form_Transp->toggle();
        TransparentExecute();
    });
    // Runs the same handler as a change in the "Form_tiefe" field.
    forward(AddAction(bearbeiten, "Fenstertiefe", "Fenstertiefe ", "", nullptr),
            [this] { FieldChanged("Form_tiefe"); });
    QMenu* erzeugen = fenster->addMenu(Q("Erzeugen"));
    // Shape and pointer tools connect straight to member functions through AddAction's handler
    // parameter.
    AddAction(erzeugen, "Markierzeiger", "Markierzeiger", "Esc", &Tform_paint::MarkierzeigerExecute);
    AddAction(erzeugen, "ObjectsPolygon", "Polygon Fenster", "", &Tform_paint::ObjectsPolygonExecute);
    AddAction(erzeugen, "ObjectsRectangle", "Rechteckes Fenster", "Ctrl+R",
              &Tform_paint::ObjectsRectangleExecute);
    AddAction(erzeugen, "ObjectsRoundRect", "Abgerundetes und rechteckes Fenster", "Ctrl+A",
              &Tform_paint::ObjectsRoundRectExecute);
    AddAction(erzeugen, "ObjectsTriangle", "Dreieck", "", &Tform_paint::ObjectsTriangleExecute);
    AddAction(erzeugen, "ObjectsEllipse", "Ellipse / Kreisförmiges Fenster", "Ctrl+E",
              &Tform_paint::ObjectsEllipseExecute);

    QMenu* bilder = MainMenu1->addMenu(Q("Bilder"));
    AddAction(bilder, "Bildhochladen", "Bild hochladen", "", &Tform_paint::PictureExecute);
    forward(AddAction(bilder, "GraphicCut", "Ausschneiden", "Ctrl+X", nullptr), [this, afterTable] {
        if (!SettleSelectedEdits())
            return;
        HideOverlay();
        design_.CutExecute();
        afterTable();
    });
    forward(AddAction(bilder, "GraphicCopy", "Kopieren", "Ctrl+C", nullptr), [this] {
        if (SettleSelectedEdits())
            design_.GraphicCopyExecute();
    });
    forward(AddAction(bilder, "EditPaste", "Einfügen", "Ctrl+V", nullptr), [this, afterTable] {
        // The overlay is refreshed only when the paste reports success.
        if (design_.EditPasteExecute())
            afterTable();
    });
    forward(AddAction(bilder, "Bild_loeschen", "Löschen", "", nullptr), [this, afterTable] {
        design_.DeleteExecute("BILD_LOESCHEN");
        afterTable();
    });

    QMenu* texte = MainMenu1->addMenu(Q("Texte"));
    AddAction(texte, "TextEingeben", "Text eingeben", "", &Tform_paint::TextEingebenExecute);
    forward(AddAction(texte, "Text_loeschen", "Text löschen", "", nullptr), [this, afterTable] {
        design_.DeleteExecute("TEXT_LOESCHEN");
        afterTable();
    });
    AddAction(texte, "TextTiefeEingeben", "Texttiefe eingeben", "", &Tform_paint::TextTiefeEingebenExecute);

    // Created without a menu, then added to the menu bar as a top-level item; "Zurck1" and
    // "FileExit" below are built the same way.
    AddAction(nullptr, "Eingabepanel", "Eingabepanel", "", &Tform_paint::EingabepanelClick);
    MainMenu1->addAction(Action("Eingabepanel"));
    QMenu* hilfe = MainMenu1->addMenu(Q("Hilfe"));
    forward(AddAction(hilfe, "Info", "Info", "", nullptr), [this] { link_->ShowAbout(); });
    // No handler: the item shows but does nothing; the version item is disabled.
    AddAction(hilfe, "DesignerHilfe", "Fraxilon Designer Hilfe", "", nullptr);
    AddAction(hilfe, "Version", "Version 1.0", "", nullptr)->setEnabled(false);
    AddAction(nullptr, "Zurck1", "Übernehmen", "", &Tform_paint::Zurck1Click);
    MainMenu1->addAction(Action("Zurck1"));
    // close() on a visible QDialog goes through reject(), so Alt+F4 and "Abbruch" both get the
    // leave question.
    AddAction(nullptr, "FileExit", "Abbruch", "Alt+F4", &Tform_paint::FileExitExecute);
    MainMenu1->addAction(Action("FileExit"));

    // Commands without a menu item: the format actions (Bold and Underline lose their keys to
    // Export and Save As; the text command loses Ctrl+T to "Transparent").
    forward(AddAction(nullptr, "Italic", "Italic", "Ctrl+I", nullptr), [this] { btnItalic->click(); });
}

// ---- lookups

QWidget* Tform_paint::Control(std::string_view name) const {
    // findChild searches all descendants by object name and returns the first match, or null when
    // none has that name.
    return findChild<QWidget*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

TFclPictureField* Tform_paint::Field(std::string_view name) const {
    return findChild<TFclPictureField*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

QAction* Tform_paint::Action(std::string_view name) const {
    return findChild<QAction*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// The panel index is not checked and must be 0, 1 or 2.
QString Tform_paint::StatusText(int panel) const { return status_[panel]->text(); }

int Tform_paint::ClientWidth() const { return client_->width(); }
int Tform_paint::ClientHeight() const { return client_->height(); }

// Falls back to the design's WkzRad when the field does not read.
double Tform_paint::ToolRadius() { return FieldOr("Wkz_rad", design_.WkzRad); }

// ---- activation and results

void Tform_paint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activation runs on every show, not only the first.
    FormActivate();
}

void Tform_paint::FormActivate() {
    // An entry the last session left unfinished ends here.
    if (PolygonEntryActive) {
        design_.AktFenster = 0;
        EndPolygonEntry(true);
    }
    Text_einfuegen->setChecked(false);
    RubberBandActive = false;
    canvas_->SetRubberBand({});
    OverlayMouseDown = false;
    PanelDragging = false;
    // The input panel goes back to (20, 20) on every activation.
    Panel1->move(20, 20);
    const DesignProjectValues v = link_->ReadProjectFields();
    design_.WstLaenge = v.length;
    design_.WstBreite = v.width;
    design_.WstDicke = v.thickness;
    design_.WkzRad = v.toolRadius;
    const std::array<std::string, 4> captions = link_->ProjectCaptions();
    const char* fields[4] = {"wst_laenge", "Wst_breite", "Wst_Dicke", "Wkz_rad"};
    // Only non-empty captions replace a label; each label is found by its field name plus
    // "Label1", e.g. "Wst_breiteLabel1".
    for (int i = 0; i < 4; ++i)
        if (!captions[std::size_t(i)].empty())
            if (auto* l = findChild<QLabel*>(Q(fields[i]) + QStringLiteral("Label1")))
                l->setText(QString::fromStdString(captions[std::size_t(i)]));

    // A size given by SetScreenSize wins; otherwise the window's screen is used, or the primary
    // screen when the window has none yet.
    QSize screen = screenSize_;
    if (screen.isEmpty())
        if (const QScreen* s = this->screen() ? this->screen() : QApplication::primaryScreen())
            screen = s->geometry().size();
    const EditorClientSize size = ClientSizeFor(v.length, v.width, screen.width(), screen.height());
    PaintScale = size.PaintScale;
    ScreenFactor = size.ScreenFactor;
    design_.PaintScale = PaintScale;
    // Clamped to at least 1 x 1, so a zero or negative computed size still leaves a usable widget.
    client_->setFixedSize(std::max(1, size.width), std::max(1, size.height));
    canvas_->setGeometry(0, 0, client_->width(), client_->height());
    // Shrinks the dialog to the new client area before PlaceFrame reads size().
    adjustSize();
    PlaceFrame();

    // Font, size 22, grid step 5 and cursors are set only on the first activation; later
    // activations keep the user's choices.
    if (!FirstActivationDone) {
        FirstActivationDone = true;
        design_.FirstActivation();
        if (FclFontComboBox1->count() > 0)
            FclFontComboBox1->setCurrentIndex(0);
        Write("Font_size", 22);
        SelectStartFont();
        GridStep = 5;
        Write("Step", GridStep);
        canvas_->SetGridStep(GridStep);
        SetCursorShape(Qt::ArrowCursor);
        canvas_->Overlay()->setCursor(Qt::PointingHandCursor);
        PolygonEntryActive = false;
    }
    WriteDatatofield();
    // The images and the overlay show the objects as they are now (the main window's rendering
    // of the design re-reads every object from its lines).
    canvas_->Rebuild(design_);
    // The overlay is shown only while an object is selected.
    if (design_.Selected())
        ShowOverlay();
    else
        HideOverlay();
}

void Tform_paint::SelectStartFont() {
    FclFontComboBox1->SelectFont(QStringLiteral("Arial"));
    // Where Arial is not installed under its own name, the font the system draws for it
    // (a metric-compatible family) stands in, so new objects do not start in a random font.
    if (FclFontComboBox1->GetFontName().compare(QStringLiteral("Arial"), Qt::CaseInsensitive) != 0)
        FclFontComboBox1->SelectFont(QFontInfo(QFont(QStringLiteral("Arial"))).family());
}

void Tform_paint::PlaceFrame() {
    // As in FormActivate, sizes given by tests take precedence; otherwise the screen's full and
    // available geometry are used.
    QRect screen(QPoint(0, 0), screenSize_);
    QRect available = screenAvailable_.isEmpty() ? screen : screenAvailable_;
    if (screenSize_.isEmpty())
        if (const QScreen* s = this->screen() ? this->screen() : QApplication::primaryScreen()) {
            screen = s->geometry();
            available = s->availableGeometry();
        }
    // Until the window manager has framed this window, its frame is not known and a position
    // is taken as the client area's: the frame of another framed window of the program stands
    // in, and the window is placed again once its own frame is known.
    const QWindow* own = windowHandle();
    QMargins standIn;
    // The first visible top-level window other than this one with known frame margins lends its
    // margins; with none, standIn stays zero.
    for (const QWindow* w : QGuiApplication::topLevelWindows())
        if (w != own && w->isVisible() && FrameMarginsKnown(w->frameMargins())) {
            standIn = w->frameMargins();
            break;
        }
    const EditorPlacement placed =
        PlaceEditorWindow(screen, available, size(), own ? own->frameMargins() : QMargins(), standIn);
    move(placed.position);
    // The placement is repeated only when a native window exists and PlaceEditorWindow reports the
    // frame as still unknown.
    framePending_ = own && placed.framePending;
}

bool Tform_paint::event(QEvent* event) {
    // The base class handles the event first, then the window is re-placed. PlaceFrame sets
    // framePending_ afresh from that placement.
    const bool done = QDialog::event(event);
    // The frame becomes known once the window manager has framed the window, by the time the
    // window is moved into its frame or first activated.
    const QEvent::Type type = event->type();
    if (framePending_ && (type == QEvent::Move || type == QEvent::WindowActivate) && windowHandle() &&
        FrameMarginsKnown(windowHandle()->frameMargins()))
        PlaceFrame();
    return done;
}

void Tform_paint::Zurck1Click() {
    // The main window takes the design from its lines: edits not taken over are settled first.
    if (!SettleAllEdits())
        return;
    // done() skips reject(), so taking over asks no leave question beyond settling the edits.
    done(ResultCommit);
}

void Tform_paint::FileExitExecute() { close(); }

// Every way of closing the editor but "Übernehmen" ends here.
void Tform_paint::reject() {
    // Returning without done() keeps the dialog open.
    if (!MayLeaveDesign(DesignLeaving::EditorCloses))
        return;
    done(ResultCancel);
}

void Tform_paint::keyPressEvent(QKeyEvent* event) {
    // Esc is the pointer tool here, not the end of the dialog.
    if (event->key() == Qt::Key_Escape) {
        // Swallowing Esc keeps QDialog from rejecting, i.e. closing, the editor.
        MarkierzeigerExecute();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tform_paint::uebernehmenClick() {
    // After a project change the button re-reads the project through activation instead of
    // committing the selected object, and the flag is cleared.
    if (ProjectChanged) {
        FormActivate();
        ProjectChanged = false;
        return;
    }
    CommitSelected();
}

// ---- the panel

void Tform_paint::ShowPanelTab(const char* tab) {
    // A hidden panel keeps its tab while the window is visible; before the window is shown, the
    // tab is switched anyway.
    if (!Panel1->isVisible() && isVisible())
        return;
    if (auto* page = PageControl1->findChild<QWidget*>(Q(tab)))
        PageControl1->setCurrentWidget(page);
}

void Tform_paint::EingabepanelClick() {
    // Toggles the panel; when shown it starts at (10, 10) and is raised above the canvas.
    if (Panel1->isHidden()) {
        Panel1->move(10, 10);
        Panel1->show();
        Panel1->raise();
    } else {
        Panel1->hide();
    }
}

void Tform_paint::TextEingebenExecute() {
    Panel1->show();
    PageControl1->setCurrentWidget(PageControl1->findChild<QWidget*>(QStringLiteral("Texte")));
    Edit2->setFocus();
}

void Tform_paint::TextTiefeEingebenExecute() {
    Panel1->show();
    PageControl1->setCurrentWidget(PageControl1->findChild<QWidget*>(QStringLiteral("Texte")));
    Field("Text_Tiefe")->setFocus();
}

bool Tform_paint::eventFilter(QObject* watched, QEvent* event) {
    // A press on a tab sheet or the panel's border (not on a control) moves the panel.
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease;
    // Only the panel itself and the tab pages (children of the tab widget's internal stacked
    // widget) start a drag; presses on controls reach the controls.
    if (mouse && (watched == Panel1 || watched->parent() == PageControl1->findChild<QObject*>(
                                                                 QStringLiteral("qt_tabwidget_stackedwidget")))) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            PanelMouseDown(me->globalPosition().toPoint());
            // Returning true consumes the event, so the sheet itself never sees the drag.
            return true;
        }
        if (type == QEvent::MouseMove && PanelDragging) {
            PanelMouseMove(me->globalPosition().toPoint());
            return true;
        }
        if (type == QEvent::MouseButtonRelease && PanelDragging) {
            PanelMouseUp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tform_paint::PanelMouseDown(QPoint globalPos) {
    PanelDragging = true;
    // The global press position is kept in panelGrab_ for the moves and in NewRect.
    panelGrab_ = globalPos;
    NewRect.Left = globalPos.x();
    NewRect.Top = globalPos.y();
}

void Tform_paint::PanelMouseMove(QPoint globalPos) {
    if (!PanelDragging)
        return;
    // Moves by the distance since the last event. E.g. from grab (100, 100) to (105, 98), the
    // panel moves (5, -2) and the grab becomes (105, 98).
    const QPoint d = globalPos - panelGrab_;
    Panel1->move(Panel1->pos() + d);
    panelGrab_ = globalPos;
    NewRect.Left = globalPos.x();
    NewRect.Top = globalPos.y();
}

// Only ends the drag; the panel stays where the last move left it.
void Tform_paint::PanelMouseUp() { PanelDragging = false; }
