/*
 * Runs the angle dialog, where the user sets the angle of the current pattern and, for some
 * patterns, the corner count, the radius ratio and the parallel option, while a preview figure is
 * drawn on the main window's picture. Drawing a figure a second time at the same values removes
 * it, so each change draws the old figure, updates the values and draws again. showEvent runs
 * FormActivate for the texts and then FormShow, which fills the fields and draws the first figure.
 * done runs FormClose once, which removes the figure and writes the angle back to Main.
 * SetMainWindow must come before the dialog is shown.
 */
#include "mainwindow/AngleDialog.h"

#include "controls/FclFieldErrors.h"
#include "platform/HelpKeyword.h"
#include "mainwindow/WindowControls.h"
#include "generation/MainState.h"
#include "generation/RunHost.h"
#include "mainwindow/PreviewImage.h"
#include "platform/Services.h"
#include "platform/SysColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Message-file line shown when the dialog opens without a picture.
constexpr int MsgNoPicture = 10;

// Converts a std::string to a QString, read as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }


// Creates a picture field with the given mask, length and range. The object name set here is what
// Control finds the field by.
TFclPictureField* MakeField(QWidget* parent, const char* name, TPictureDataType type, const char* mask,
                            int maxLength, double low, double high) {
    auto* f = new TFclPictureField(parent);
    f->setObjectName(QString::fromLatin1(name));
    SetUpPictureField(*f, type, mask, maxLength, low, high);
    return f;
}

}  // namespace

// Pointers to the dialog's widgets. They are owned by their Qt parents, so the struct deletes none
// of them. steps holds the step sizes in the order 10°, 1°, 0.1°, 0.01° and 0.001°, and that index
// is what StepAngle receives.
struct TForm2::Controls {
    QFrame* panel1 = nullptr;
    TFclPictureField* eingabe = nullptr;
    QLabel* eingabe_Label = nullptr;
    QWidget* SpinButton1 = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* steps[5] = {};
    TFclPictureField* ecken = nullptr;
    QLabel* eckenLabel1 = nullptr;
    TFclPictureField* rad_verhaeltnis = nullptr;
    QLabel* rad_verhaeltnisLabel1 = nullptr;
    QCheckBox* parallel_checkbox = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// Builds the whole layout with the corner, ratio and parallel controls hidden; FormShow shows only
// those the current pattern uses.
TForm2::TForm2(QWidget* parent) : QDialog(parent), c_(std::make_unique<Controls>()) {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlag(Qt::Tool);
    setToolTip(QStringLiteral("eingabeformular"));
    setProperty("helpKeyword", QStringLiteral("Bahnwinkel"));
    Controls& c = *c_;
    auto* outer = new QVBoxLayout(this);
    // A fixed size constraint lets the window grow and shrink when FormShow shows or hides rows.
    outer->setSizeConstraint(QLayout::SetFixedSize);  // the window sizes itself to the panel
    c.panel1 = new QFrame(this);
    c.panel1->setObjectName(QStringLiteral("panel1"));
    outer->addWidget(c.panel1);
    auto* grid = new QGridLayout(c.panel1);

    c.eingabe = MakeField(c.panel1, "eingabe", TPictureDataType::pftReal, "###.###", 7, 0, 360);
    c.eingabe->setProperty("helpKeyword", QStringLiteral("Winkel eintragen"));
    c.eingabe_Label = new QLabel(QStringLiteral("winkel"), c.panel1);
    c.eingabe_Label->setObjectName(QStringLiteral("eingabe_Label"));
    c.eingabe_Label->setBuddy(c.eingabe);
    ReportEntryErrorsInGerman(*c.eingabe, *c.eingabe_Label);
    grid->addWidget(c.eingabe_Label, 0, 0);
    grid->addWidget(c.eingabe, 0, 1);

    c.SpinButton1 = new QWidget(c.panel1);
    c.SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    c.SpinButton1->setProperty("helpKeyword", QStringLiteral("Winkel mit Pfeiltasten"));
    {
        auto* lay = new QVBoxLayout(c.SpinButton1);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        c.up = new QToolButton(c.SpinButton1);
        c.up->setArrowType(Qt::UpArrow);
        c.down = new QToolButton(c.SpinButton1);
        c.down->setArrowType(Qt::DownArrow);
        lay->addWidget(c.up);
        lay->addWidget(c.down);
    }
    grid->addWidget(c.SpinButton1, 0, 2);

    c.RadioGroup1 = new QGroupBox(c.panel1);
    c.RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    {
        auto* lay = new QVBoxLayout(c.RadioGroup1);
        const char* items[5] = {"Alpha+10°", "Alpha+1°", "Alpha+0,1°", "Alpha+0,01°", "Alpha+0,001°"};
        for (int i = 0; i < 5; ++i) {
            c.steps[i] = new QRadioButton(QString::fromUtf8(items[i]), c.RadioGroup1);
            lay->addWidget(c.steps[i]);
        }
        // The 1° step is the one checked at the start, and StepItem also falls back to it.
        c.steps[1]->setChecked(true);
    }
    grid->addWidget(c.RadioGroup1, 1, 0, 1, 3);

    // The ratio field takes the place of the corner-count field; the two never show together.
    c.ecken = MakeField(c.panel1, "ecken", TPictureDataType::pftLongInt, "ii", 2, 3, 99);
    c.eckenLabel1 = new QLabel(QStringLiteral("eckenanzahl"), c.panel1);
    c.eckenLabel1->setObjectName(QStringLiteral("eckenLabel1"));
    c.eckenLabel1->setBuddy(c.ecken);
    ReportEntryErrorsInGerman(*c.ecken, *c.eckenLabel1);
    c.rad_verhaeltnis = MakeField(c.panel1, "rad_verhaeltnis", TPictureDataType::pftReal, "###.###", 7, 0, 999);
    c.rad_verhaeltnisLabel1 = new QLabel(QStringLiteral("rad_verhaeltnis"), c.panel1);
    c.rad_verhaeltnisLabel1->setObjectName(QStringLiteral("rad_verhaeltnisLabel1"));
    c.rad_verhaeltnisLabel1->setBuddy(c.rad_verhaeltnis);
    ReportEntryErrorsInGerman(*c.rad_verhaeltnis, *c.rad_verhaeltnisLabel1);
    grid->addWidget(c.eckenLabel1, 2, 0);
    grid->addWidget(c.ecken, 2, 1);
    grid->addWidget(c.rad_verhaeltnisLabel1, 3, 0);
    grid->addWidget(c.rad_verhaeltnis, 3, 1);
    c.parallel_checkbox = new QCheckBox(QStringLiteral("parallel "), c.panel1);
    c.parallel_checkbox->setObjectName(QStringLiteral("parallel_checkbox"));
    c.parallel_checkbox->setChecked(true);
    grid->addWidget(c.parallel_checkbox, 4, 0, 1, 3);
    // These stay hidden until FormShow picks the ones the current pattern needs.
    for (QWidget* w : {static_cast<QWidget*>(c.ecken), static_cast<QWidget*>(c.eckenLabel1),
                       static_cast<QWidget*>(c.rad_verhaeltnis), static_cast<QWidget*>(c.rad_verhaeltnisLabel1),
                       static_cast<QWidget*>(c.parallel_checkbox)})
        w->setVisible(false);

    auto* buttons = new QHBoxLayout;
    c.BitBtn1 = new QPushButton(QStringLiteral("OK"), c.panel1);
    c.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    c.BitBtn1->setDefault(true);
    c.BitBtn2 = new QPushButton(QStringLiteral("Abbrechen"), c.panel1);
    c.BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    c.BitBtn3 = new QPushButton(QStringLiteral("Hilfe"), c.panel1);
    c.BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addWidget(c.BitBtn1);
    buttons->addWidget(c.BitBtn2);
    buttons->addWidget(c.BitBtn3);
    grid->addLayout(buttons, 5, 0, 1, 3);

    // F1 opens the help at the focused control's keyword, else at the dialog's.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this,
            [this] { Services().ShowHelp(helpFile_, FocusedHelpKeyword(this, "Bahnwinkel")); });
    connect(c.up, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
    connect(c.down, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
    connect(c.BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(c.BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
    connect(c.BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(c.parallel_checkbox, &QCheckBox::clicked, this, [this] { parallel_checkboxClick(); });
    // OnChange fires on every edit, including one that is not yet a valid value. The handlers drop
    // those and ignore edits while their field is hidden.
    c.ecken->OnChange = [this](void*) { eckenChange(); };
    c.rad_verhaeltnis->OnChange = [this](void*) { rad_verhaeltnisChange(); };
}

TForm2::~TForm2() = default;

void TForm2::SetMainWindow(RunHost* host, TPreviewImage* image) {
    host_ = host;
    image_ = image;
}

void TForm2::SetColours(TColor window, TColor font) { SetWindowColours(*this, window, font); }

// Returns 0 when the field holds a readable value and 257 for a name that is not one of the three
// fields. The corner field is read as an integer and widened, and value changes only on success.
int TForm2::GetFieldValue(std::string_view name, double& value) const {
    if (name == "eingabe" || name == "rad_verhaeltnis") {
        TFclPictureField* f = name == "eingabe" ? c_->eingabe : c_->rad_verhaeltnis;
        return f->GetValue(value);
    }
    if (name == "ecken") {
        std::int32_t v = 0;
        const int code = c_->ecken->GetValue(v);
        if (code == 0) value = v;
        return code;
    }
    return 257;
}

// Names other than the three fields are ignored.
void TForm2::SetFieldValue(std::string_view name, double value) {
    if (name == "eingabe") c_->eingabe->SetValue(value);
    if (name == "rad_verhaeltnis") c_->rad_verhaeltnis->SetValue(value);
    if (name == "ecken") {
        // The corner count is a whole number of its field's range.
        const double v = std::isfinite(value) ? std::trunc(value) : 0;
        c_->ecken->SetValue(std::int32_t(std::fmax(-2147483648.0, std::fmin(v, 2147483647.0))));
    }
}

QWidget* TForm2::Control(std::string_view name) const {
    // Returns null when no child has that object name.
    return findChild<QWidget*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

bool TForm2::ParallelTicked() const { return c_->parallel_checkbox->isChecked(); }
void TForm2::SetParallelTicked(bool ticked) { c_->parallel_checkbox->setChecked(ticked); }

// Returns the index of the checked step, or 1 (the 1° step) when none is checked.
int TForm2::StepItem() const {
    for (int i = 0; i < 5; ++i)
        if (c_->steps[i]->isChecked()) return i;
    return 1;
}

void TForm2::SetStepItem(int item) {
    // Indexes outside 0 to 4 leave the choice unchanged.
    if (item >= 0 && item < 5) c_->steps[item]->setChecked(true);
}

// A preview needs a work bitmap, a preview image and a non-empty picture in it. All drawing paths
// check this first.
bool TForm2::HasPicture() const { return !Main.WorkBitmap.Empty() && image_ && !image_->Picture().Empty(); }

// A snapshot of what the figure depends on. Values must change between the removing and the
// redrawing call, never before the first one.
AnglePreviewValues TForm2::Values() const {
    return {PreviewCentreX, PreviewCentreY, CornerCount, RadiusRatio, Main.EllipseParallel};
}

// Removes the figure at PreviewAngle and then moves PreviewAngle to EnteredAngle. With once set,
// nothing is redrawn, so the call only removes the figure.
void TForm2::Preview(AnglePreview kind, bool once) {
    if (!HasPicture()) return;
    DrawAnglePreview(image_->Picture(), kind, Values(), PreviewAngle);
    PreviewAngle = EnteredAngle;
    if (!once) DrawAnglePreview(image_->Picture(), kind, Values(), PreviewAngle);
    image_->Changed();
}

void TForm2::PreviewEllipse(bool once) { Preview(AnglePreview::Ellipse, once); }
void TForm2::PreviewPolygon(bool once) { Preview(AnglePreview::Polygon, once); }
void TForm2::PreviewCross(bool once) { Preview(AnglePreview::Cross, once); }
void TForm2::PreviewOblique(bool once) { Preview(AnglePreview::Oblique, once); }

// Draws the figure matching Main.StrategyIndex. A pattern without a figure draws nothing.
void TForm2::PreviewOfStrategy(bool once) {
    const AnglePreview kind = AnglePreviewOf(Main.StrategyIndex);
    if (kind != AnglePreview::None) Preview(kind, once);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Cleared on each opening so that the next close runs FormClose again.
    closing_ = false;
    FormActivate();
    FormShow();
    // Every opening starts in the angle field with its text selected, wherever the focus was
    // when the dialog last closed: typing replaces the angle and Return takes it.
    c_->eingabe->setFocus(Qt::OtherFocusReason);
    c_->eingabe->SelectAllText();
}

// Language entries 150 to 153 give the title, the captions and the tooltips. They are applied on
// each opening, so texts loaded since the last one take effect.
void TForm2::FormActivate() {
    setWindowTitle(Q(LangHint(150)));
    c_->eingabe_Label->setText(Q(LangCaption(150)));
    c_->eingabe_Label->setToolTip(Q(LangHint(150)));
    c_->eingabe->setToolTip(Q(LangHint(150)));
    c_->eckenLabel1->setText(Q(LangCaption(151)));
    c_->eckenLabel1->setToolTip(Q(LangHint(151)));
    c_->ecken->setToolTip(Q(LangHint(151)));
    c_->rad_verhaeltnisLabel1->setText(Q(LangCaption(152)));
    c_->rad_verhaeltnis->setToolTip(Q(LangHint(152)));
    c_->rad_verhaeltnisLabel1->setToolTip(Q(LangHint(152)));
    c_->parallel_checkbox->setText(Q(LangCaption(153)));
    c_->parallel_checkbox->setToolTip(Q(LangHint(153)));
}

// Without a picture it shows the message and returns before the fields are filled or anything is
// drawn, so the fields keep their earlier contents.
void TForm2::FormShow() {
    if (!HasPicture()) {
        if (host_) host_->ShowFileMessage(MsgNoPicture, 'N');
        return;
    }
    // The step starts at the current setting, and the main window's stepX field is read over it.
    double step = Main.stepX;
    if (host_) ReadField(*host_, "stepX", step);
    Main.stepX = step;
    Main.EllipseParallel = c_->parallel_checkbox->isChecked();
    // The crosshair goes to the top left corner, where the next mouse movement removes it.
    TBitmap& picture = image_->Picture();
    DrawCrosshair(picture, Main.CursorX, Main.CursorY, image_->PenWidth);
    Main.CursorX = 0;
    Main.CursorY = 0;
    DrawCrosshair(picture, 0, 0, image_->PenWidth);
    // The figure is drawn with a 1-pixel pen while the dialog is open, and FormClose sets it back
    // to 2.
    image_->PenWidth = 1;
    PreviewCentreX = Main.CentrePxX;
    // Turns the centre's y into picture rows counted from the top. For example, with a height of
    // 400 and CentrePxY of 100 the result is 300.
    PreviewCentreY = picture.Height() - Main.CentrePxY;
    SetFieldValue("eingabe", Main.Alpha);
    SetFieldValue("ecken", CornerCount);
    SetFieldValue("rad_verhaeltnis", RadiusRatio);
    PreviewAngle = Main.Alpha;
    EnteredAngle = Main.Alpha;
    // Both optional rows are hidden first, so that a row shown for a previous pattern does not
    // stay visible.
    for (QWidget* w : {static_cast<QWidget*>(c_->ecken), static_cast<QWidget*>(c_->eckenLabel1),
                       static_cast<QWidget*>(c_->rad_verhaeltnis), static_cast<QWidget*>(c_->rad_verhaeltnisLabel1)})
        w->setVisible(false);
    switch (AnglePreviewOf(Main.StrategyIndex)) {
        case AnglePreview::Ellipse: {
            c_->parallel_checkbox->setVisible(true);
            c_->rad_verhaeltnis->setVisible(true);
            c_->rad_verhaeltnisLabel1->setVisible(true);
            double ratio = RadiusRatio;
            // RadiusRatio takes the value as the field holds it, but only when the field reads
            // successfully.
            if (GetFieldValue("rad_verhaeltnis", ratio) == 0) RadiusRatio = ratio;
            break;
        }
        case AnglePreview::Polygon:
            c_->ecken->setVisible(true);
            c_->eckenLabel1->setVisible(true);
            break;
        default: break;
    }
    // The figure for the angle: drawn once at PreviewAngle = EnteredAngle.
    const AnglePreview kind = AnglePreviewOf(Main.StrategyIndex);
    if (kind != AnglePreview::None) DrawAnglePreview(picture, kind, Values(), PreviewAngle);
    image_->Changed();
}

// The typed angle is taken first if it is readable, so the step applies to what the user sees.
// Then the figure moves and the field shows the new angle.
void TForm2::SpinButton1UpClick() {
    double v = EnteredAngle;
    if (GetFieldValue("eingabe", v) == 0) EnteredAngle = v;
    EnteredAngle = StepAngle(EnteredAngle, StepItem(), true);
    PreviewOfStrategy(false);
    SetFieldValue("eingabe", EnteredAngle);
}

void TForm2::SpinButton1DownClick() {
    double v = EnteredAngle;
    if (GetFieldValue("eingabe", v) == 0) EnteredAngle = v;
    EnteredAngle = StepAngle(EnteredAngle, StepItem(), false);
    PreviewOfStrategy(false);
    SetFieldValue("eingabe", EnteredAngle);
}

// Counts below 3 or unreadable text leave both the count and the figure unchanged. Without a
// picture, only the count is stored.
void TForm2::eckenChange() {
    if (c_->ecken->isHidden()) return;
    double v = CornerCount;
    if (GetFieldValue("ecken", v) != 0 || v < 3) return;  // a count being typed is not taken yet
    if (!HasPicture()) {
        CornerCount = std::int32_t(v);
        return;
    }
    // Removed with the old count, drawn again with the new one at the same angle.
    DrawAnglePreview(image_->Picture(), AnglePreview::Polygon, Values(), PreviewAngle);
    CornerCount = std::int32_t(v);
    DrawAnglePreview(image_->Picture(), AnglePreview::Polygon, Values(), PreviewAngle);
    image_->Changed();
}

// Follows the same steps as eckenChange, but for the ellipse ratio. Only a failed read rejects a
// value here.
void TForm2::rad_verhaeltnisChange() {
    if (c_->rad_verhaeltnis->isHidden()) return;
    double v = RadiusRatio;
    if (GetFieldValue("rad_verhaeltnis", v) != 0) return;
    if (!HasPicture()) {
        RadiusRatio = v;
        return;
    }
    DrawAnglePreview(image_->Picture(), AnglePreview::Ellipse, Values(), PreviewAngle);
    RadiusRatio = v;
    DrawAnglePreview(image_->Picture(), AnglePreview::Ellipse, Values(), PreviewAngle);
    image_->Changed();
}

// Without a picture, only the setting changes. Otherwise the ellipse is removed and drawn again
// with the new parallel flag.
void TForm2::parallel_checkboxClick() {
    if (!HasPicture()) {
        Main.EllipseParallel = c_->parallel_checkbox->isChecked();
        return;
    }
    DrawAnglePreview(image_->Picture(), AnglePreview::Ellipse, Values(), PreviewAngle);
    Main.EllipseParallel = c_->parallel_checkbox->isChecked();
    DrawAnglePreview(image_->Picture(), AnglePreview::Ellipse, Values(), PreviewAngle);
    image_->Changed();
}

// All three fields are read whether they are shown or not, and each setting changes only when its
// own field reads successfully. EnteredAngle is left as it was, and FormClose removes the figure
// at PreviewAngle.
void TForm2::BitBtn1Click() {
    double v = 0;
    if (GetFieldValue("ecken", v) == 0) CornerCount = std::int32_t(v);
    if (GetFieldValue("eingabe", v) == 0) Main.Alpha = v;
    if (GetFieldValue("rad_verhaeltnis", v) == 0) RadiusRatio = v;
    accept();
}

// Opens the help file at the direction topic, while F1 uses the focused control's keyword.
void TForm2::BitBtn3Click() { Services().ShowHelp(helpFile_, "Richtung"); }

// FormClose runs before the dialog's own closing, for OK and Abbrechen alike.
void TForm2::done(int result) {
    FormClose();
    QDialog::done(result);
}

// closing_ keeps the figure from being drawn twice, since a second drawing would show it again.
// The angle in the field becomes Main.Alpha on every way out, including Abbrechen.
void TForm2::FormClose() {
    if (closing_) return;
    closing_ = true;
    double v = Main.Alpha;
    if (GetFieldValue("eingabe", v) == 0) Main.Alpha = v;
    // Drawing the figure once more removes it.
    if (HasPicture()) {
        const AnglePreview kind = AnglePreviewOf(Main.StrategyIndex);
        if (kind != AnglePreview::None) {
            DrawAnglePreview(image_->Picture(), kind, Values(), PreviewAngle);
            PreviewAngle = EnteredAngle;
            image_->Changed();
        }
    }
    // Sets back the pen width that FormShow lowered to 1.
    if (image_) image_->PenWidth = 2;
    c_->parallel_checkbox->setVisible(false);
}
