// The simulation window opened from the real main window (shown without a modal loop): it
// replays the editor's program, takes the tool values and texts at the first activation and
// shows its message-file lines through the main window.
#include "controls/FclMeter.h"
#include "controls/FclRotatedLabel.h"
#include "platform/Application.h"
#include "platform/Picture.h"
#include "platform/SysColors.h"
#include "mainwindow/Captions.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

class SimulationFromWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        CopyShipped();
        ASSERT_TRUE(Start());
        form1->FormActivate();
        form1->SetShowModal([this](QDialog& d) {
            ++shown;
            d.show();
            meterOnOpening = form3.findChild<TFclMeter*>("FclMeter")->PercentText();
            if (replay) form3.anfangenClick();
            drawn = DrawnPixels();
            d.close();
        });
    }
    void SetProgram(const std::vector<std::string>& lines) {
        TStrings& l = form1->Memo1->Lines();
        l.Clear();
        for (const std::string& s : lines) l.Add(s);
        form1->Memo1->LinesChanged();
    }
    // Loads a small grey ramp as the picture and creates its program with the shipped settings.
    void CreateProgramFromARamp() {
        TBitmap ramp(24, 16, TPixelFormat::pf24bit);
        for (int y = 0; y < ramp.Height(); ++y)
            for (int x = 0; x < ramp.Width(); ++x) ramp.SetPixelAt(x, y, RGB(x * 10, x * 10, x * 10));
        TPicture picture;
        picture.AssignBitmap(ramp);
        picture.SaveToFile(Path("bild.bmp"));
        services.openNames.push_back(Path("bild.bmp"));
        form1->bild_laden->click();
        form1->Prg_erstellen->click();
    }
    int DrawnPixels() const {
        const QImage& p = form3.Picture();
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) n += (p.pixel(x, y) & 0xFFFFFF) != 0xC0C0C0;
        return n;
    }

    int shown = 0;
    bool replay = true;
    int drawn = 0;  // pixels the replay drew while the window was shown
    std::string meterOnOpening;  // what the window's meter showed when it opened
};

TEST_F(SimulationFromWindow, TheCommandReplaysTheEditorsProgram) {
    SetProgram({"%", "(SEL=00,O,0,0,100,100,10,2,1,6,0)", "G0 X10 Y10 Z1", "G1 X10 Y10 Z-2",
                "G1 X90 Y10 Z-2", "G1 X90 Y90 Z-4", "G0 X90 Y90 Z1"});
    form1->findChild<QAction*>("Simulieren1")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(services.boxes.empty()) << services.boxes[0].text;
    EXPECT_GT(drawn, 100);
    EXPECT_FALSE(form3.isVisible());
}

TEST_F(SimulationFromWindow, TheFirstActivationGivesTheToolValuesAndTexts) {
    // The tool fields show the configuration's values.
    for (auto [field, value] : {std::pair{"simulation_radius", Main.SimRadius},
                                {"schneidehoehe", Main.SimCuttingHeight},
                                {"spitzenwinkel", Main.SimTipAngle}}) {
        double v = -1;
        EXPECT_EQ(form1->GetFieldValue(field, v), 0) << field;
        EXPECT_EQ(v, value) << field;
    }
    // Shown, the window takes the main window's print caption.
    SetProgram({"%", "(SEL=00,O,0,0,100,100,10,2,1,6,0)"});
    replay = false;
    form1->simulieren->click();
    ASSERT_EQ(shown, 1);
    auto* print = form3.findChild<QPushButton*>("drucken");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text().toStdString(), Caption(form1->drucken));
}

// The window opened after a program was created shows an idle meter, before the first replay
// as after one.
TEST_F(SimulationFromWindow, TheMeterOpensAtZeroAfterAProgramWasCreated) {
    CreateProgramFromARamp();
    ASSERT_GT(form1->Memo1->Lines().Count(), 10u);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        form1->simulierenClick();  // the meter is read before the replay
        ASSERT_EQ(shown, opening);
        EXPECT_EQ(meterOnOpening, "0%");
    }
}

// A program saved in three parts and loaded part by part: the first part is drawn as the whole
// program is drawn up to its last line; a later part is named as one, with what can be
// simulated instead, and nothing is drawn.
TEST_F(SimulationFromWindow, TheFirstSavedPartIsDrawnAndALaterPartIsNamed) {
    CreateProgramFromARamp();
    std::vector<std::string> program;
    for (std::size_t i = 0; i < form1->Memo1->Lines().Count(); ++i) program.push_back(form1->Memo1->Lines().Get(i));
    ASSERT_GT(program.size(), 30u);
    form1->prg_anzahl->SetText("3");
    services.saveNames.push_back(Path("teil"));
    form1->listeerstellen->click();
    form1->prg_speichern->click();
    ASSERT_TRUE(services.boxes.empty()) << services.boxes[0].text;
    ASSERT_TRUE(QFile::exists(QString::fromStdString(Path("teil2"))));

    // What the whole program draws up to the first part's last line.
    SetProgram(std::vector<std::string>(program.begin(), program.begin() + std::ptrdiff_t(program.size() / 3)));
    form1->simulierenClick();
    ASSERT_TRUE(services.boxes.empty()) << services.boxes[0].text;
    const QImage upToFirstPartsEnd = form3.Picture().copy();
    ASSERT_GT(drawn, 100);

    for (const char* part : {"teil", "teil1", "teil2"}) {
        SCOPED_TRACE(part);
        services.boxes.clear();
        services.openNames.push_back(Path(part));
        form1->load_cnc->click();
        ASSERT_EQ(form1->Memo1->Lines().Get(0), Main.HeaderLines[0]);
        form1->simulierenClick();
        if (std::string(part) == "teil") {
            EXPECT_TRUE(services.boxes.empty()) << services.boxes[0].text;
            EXPECT_TRUE(form3.Picture() == upToFirstPartsEnd);
        } else {
            ASSERT_EQ(services.boxes.size(), 1u);
            EXPECT_EQ(services.boxes[0].type, mtInformation);
            EXPECT_NE(services.boxes[0].text.find("ein späteres Teil eines in mehrere Dateien gespeicherten Programms"),
                      std::string::npos);
            EXPECT_NE(services.boxes[0].text.find("sein erstes Teil (die Datei ohne angehängte Nummer) oder das ganze "
                                                  "Programm"),
                      std::string::npos);
            EXPECT_EQ(drawn, 0);
        }
    }
}

// The window and its settings column take the main window's colour and its font with the
// font's colour, as the other dialogs do; the picture area keeps the desktop's face.
TEST_F(SimulationFromWindow, TheWindowTakesTheMainWindowsColourAndFont) {
    SetProgram({"%", "(SEL=00,O,0,0,100,100,10,2,1,6,0)"});
    replay = false;
    QImage shown;
    form1->SetShowModal([&](QDialog& d) {
        d.show();
        shown = d.grab().toImage();
        d.close();
    });
    form1->simulierenClick();
    ASSERT_FALSE(shown.isNull());
    const QColor navy = ToQColor(form1->WindowColour()), white = ToQColor(form1->FontColour());
    ASSERT_EQ(navy, QColor(0, 0, 128));
    ASSERT_EQ(white, QColor(255, 255, 255));
    auto* panel1 = form3.findChild<QWidget*>("Panel1");
    auto* panel2 = form3.findChild<QWidget*>("Panel2");
    const qreal ratio = shown.devicePixelRatio();
    auto at = [&](QWidget* w, QPoint p) { return shown.pixelColor(w->mapTo(&form3, p) * ratio); };
    EXPECT_EQ(at(panel2, QPoint(2, panel2->height() - 3)), navy);  // below the buttons
    EXPECT_EQ(at(&form3, QPoint(1, form3.height() / 2)), navy);    // the margin left of the picture
    EXPECT_EQ(at(panel1, QPoint(2, 2)), ToQColor(clBtnFace));        // the empty picture area
    EXPECT_EQ(form3.font(), form1->font());
    for (const char* name : {"schnell_simulation", "Label_schneidehoehe", "simul_farbe"}) {
        QWidget* w = form3.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->palette().color(QPalette::WindowText), white) << name;
        EXPECT_EQ(w->font().family(), form1->font().family()) << name;
    }
    for (const char* name : {"speed", "fraesen"}) {
        auto* label = form3.findChild<TFclRotatedLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->FontColor(), form1->FontColour()) << name;
        EXPECT_EQ(label->font().family(), form1->font().family()) << name;
    }
}

// F1 opens the main window's help file at the focused control's topic, else at the window's.
TEST_F(SimulationFromWindow, FOneOpensTheHelpAtTheFocusedControlsTopic) {
    SetProgram({"%", "(SEL=00,O,0,0,100,100,10,2,1,6,0)"});
    std::vector<std::pair<std::string, std::string>> expected;
    form1->SetShowModal([&](QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        if (!QTest::qWaitForWindowActive(&d, 500)) return;
        auto* colours = d.findChild<QWidget*>("simul_farbe");
        // The speed bar takes the focus while it is enabled: without "schnelle Simulation".
        QTest::mouseClick(d.findChild<QWidget*>("schnell_simulation"), Qt::LeftButton);
        const struct {
            QWidget* control;
            const char* keyword;
        } cases[] = {
            {d.findChild<QWidget*>("spitzenwinkel"), "Spitzenwinkel"},
            {d.findChild<QWidget*>("schneidehoehe"), "Schneidehöhe"},
            {d.findChild<QWidget*>("simulation_radius"), "Werkzeugradius"},
            {d.findChild<QWidget*>("schnell_simulation"), "Schnelle Simulation"},
            {colours->findChildren<QRadioButton*>().value(2), "Simulationsfarbe"},
            {d.findChild<QWidget*>("ScrollBar1"), "Simulationsgeschwindigkeit"},
            {d.findChild<QWidget*>("anfangen"), "Simulation"},
            {d.findChild<QWidget*>("helligkeit"), "Simulation"},
        };
        for (const auto& c : cases) {
            ASSERT_NE(c.control, nullptr) << c.keyword;
            c.control->setFocus();
            EXPECT_EQ(QApplication::focusWidget(), c.control) << c.keyword;
            QTest::keyClick(c.control, Qt::Key_F1);
            expected.emplace_back(form1->HelpFile(), c.keyword);
        }
        d.close();
    });
    form1->simulierenClick();
    if (expected.empty()) GTEST_SKIP() << "no active window on this platform";
    EXPECT_EQ(services.helpShown, expected);
    EXPECT_EQ(form1->HelpFile(), Path("fraxilon-ger.html"));
}

TEST_F(SimulationFromWindow, ItsMessagesComeFromTheMainWindowsMessageFile) {
    SetProgram({"%", "kein Parameter", "G0 X1"});
    form1->simulierenClick();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, ShippedMessage(14));
}

TEST_F(SimulationFromWindow, FewerThanTwoLinesShowNothing) {
    SetProgram({"%"});
    form1->simulierenClick();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{ShippedMessage(15)}));
}

}  // namespace
