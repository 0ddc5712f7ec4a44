/*
 * Puts the desktop services behind PlatformServices. QtServices answers with Qt message boxes,
 * file and print dialogs, a help browser, the desktop's URL handler, a millisecond clock and the
 * cursor. Services() gives the instance installed with SetServices, or else one QtServices built
 * on the first call, so MessageDlg, ShowMessage, MessageBeep and GetTickCount reach whichever is
 * in force. File filters in the "Text|patterns" form are turned into Qt filter strings here, and
 * FilterEntryShowing finds a name's entry by the same pattern rules. SetUpMessageBox fills a box
 * without showing it; MessageBox shows the box and maps the clicked button back to an answer.
 */
#include "platform/Services.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The patterns of one filter entry ("*.bmp;*.*") as the dialog takes them: "*.*" is every
// name, as it is on Windows, also inside a pattern ("%*.*" is "%*").
QStringList DialogPatterns(QString patterns) {
    // Replacing before splitting also catches "*.*" inside a longer pattern; empty pieces left by
    // a stray ';' are dropped.
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    return patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// "Bitmaps|*.bmp|Alle|*.*" into Qt's "Bitmaps (*.bmp);;Alle (*)". A text that shows its
// patterns already ("Fremdprogramme (*.cnc)") shows them once.
QString QtFilter(const std::string& filter, int index, QString* selected) {
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList out;
    // Entries come in text/pattern pairs; a trailing text without patterns is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = DialogPatterns(parts[i + 1]).join(QLatin1Char(' '));
        QString text = parts[i].trimmed();
        // A text such as "Pictures (*.bmp)" loses its own bracket, so the bracket added below is
        // not shown twice.
        if (text.endsWith(QLatin1Char(')')) && text.contains(QStringLiteral(" (")))
            text.truncate(text.lastIndexOf(QStringLiteral(" (")));
        out << text + QStringLiteral(" (") + patterns + QLatin1Char(')');
        // filterIndex is 1-based, like the entry number i / 2 + 1. The matching Qt entry is handed
        // back for the dialog to preselect; an index out of range leaves selected empty.
        if (i / 2 + 1 == index && selected) *selected = out.back();
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace

int FilterEntryShowing(const std::string& filter, const std::string& fileName) {
    // Only the name part is matched, so directories in fileName do not count; an empty name
    // matches no entry.
    const QString name = QFileInfo(Q(fileName)).fileName();
    if (name.isEmpty()) return 0;
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        for (const QString& pattern : DialogPatterns(parts[i + 1])) {
            // wildcardToRegularExpression anchors the pattern, so the whole name must match:
            // "*.bmp" takes "A.BMP" but not "a.bmp.bak".
            const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                                           QRegularExpression::CaseInsensitiveOption);
            if (match.match(name).hasMatch()) return i / 2 + 1;
        }
    }
    return 0;
}

namespace {

QString StartPath(const FileDialogRequest& r) {
    // When one part is empty the other is used alone, so no stray '/' is added at either end.
    if (r.fileName.empty()) return Q(r.initialDir);
    if (r.initialDir.empty()) return Q(r.fileName);
    return Q(r.initialDir) + QLatin1Char('/') + Q(r.fileName);
}

class QtServices final : public PlatformServices {
public:
    QtServices() { clock_.start(); }

    int MessageBox(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                   int /*helpContext*/, TMsgDlgButtons defaultButton) override {
        QMessageBox box(QApplication::activeWindow());
        // made pairs each added button with its mr* answer.
        const auto made = SetUpMessageBox(box, text, type, buttons, defaultButton);
        box.exec();
        for (const auto& [button, result] : made) {
            if (box.clickedButton() == button) return result;
        }
        // When the box closed without one of its buttons being clicked, the answer is mrCancel if
        // Cancel was offered, else mrNone.
        return (buttons & mbCancel) ? mrCancel : mrNone;
    }

    std::optional<std::string> OpenFileName(const FileDialogRequest& r) override {
        QString selected;
        const QString filter = QtFilter(r.filter, r.filterIndex, &selected);
        // The static dialog accepts existing files only. It takes selected as the preselected
        // filter and writes back the filter that was chosen.
        if (r.mustExist) {
            const QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                              Q(r.title), StartPath(r), filter,
                                                              &selected);
            if (name.isEmpty()) return std::nullopt;
            return name.toStdString();
        }
        // AnyFile mode in an open dialog lets the user name a file that does not exist yet.
        QFileDialog dialog(QApplication::activeWindow(), Q(r.title), StartPath(r), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!selected.isEmpty()) dialog.selectNameFilter(selected);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().front().toStdString();
    }

    std::optional<std::string> SaveFileName(const FileDialogRequest& r) override {
        QString selected;
        const QString filter = QtFilter(r.filter, r.filterIndex, &selected);
        QFileDialog dialog(QApplication::activeWindow(), Q(r.title), StartPath(r), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Overwriting is confirmed here unless the caller confirms it itself when it writes.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        if (!selected.isEmpty()) dialog.selectNameFilter(selected);
        // The suffix is added to a name typed without one; with defaultExt "bmp", "a" becomes
        // "a.bmp".
        if (!r.defaultExt.empty()) dialog.setDefaultSuffix(Q(r.defaultExt));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().front().toStdString();
    }

    bool PrintDialog(QPrinter& printer) override {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        // The page-range and selection options are hidden. The copy count is reset to one before
        // each showing, whatever the last print used.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        printer.setCopyCount(1);
        return dialog.exec() == QDialog::Accepted;
    }

    void ShowHelp(const std::string& helpFile, const std::string& keyword) override {
        // Opened from a blocking dialog, the help belongs to it: a window of its own would be
        // blocked by the dialog, shown behind it and could not be scrolled.
        QWidget* owner = QApplication::activeModalWidget();
        // A browser owned by another dialog, or by none while a dialog is now open, is closed, and
        // a new one is made with the current owner.
        if (help_ && help_->parentWidget() != owner) {
            help_->close();  // freed once control is back in the event loop
            help_ = nullptr;
        }
        if (!help_) {
            help_ = new QTextBrowser(owner);
            help_->setObjectName(QStringLiteral("FraxilonHelp"));
            // Qt::Window makes the browser a window of its own while it stays a child of owner, so
            // freeing owner frees it too.
            help_->setWindowFlag(Qt::Window);
            // Closing deletes the browser and the QPointer help_ turns null, so the next call
            // makes a new one.
            help_->setAttribute(Qt::WA_DeleteOnClose);
            help_->setWindowTitle(QStringLiteral("Fraxilon – Hilfe"));
            help_->resize(640, 520);
        }
        QUrl url = QUrl::fromLocalFile(Q(helpFile));
        // The keyword becomes the URL fragment, so the browser scrolls to that anchor of the HTML
        // file.
        if (!keyword.empty()) url.setFragment(Q(keyword));
        help_->setSource(url);
        help_->show();
        help_->raise();
        help_->activateWindow();
    }

    void Beep() override { QApplication::beep(); }

    bool ShellOpen(const std::string& target) override {
        const QString t = Q(target);
        // Text with a scheme, or a mailto address, is taken as it stands. Anything else, such as a
        // local path, goes through fromUserInput, which turns a path into a file URL and a bare
        // host name into a web address.
        const QUrl url = t.contains(QStringLiteral("://")) || t.startsWith(QStringLiteral("mailto:"))
                             ? QUrl(t)
                             : QUrl::fromUserInput(t);
        return QDesktopServices::openUrl(url);
    }

    std::uint32_t TickCount() override {
        // Milliseconds since this object was built, cut to their low 32 bits, so the count wraps
        // after about 49.7 days.
        return static_cast<std::uint32_t>(clock_.elapsed() & 0xFFFFFFFFll);
    }

    void CursorPos(int& x, int& y) override {
        const QPoint p = QCursor::pos();
        x = p.x();
        y = p.y();
    }

    bool LeftButtonDown() override {
        return (QApplication::mouseButtons() & Qt::LeftButton) != 0;
    }

private:
    QElapsedTimer clock_;
    QPointer<QTextBrowser> help_;  // closing it frees it, as does freeing its dialog
};

PlatformServices* installed = nullptr;

}  // namespace

PlatformServices& Services() {
    // Built on the first call even when services are installed, then kept for the program's life.
    static QtServices qt;
    return installed ? *installed : qt;
}

PlatformServices* SetServices(PlatformServices* services) {
    // Hands back the previous services so the caller can put them back later.
    return std::exchange(installed, services);
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
               int helpContext, TMsgDlgButtons defaultButton) {
    return Services().MessageBox(text, type, buttons, helpContext, defaultButton);
}

std::vector<std::pair<QAbstractButton*, int>> SetUpMessageBox(QMessageBox& box, const std::string& text,
                                                              TMsgDlgType type, TMsgDlgButtons buttons,
                                                              TMsgDlgButtons defaultButton) {
    // Both tables are indexed by TMsgDlgType and follow its order from mtWarning to mtCustom, so a
    // new type needs an entry in each.
    static const char* const titles[] = {"Warnung", "Fehler", "Informationen", "Bestätigung", "Fraxilon"};
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question,
                                              QMessageBox::NoIcon};
    box.setWindowTitle(QString::fromUtf8(titles[type]));
    box.setIcon(icons[type]);
    box.setText(Q(text));
    struct Button {
        TMsgDlgButtons bit;
        const char* caption;
        int result;
        QMessageBox::ButtonRole role;
    };
    // Buttons are added in this table's order, not in the order of the bits. The answer for a
    // click comes from the same row.
    static const Button all[] = {
        {mbYes, "&Ja", mrYes, QMessageBox::YesRole},
        {mbNo, "&Nein", mrNo, QMessageBox::NoRole},
        {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
        {mbCancel, "Abbrechen", mrCancel, QMessageBox::RejectRole},
        {mbAbort, "&Abbrechen", mrAbort, QMessageBox::RejectRole},
        {mbRetry, "&Wiederholen", mrRetry, QMessageBox::AcceptRole},
        {mbIgnore, "&Ignorieren", mrIgnore, QMessageBox::AcceptRole},
    };
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (const Button& b : all) {
        if (buttons & b.bit) {
            QPushButton* button = box.addButton(QString::fromUtf8(b.caption), b.role);
            made.emplace_back(button, b.result);
            // With defaultButton 0 no default is set, and the box chooses one itself.
            if (defaultButton & b.bit) box.setDefaultButton(button);
        }
    }
    // A bit set without any known button still gives the box one OK button, answering mrOk, so the
    // box can be closed.
    if (made.empty()) made.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
    return made;
}

// mtCustom gives the box no symbol.
void ShowMessage(const std::string& text) { MessageDlg(text, mtCustom, mbOK, 0); }

void MessageBeep() { Services().Beep(); }

std::uint32_t GetTickCount() { return Services().TickCount(); }

QPrinter& Printer() {
    // One high-resolution printer object, made at first use and kept, so the choices made in one
    // print dialog stay for the next.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
