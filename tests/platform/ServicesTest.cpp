#include "platform/Services.h"
#include "support/ScriptedServices.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

namespace {

TEST(Services, AScriptedDoubleAnswersAndIsRemovedAgain) {
    PlatformServices* qt = &Services();
    {
        ScriptedServices s;
        s.answers = {mrNo};
        EXPECT_EQ(MessageDlg("Speichern?", mtWarning, mbYesNoCancel), mrNo);
        EXPECT_EQ(MessageDlg("Hinweis", mtInformation, mbOK), mrOk);  // queue empty: OK
        EXPECT_EQ(MessageDlg("Frage", mtWarning, mbYes | mbNo | mbCancel), mrCancel);
        ASSERT_EQ(s.boxes.size(), 3u);
        EXPECT_EQ(s.boxes[0].text, "Speichern?");
        MessageBeep();
        EXPECT_EQ(s.beeps, 1);
        s.tick = 4294967295u;
        EXPECT_EQ(GetTickCount(), 4294967295u);
    }
    EXPECT_EQ(&Services(), qt);
}

// The desktop's message box, shown without its modal loop: Return presses the button the
// caller names as default, else the box's own choice; Escape on a Ja/Nein question is Nein.
TEST(Services, ReturnPressesTheDefaultButton) {
    struct Case {
        const char* what;
        TMsgDlgButtons buttons, defaultButton;
        Qt::Key key;
        int answer;
    } const cases[] = {
        {"a question that deletes files", mbYes | mbNo, mbNo, Qt::Key_Return, mrNo},
        {"a question without a default", mbYes | mbNo, 0, Qt::Key_Return, mrYes},
        {"a save question with Abbrechen", mbYesNoCancel, mbCancel, Qt::Key_Return, mrCancel},
        {"Escape on a Ja/Nein question", mbYes | mbNo, mbNo, Qt::Key_Escape, mrNo},
    };
    for (const Case& c : cases) {
        QMessageBox box;
        const auto made = SetUpMessageBox(box, "Speichern?", mtWarning, c.buttons, c.defaultButton);
        box.show();
        QTest::keyClick(&box, c.key);
        int answer = mrNone;
        for (const auto& [button, result] : made)
            if (box.clickedButton() == button) answer = result;
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(box.windowTitle().toStdString(), "Warnung") << c.what;
    }
}

// F1 in a blocking dialog: the help opens over the dialog at the keyword, and the dialog does
// not block it (Qt lets input reach a window the blocking one is an ancestor of). From a window
// that blocks nothing the help is a window of its own again.
TEST(Services, HelpOpenedFromABlockingDialogCanBeUsedOverIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath("hilfe.html");
    QFile html(file);
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<h1 id=\"Simulation\">Simulation</h1><h2 id=\"Schneidehöhe\">Schneidehöhe</h2>");
    html.close();
    auto helpWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FraxilonHelp" && w->isVisible()) return qobject_cast<QTextBrowser*>(w);
        return static_cast<QTextBrowser*>(nullptr);
    };
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    Services().ShowHelp(file.toStdString(), "Schneidehöhe");
    QTextBrowser* help = helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->source().fragment().toStdString(), "Schneidehöhe");
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_TRUE(dialog.windowHandle()->isAncestorOf(help->windowHandle()));
    dialog.close();
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    Services().ShowHelp(file.toStdString(), "Simulation");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    help = helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget(), nullptr);
    EXPECT_EQ(help->source().fragment().toStdString(), "Simulation");
    EXPECT_EQ(dialog.findChildren<QTextBrowser*>().size(), 0);
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The entry a file dialog opens on to show a name: the first whose patterns match it, as the
// dialog shows them.
TEST(Services, TheFilterEntryShowingANameIsTheFirstThatMatchesIt) {
    const std::string programs =
        "Programme der Steuerung (%*.*)|%*.*|Fremdprogramme (*.cnc)|*.cnc|alle Programme (*.*) |*.*";
    const struct {
        std::string filter;
        std::string name;
        int entry;
    } cases[] = {
        {programs, "/tmp/x/%1000", 1},   // "%*.*" shows names without a dot, as the dialog does
        {programs, "/tmp/x/%teil.nc", 1},
        {programs, "/tmp/x/rows1.nc", 3},
        {programs, "/tmp/x/teil", 3},
        {programs, "/tmp/x/alt.cnc", 2},
        {programs, "/tmp/x/ALT.CNC", 2},
        {programs, "", 0},
        {"Bitmaps|*.bmp;*.dib|JPEG|*.jpg", "bild.dib", 1},
        {"Bitmaps|*.bmp;*.dib|JPEG|*.jpg", "bild.png", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterEntryShowing(c.filter, c.name), c.entry) << c.name;
}

}  // namespace
