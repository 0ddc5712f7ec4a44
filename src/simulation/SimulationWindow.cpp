/*
 * The simulation window: it builds its controls in code, serves as the ReplayHost that simulieren
 * draws through, and turns its buttons into replays on screen, in full screen, on paper or into a
 * saved bitmap. Every replay goes through Replay, whose replaying_ flag keeps a second one from
 * starting while the first pumps events. On screen the canvas draws into Image1's picture, sized
 * and centred by PrepareImage; for printing it draws into drImage_, which druckenClick dithers and
 * places on the page. Timer1 paces a slow replay by setting Sim.TimerTick, and a close asked for
 * during a replay waits in closeAfterReplay_ until Replay unwinds.
 */
#include "simulation/SimulationWindow.h"

#include "controls/FclEntryFieldWidgets.h"
#include "controls/FclFieldErrors.h"
#include "controls/FclFieldValues.h"
#include "controls/FclMeter.h"
#include "controls/FclRotatedLabel.h"
#include "generation/MainState.h"
#include "platform/Application.h"
#include "platform/HelpKeyword.h"
#include "platform/Services.h"
#include "platform/SysColors.h"
#include "platform/WindowPlacement.h"
#include "simulation/ImageCanvas.h"
#include "simulation/PrintedPage.h"
#include "simulation/SimulationRules.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The message-file line asked, as a yes/no question, before a picture is saved under a name
// SimulationSaveName flags.
constexpr int kMsgSimSaveQuestion = 17;

QString Q(const std::string& s) { return QString::fromStdString(s); }


// The three tool fields share this set-up; the parent owns each field through Qt's object tree.
TFclPictureField* ToolField(QWidget* parent, const char* name) {
    auto* f = new TFclPictureField(parent);
    f->setObjectName(QString::fromLatin1(name));
    SetUpPictureField(*f, TPictureDataType::pftReal, "#####.###", 9, 0, 1.7e38);
    f->SetDecimalPlaces(0);
    return f;
}

}  // namespace

// Qt is told the widget paints all its pixels itself, so it skips erasing the background before
// paintEvent.
SimulationImage::SimulationImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// update() only schedules a repaint; the picture shows at the next paint event, which Pump and
// WaitForTick let run.
void SimulationImage::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void SimulationImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

// BuildControls must come first: FormCreate sizes Image1 and gives it its first picture.
TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Fraxilon Simulation"));
    BuildControls();
    FormCreate();
}

// Releases the canvas before any member is destroyed, so it does not outlive drImage_ or the
// picture it draws into, whatever the members' order.
TForm3::~TForm3() { canvas_.reset(); }

void TForm3::BuildControls() {
    resize(893, 724);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(2);

    // The picture panel takes all spare width (stretch 1); the settings column beside it keeps its
    // fixed 166 pixels.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumSize(200, 200);
    Panel1->resize(717, 720);
    // A right click on the panel asks for the custom menu, which the lambda below opens at the
    // click in screen coordinates.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The picture area keeps the desktop's face colour when the window takes the main window's.
    QPalette face = Panel1->palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    Panel1->setPalette(face);
    Panel1->setAutoFillBackground(true);
    layout->addWidget(Panel1, 1);
    Image1 = new SimulationImage(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Speichern1 = PopupMenu1->addAction(QStringLiteral("Speichern"));
    Speichern1->setObjectName(QStringLiteral("Speichern1"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Beenden1 = PopupMenu1->addAction(QStringLiteral("Beenden"));
    Beenden1->setObjectName(QStringLiteral("Beenden1"));
    connect(Speichern1, &QAction::triggered, this, [this] { Speichern1Click(); });
    connect(Beenden1, &QAction::triggered, this, [this] { Beenden1Click(); });
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Panel1->mapToGlobal(at)); });

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(166);
    layout->addWidget(Panel2);
    auto* column = new QVBoxLayout(Panel2);
    column->setContentsMargins(4, 4, 4, 4);

    schnell_simulation = new QCheckBox(QStringLiteral("Schnelle Simaulation"), Panel2);
    schnell_simulation->setObjectName(QStringLiteral("schnell_simulation"));
    // Checked from the start, so a replay is fast until the box is cleared; FormActivate disables
    // the speed bar to match.
    schnell_simulation->setChecked(true);
    connect(schnell_simulation, &QCheckBox::clicked, this, [this] { schnell_simulationMouseUp(); });
    column->addWidget(schnell_simulation);
    helligkeit = new QCheckBox(QStringLiteral("Schatten"), Panel2);
    helligkeit->setObjectName(QStringLiteral("helligkeit"));
    column->addWidget(helligkeit);

    // setBuddy lets the label's mnemonic move the focus into its field.
    auto addField = [&](TFclPictureField*& field, QLabel*& label, const char* name,
                        const char* labelName, const char* caption) {
        label = new QLabel(QString::fromUtf8(caption), Panel2);
        label->setObjectName(QString::fromLatin1(labelName));
        column->addWidget(label);
        field = ToolField(Panel2, name);
        label->setBuddy(field);
        ReportEntryErrorsInGerman(*field, *label);
        column->addWidget(field);
    };
    addField(schneidehoehe, Label_schneidehoehe, "schneidehoehe", "Label_schneidehoehe",
             "Schneidehöhe");
    addField(simulation_radius, Label_simulation_radius, "simulation_radius",
             "Label_simulation_radius", "Max. Radius");
    addField(spitzenwinkel, Label_spitzenwinkel, "spitzenwinkel", "Label_spitzenwinkel",
             "Spitzenwinkel");

    simul_farbe = new QGroupBox(QStringLiteral("Zeichenfarbe"), Panel2);
    simul_farbe->setObjectName(QStringLiteral("simul_farbe"));
    auto* colours = new QVBoxLayout(simul_farbe);
    const char* items[] = {"Schwarz", "Rot", "Gold", "Silber"};
    for (int i = 0; i < 4; ++i) {
        farben_[i] = new QRadioButton(QString::fromUtf8(items[i]), simul_farbe);
        colours->addWidget(farben_[i]);
    }
    // Radio i stands for colour kind i + 1 in Options; the checked "Silber" gives kind 4, the same
    // as ReplayOptions' default.
    farben_[3]->setChecked(true);
    column->addWidget(simul_farbe);

    auto* speedRow = new QHBoxLayout();
    FclMeter = new TFclMeter(Panel2);
    FclMeter->setObjectName(QStringLiteral("FclMeter"));
    FclMeter->SetOrientation(TMeterOrientation::moVertical);
    FclMeter->SetShowPercent(true);
    FclMeter->SetUsedColor(clRed);
    FclMeter->SetUnusedColor(clMaroon);
    FclMeter->SetPercent(0);  // nothing has run yet: the meter's own start value would show 33 %
    FclMeter->setFixedSize(33, 193);
    speedRow->addWidget(FclMeter);
    // The two captions beside the meter and the speed bar read from the bottom up.
    auto rotated = [&](const char* name, const char* caption) {
        auto* label = new TFclRotatedLabel(Panel2);
        label->setObjectName(QString::fromLatin1(name));
        label->SetCaption(QString::fromUtf8(caption));
        label->SetFontAngle(90);
        label->SetOriginY(100);
        label->setFixedSize(18, 193);
        return label;
    };
    fraesen = rotated("fraesen", "Fräsen");
    speedRow->addWidget(fraesen);
    ScrollBar1 = new QScrollBar(Qt::Vertical, Panel2);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(1, 99);
    // The value is set before the valueChanged connection below, and before Timer1 exists, so no
    // handler runs here; Timer1 keeps its own 50 ms until the bar is first moved.
    ScrollBar1->setValue(99);
    ScrollBar1->setFixedHeight(193);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    speedRow->addWidget(ScrollBar1);
    speed = rotated("speed", "Speed");
    speedRow->addWidget(speed);
    column->addLayout(speedRow);

    auto addButton = [&](QPushButton*& b, const char* name, const char* caption,
                         void (TForm3::*handler)()) {
        b = new QPushButton(QString::fromUtf8(caption), Panel2);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default, Enter in a tool field does not press the button that last had the
        // focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        column->addWidget(b);
    };
    addButton(anfangen, "anfangen", "Fräsen", &TForm3::anfangenClick);
    addButton(vollbild, "vollbild", "Vollbild", &TForm3::vollbildClick);
    addButton(drucken, "drucken", "drucken", &TForm3::druckenClick);
    addButton(speichern, "speichern", "speichern", &TForm3::Speichern1Click);
    addButton(abbruch, "abbruch", "Abbrechen", &TForm3::abbruchClick);
    addButton(ende, "ende", "Schließen", &TForm3::endeClick);
    column->addStretch(1);

    // F1 opens the help at these topics.
    setProperty("helpKeyword", QStringLiteral("Simulation"));
    for (auto [control, keyword] : {std::pair<QWidget*, const char*>{Panel1, "Simulation"},
                                    {spitzenwinkel, "Spitzenwinkel"},
                                    {schneidehoehe, "Schneidehöhe"},
                                    {simulation_radius, "Werkzeugradius"},
                                    {schnell_simulation, "Schnelle Simulation"},
                                    {simul_farbe, "Simulationsfarbe"},
                                    {ScrollBar1, "Simulationsgeschwindigkeit"}})
        control->setProperty("helpKeyword", QString::fromUtf8(keyword));
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);  // the speed bar takes the keys, and its help
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { F1Key(); });

    // Created stopped: FormActivate and schnell_simulationMouseUp start it only for a paced
    // replay, and each timeout sets Sim.TimerTick.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// The values land in the fields; ReadToolFields reads them back into Main's settings when a replay
// starts.
void TForm3::SetToolValues(double radius, double cuttingHeight, double tipAngle) {
    simulation_radius->SetValue(radius);
    schneidehoehe->SetValue(cuttingHeight);
    spitzenwinkel->SetValue(tipAngle);
}

// The window's first size is the one RestoreSimLayout returns to; the first picture is replaced by
// a filled one in RestoreSimLayout on each show.
void TForm3::FormCreate() {
    savedWidth_ = width();
    savedHeight_ = height();
    savedPanelWidth_ = 717;
    savedPanelHeight_ = 720;
    Image1->setGeometry(0, 0, savedPanelWidth_, savedPanelHeight_);
    Image1->SetPicture(QImage(savedPanelWidth_, savedPanelHeight_, QImage::Format_RGB32));
}

// An empty caption keeps the built-in German text, while the hint is set in any case, so an empty
// hint clears the tooltip.
void TForm3::ApplyLanguage() {
    auto both = [](QWidget* w, int entry) {
        if (!LangCaption(entry).empty()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Q(LangCaption(entry)));
            else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(Q(LangCaption(entry)));
        }
        w->setToolTip(Q(LangHint(entry)));
    };
    both(schnell_simulation, 130);
    both(helligkeit, 131);
    both(Label_schneidehoehe, 132);
    // Each entry field shows the hint of its label's entry.
    schneidehoehe->setToolTip(Q(LangHint(132)));
    both(Label_simulation_radius, 133);
    simulation_radius->setToolTip(Q(LangHint(133)));
    both(Label_spitzenwinkel, 134);
    spitzenwinkel->setToolTip(Q(LangHint(134)));
    // Entries 135 to 138 caption the four colour buttons; the group's tooltip reuses entry 135's
    // hint.
    for (int i = 0; i < 4; ++i) {
        if (!LangCaption(135 + i).empty()) farben_[i]->setText(Q(LangCaption(135 + i)));
    }
    simul_farbe->setToolTip(Q(LangHint(135)));
    both(anfangen, 139);
    if (!texts_.printCaption.empty()) drucken->setText(Q(texts_.printCaption));
    drucken->setToolTip(Q(texts_.printHint));
    if (!texts_.saveCaption.empty()) {
        speichern->setText(Q(texts_.saveCaption));
        Speichern1->setText(Q(texts_.saveCaption));
    }
    speichern->setToolTip(Q(texts_.saveHint));
    // The menu's "Beenden" takes the close button's text.
    Beenden1->setText(ende->text());
}

void TForm3::FormActivate() {
    // A stop left over from an earlier replay or close would end the next replay at its first
    // line.
    Main.AbortRequested = false;
    // Hidden until a replay shows it again through SetImageVisible or the re-enabling of the
    // controls.
    Image1->hide();
    // The main window's colour and font; the settings column takes the colour too.
    SetWindowColours(*this, texts_.colour, texts_.fontColour);
    setFont(texts_.font);
    // Both rotated captions take the window's new font and text colour, with their angle and
    // origin set again.
    for (TFclRotatedLabel* label : {speed, fraesen}) {
        label->setFont(font());
        label->SetFontColor(texts_.fontColour);
        label->SetFontAngle(90);
        label->SetOriginY(100);
    }
    fraesen->SetCaption(anfangen->text());
    // The speed bar only matters for a paced replay; a fast one needs no ticks, so the timer
    // stops.
    ScrollBar1->setEnabled(!schnell_simulation->isChecked());
    if (schnell_simulation->isChecked()) Timer1->stop();
    else Timer1->start();
    ApplyLanguage();
    SetWindowColours(*Panel2, texts_.colour, texts_.fontColour);
    RestoreSimLayout();
}

// The order matters: full screen is left and the settings column shown before the saved size is
// applied, and the layout settles before Panel1 is measured for the picture.
void TForm3::RestoreSimLayout() {
    fullScreen_ = false;
    if (isFullScreen()) showNormal();
    Panel2->show();
    SettleLayout();  // the window system's answer to leaving full screen comes first
    resize(savedWidth_, savedHeight_);
    SettleLayout();
    Image1->setGeometry(0, 0, Panel1->width(), Panel1->height());
    // std::max keeps the picture at least 1 by 1 for a panel that has no size yet.
    QImage picture(std::max(1, Panel1->width()), std::max(1, Panel1->height()),
                   QImage::Format_RGB32);
    // The empty picture takes the background of the colour kind now chosen.
    picture.fill(ToRgb32(ColoursOfKind(Options(false).colourKind).background));
    Image1->SetPicture(std::move(picture));
    SettleLayout();
    // Both menu items belong to full screen, where the settings column and its buttons are hidden.
    Beenden1->setVisible(false);
    Speichern1->setVisible(false);
    Image1->setToolTip({});  // the picture's hint shows in full screen only
    // The normal layout sits in the middle of the screen, also after full screen, which
    // leaves the window wherever the window system restores it.
    CentreOnScreen(*this);
}

ReplayOptions TForm3::Options(bool printing) const {
    ReplayOptions o;
    o.printing = printing;
    o.fast = schnell_simulation->isChecked();
    o.shadow = helligkeit->isChecked();
    o.colourKind = 4;
    // Radio buttons of one group are exclusive, so at most one sets the kind; with none checked it
    // stays 4.
    for (int i = 0; i < 4; ++i) {
        if (farben_[i]->isChecked()) o.colourKind = i + 1;
    }
    return o;
}

void TForm3::Replay(bool printing) {
    // simulieren pumps events, so a click or the timer could otherwise start a replay inside a
    // running one; without a program there is nothing to replay.
    if (replaying_ || !program_) return;
    replaying_ = true;
    // AreaSize and PrepareImage read printing_ to choose between drImage_ and the screen picture.
    printing_ = printing;
    simulieren(*this, Options(printing));
    // The canvas points into an image that PrepareImage may replace on the next replay, so it does
    // not outlast this one.
    canvas_.reset();
    Image1->update();
    replaying_ = false;
    printing_ = false;
    // A close asked for during the replay was ignored then and takes place now.
    if (closeAfterReplay_) {
        closeAfterReplay_ = false;
        QDialog::reject();
    }
}

void TForm3::anfangenClick() {
    if (replaying_) return;
    // The panel-sized picture is only a start: PrepareImage shrinks it to the fitted size and
    // centres it.
    Image1->setGeometry(0, 0, Panel1->width(), Panel1->height());
    Replay(false);
}

void TForm3::vollbildClick() {
    if (replaying_) return;
    // Set before going full screen, so showEvent does not run FormActivate, which would restore
    // the normal layout.
    fullScreen_ = true;
    Beenden1->setVisible(true);
    Speichern1->setVisible(true);
    Panel2->hide();
    showFullScreen();
    // The window system answers full screen in its own time; the picture is fitted to the
    // screen, not to a size on the way there.
    SettleLayout(screen()->geometry().size());
    Image1->setGeometry(0, 0, Panel1->width(), Panel1->height());
    Image1->setToolTip(Q(LangHint(140)));
    Replay(false);
}

// Leaves full screen and replays again into the picture of the normal layout.
void TForm3::Beenden1Click() {
    if (replaying_) return;
    RestoreSimLayout();
    Replay(false);
}

void TForm3::druckenClick() {
    if (replaying_) return;
    QPrinter& printer = ::Printer();
    if (Services().PrintDialog(printer)) {
        // The replay is fitted to the page at a resolution a dithered picture needs, and
        // scaled up to the printer's on the page.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        const PrintScale scale = ScaleForPrinting(page.size(), printer.resolution());
        const QRgb background = ToRgb32(ColoursOfKind(Options(true).colourKind).background);
        // AreaSize reads this image's size, so it must be set before Replay; PrepareImage then
        // replaces it with the fitted one.
        drImage_ = QImage(scale.area, QImage::Format_RGB32);
        // PrepareImage sets the flag; it stays false when the header did not read or the page area
        // is under 2 pixels.
        printPrepared_ = false;
        Replay(true);
        // A program the replay cannot read has been reported; it prints no empty page.
        if (!printPrepared_) {
            Pump();
            return;
        }
        printed_ = DitheredForPrinting(drImage_, background);
        QPainter painter;
        // A printer that cannot be opened for painting prints nothing and reports nothing here.
        if (painter.begin(&printer)) {
            painter.drawImage(PlaceOnPage(printed_.size(), scale.printerPixelsPerPixel, page.size()),
                              printed_);
            painter.end();
        }
    }
    Pump();
}

void TForm3::Speichern1Click() {
    if (replaying_) return;
    FileDialogRequest request;
    request.title = "Bild speichern";
    request.filter = "Bitmaps (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*";
    request.defaultExt = "bmp";
    const std::optional<std::string> chosen = Services().SaveFileName(request);
    // A cancelled dialog or a name of blanks saves nothing.
    if (!chosen || QString::fromStdString(*chosen).trimmed().isEmpty()) return;
    const SaveNameRule rule = SimulationSaveName(*chosen);
    // Only a Yes goes on; No and Cancel both leave the picture unsaved.
    if (rule.ask && ShowFileMessage(kMsgSimSaveQuestion, 'Y') != mrYes) return;
    // RGB888 makes the bitmap 24-bit, without the unused fourth byte of RGB32.
    const QImage picture = Image1->Picture().convertToFormat(QImage::Format_RGB888);
    QSaveFile file(QString::fromStdString(rule.nameAfterYes));
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit()) {
        // The picture goes to a file beside the target first: a file of that name stays.
        const std::string button = speichern->text().remove(QLatin1Char('&')).toStdString();
        MessageDlg("Das Bild konnte nicht gespeichert werden: „" + rule.nameAfterYes +
                       "“ ließ sich nicht anlegen oder schreiben; eine vorhandene Datei dieses "
                       "Namens ist unverändert. Bitte mit „" + button +
                       "“ einen anderen Ordner oder Namen wählen und erneut speichern.",
                   mtError, mbOK);
    }
}

void TForm3::F1Key() { Services().ShowHelp(texts_.helpFile, FocusedHelpKeyword(this, "Simulation")); }

// The replay loop checks this flag before each line and WaitForTick stops waiting on it;
// simulieren clears it once the replay has returned.
void TForm3::abbruchClick() { Main.AbortRequested = true; }

void TForm3::endeClick() { close(); }

// The replayer clears the flag before each wait, so each tick lets one paced step through.
void TForm3::Timer1Timer() { Sim.TimerTick = true; }

// The bar's value, 1 to 99, is the interval in milliseconds: a larger value means a slower replay.
void TForm3::ScrollBar1Change() { Timer1->setInterval(ScrollBar1->value()); }

// Runs on each click, so the speed bar and the timer follow the box at once, by the same rule as
// FormActivate.
void TForm3::schnell_simulationMouseUp() {
    ScrollBar1->setEnabled(!schnell_simulation->isChecked());
    if (schnell_simulation->isChecked()) Timer1->stop();
    else Timer1->start();
}

// 0 when the timer is stopped, which it is for a fast replay.
int TForm3::TimerInterval() const { return Timer1->isActive() ? Timer1->interval() : 0; }

void TForm3::object_enabeld(bool enable) {
    // Abbrechen and Schließen are left out, so a running replay can still be stopped or the window
    // closed.
    schnell_simulation->setEnabled(enable);
    helligkeit->setEnabled(enable);
    schneidehoehe->setEnabled(enable);
    simulation_radius->setEnabled(enable);
    spitzenwinkel->setEnabled(enable);
    simul_farbe->setEnabled(enable);
    anfangen->setEnabled(enable);
    // While a replay runs, nothing may start a second one.
    vollbild->setEnabled(enable);
    drucken->setEnabled(enable);
    speichern->setEnabled(enable);
    Speichern1->setEnabled(enable);
    Beenden1->setEnabled(enable);
    // The picture is hidden while the controls are disabled.
    Image1->setVisible(enable);
    FclMeter->SetPercent(0);
}

const QImage& TForm3::Picture() const { return Image1->Picture(); }

// Replay only starts when program_ is set, so the dereference has a program behind it.
const TStrings& TForm3::ProgramLines() { return *program_; }

// Valid from PrepareImage until Replay resets the canvas after the replay.
ReplayCanvas& TForm3::Canvas() { return *canvas_; }

// A print replay fits into the page-sized image druckenClick prepared; a screen replay into the
// picture panel.
void TForm3::AreaSize(int& width, int& height) {
    if (printing_) {
        width = drImage_.width();
        height = drImage_.height();
    } else {
        width = Panel1->width();
        height = Panel1->height();
    }
}

void TForm3::PrepareImage(int width, int height, TColor background) {
    // The old canvas goes before the image it draws into is replaced.
    canvas_.reset();
    if (printing_) {
        printPrepared_ = true;
        drImage_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
        canvas_ = std::make_unique<ImageCanvas>(drImage_);
    } else {
        // Example: a 717 by 720 panel and a fitted 717 by 500 picture put it at (0, 110).
        Image1->setGeometry((Panel1->width() - width) / 2, (Panel1->height() - height) / 2,
                            std::max(1, width), std::max(1, height));
        Image1->SetPicture(QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32));
        canvas_ = std::make_unique<ImageCanvas>(Image1->Picture());
    }
    canvas_->Fill(background);
}

void TForm3::SetImageVisible(bool visible) { Image1->setVisible(visible); }

void TForm3::ReadToolFields(double& radius, double& cuttingHeight, double& tipAngle) {
    double v = 0;
    // GetValue returns 0 when the field reads; any other result leaves Main's setting as it was.
    if (simulation_radius->GetValue(v) == 0) radius = v;
    if (schneidehoehe->GetValue(v) == 0) cuttingHeight = v;
    if (spitzenwinkel->GetValue(v) == 0) tipAngle = v;
}

void TForm3::SettleLayout() {
    // Every pending resize and move, now: the layout that follows measures the panels.
    QCoreApplication::processEvents();
}

// Waits in 20 ms rounds until the window has the given size, at most 50 rounds; each exec returns
// when the round timer quits the loop.
void TForm3::SettleLayout(QSize windowSize) {
    constexpr int kRounds = 50;  // a window system that never answers costs at most a second
    SettleLayout();
    QEventLoop wait;
    QTimer round;
    round.setInterval(20);
    connect(&round, &QTimer::timeout, &wait, &QEventLoop::quit);
    round.start();
    for (int n = 0; n < kRounds && size() != windowSize; ++n) wait.exec();
    SettleLayout();  // the panels follow the window's last size
}

void TForm3::Pump() {
    // A fast replay keeps the picture hidden, so there is no repaint to ask for; the events still
    // run, and a click on Abbrechen arrives through them.
    if (Image1->isVisible()) Image1->update();
    Application->ProcessMessages();
}

void TForm3::WaitForTick() {
    Image1->update();
    // A stopped timer would never set the tick, so the wait ends then too; WaitForMoreEvents
    // sleeps up to 100 ms between events instead of spinning.
    while (!Sim.TimerTick && !Main.AbortRequested && Timer1->isActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
}

int TForm3::ShowFileMessage(int line, char kind) {
    // A message function, when one is set, answers instead of the plain dialog; kind 'Y' asks with
    // Yes, No and Cancel.
    if (fileMessage_) return fileMessage_(line, kind);
    return MessageDlg("Meldung " + std::to_string(line), kind == 'Y' ? mtWarning : mtInformation,
                      kind == 'Y' ? mbYesNoCancel : mbOK);
}

void TForm3::ShowNotice(const std::string& text) { MessageDlg(text, mtInformation, mbOK); }

void TForm3::SetMeterPercent(int percent) { FclMeter->SetPercent(percent); }

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each normal show takes the main window's colours, font and language again; in full screen
    // the layout is left as it is.
    if (!fullScreen_) FormActivate();
}

void TForm3::closeEvent(QCloseEvent* event) {
    // Closing during a replay stops it; the window closes once the replay has unwound.
    Main.AbortRequested = true;
    // The replay is still on the stack, pumping events; closing now would pull the window from
    // under it, so Replay closes it once it returns.
    if (replaying_) {
        closeAfterReplay_ = true;
        event->ignore();
        return;
    }
    RestoreSimLayout();
    QDialog::closeEvent(event);
}

// Escape reaches the dialog here rather than through closeEvent, so it gets the same stop and the
// same waiting for a running replay.
void TForm3::reject() {
    Main.AbortRequested = true;
    if (replaying_) {
        closeAfterReplay_ = true;
        return;
    }
    RestoreSimLayout();
    QDialog::reject();
}
