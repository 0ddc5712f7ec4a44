/*
 * Reads and writes design files. Open decodes the file's bytes into lines, checks the project line
 * at the end and each object's ten tagged lines, and checks that the objects' images fit into
 * memory, all before anything in the TDesign is touched. OpenFile then keeps the open design in a
 * local snapshot, loads the new one and draws it; if the drawing is cancelled, the snapshot is put
 * back. Saving writes the document plus a newly built project line through QSaveFile.
 * keptDocument_ records the document as it was last opened or saved.
 */
#include "designer/DesignFile.h"

#include "designer/DesignConvert.h"
#include "designer/DesignNumber.h"
#include "generation/MainState.h"
#include "platform/IntlSource.h"
#include "platform/Services.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>

std::vector<std::string> DecodeDesignText(std::string_view bytes) {
    // A UTF-8 byte order mark is dropped, so that it does not become part of the first object's
    // tag.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // The whole buffer is decoded in one call only to learn whether it is valid UTF-8; the text
    // kept comes from the bytes themselves.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    QString text = utf8(raw);
    std::string decoded;
    // Valid UTF-8 is kept byte for byte. Anything else is converted through Win1252ToQString, so
    // the returned lines are UTF-8 either way.
    if (utf8.hasError())
        decoded = Win1252ToQString(bytes).toUtf8().toStdString();
    else
        decoded.assign(bytes);
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const char c = decoded[i];
        // CR, LF and CRLF each end one line: "a\r\nb\n" gives "a","b", while "a\r\rb" gives
        // "a","","b".
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            if (c == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    // A final line without a line break is kept. A break at the very end adds no empty line, so a
    // file written by SaveToFile reads back as exactly the lines it was written from.
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

// The fields of the project line, or nothing when it is none.
static bool ParseProjectLine(std::string_view raw, DesignFileContent& c) {
    const std::string_view line = Trim(raw);
    // An empty line fails the prefix test first, so back() is never reached on it.
    if (line.substr(0, 7) != "<Form><" || line.back() != '>')
        return false;
    std::vector<std::string_view> fields;
    // The text between "<Form><" and the closing '>' is split on "><":
    // "<Form><3><600><600><10><1>" gives the fields 3, 600, 600, 10 and 1.
    std::string_view rest = line.substr(7, line.size() - 8);
    for (;;) {
        const std::size_t sep = rest.find("><");
        fields.push_back(rest.substr(0, sep));
        if (sep == std::string_view::npos)
            break;
        rest.remove_prefix(sep + 2);
    }
    if (fields.size() != 5)
        return false;
    const auto n = StrToInt(fields[0]);
    const auto l = StrToFloat(fields[1]), b = StrToFloat(fields[2]), d = StrToFloat(fields[3]),
               r = StrToFloat(fields[4]);
    // Content is written only when all five fields parse; the count must be an integer.
    if (!n || !l || !b || !d || !r)
        return false;
    c.count = *n;
    c.WstLaenge = *l;
    c.WstBreite = *b;
    c.WstDicke = *d;
    c.WkzRad = *r;
    return true;
}

std::optional<DesignLineError> CheckDesignLines(const std::vector<std::string>& fileLines,
                                                DesignFileContent& content) {
    // Reset first, so that objectSizes does not grow across calls on the same content.
    content = DesignFileContent{};
    if (fileLines.empty())
        return DesignLineError{0, "Die Datei ist leer."};
    const std::size_t last = fileLines.size() - 1;
    // The project line is the file's last line, which is where FileLines puts it.
    if (!ParseProjectLine(fileLines[last], content))
        return DesignLineError{last, "Die letzte Zeile ist keine Projektzeile."};
    if (content.count < 0 || content.count > MaxFenster)
        return DesignLineError{last, "Die Objektanzahl " + std::to_string(content.count) +
                                         " liegt nicht zwischen 0 und 32000."};
    // Object i (0-based) takes lines i*10 to i*10+9, and all of them must lie before the project
    // line. Three objects need 30 lines, so a 31-line file passes, and last/10 in the message is
    // the number of whole objects the lines could hold.
    const std::size_t needed = std::size_t(content.count) * kLinesPerObject;
    if (needed > last)
        return DesignLineError{last, "Die Datei hat Zeilen für " + std::to_string(last / 10) +
                                         " Objekte, nicht für " + std::to_string(content.count) +
                                         "."};
    for (int i = 0; i < content.count; ++i) {
        TFensterData d;
        for (int k = 0; k < kLinesPerObject; ++k) {
            const std::size_t index = std::size_t(i) * kLinesPerObject + std::size_t(k);
            const std::string_view line = Trim(fileLines[index]);
            const std::string_view tag = ObjectLineTag(k);
            const bool tagged = k == 9 ? line == tag : line.substr(0, tag.size()) == tag;
            if (!tagged || (k <= 8 && !ParseObjectLine(k, line, d)))
                return DesignLineError{index, "Die Zeile von Objekt " + std::to_string(i + 1) +
                                                  " ist beschädigt."};
        }
        // The parsed size, rounded, is what OpenFile's memory check counts for this object.
        content.objectSizes.push_back({RoundClamped(d.Laenge), RoundClamped(d.Breite)});
    }
    // Only the object lines become the document. The project line is rebuilt by ProjectLine on
    // save, and any lines between the objects and the project line are dropped.
    content.lines.assign(fileLines.begin(), fileLines.begin() + std::ptrdiff_t(needed));
    return std::nullopt;
}

// ---- the commands ----------------------------------------------------------------------

// A size in bytes as whole megabytes with thousands points ("12.345 MB"), rounded up or down;
// "mehr als 16 Millionen TB" for a size beyond 64 bits.
static std::string MegabytesText(std::uint64_t bytes, bool roundUp) {
    if (bytes == UINT64_MAX)
        return "mehr als 16 Millionen TB";
    constexpr std::uint64_t kMegabyte = 1u << 20;
    // The quotient is rounded up only when there is a remainder: 5 MB and one byte gives 6 rounded
    // up and 5 rounded down.
    std::string digits = std::to_string(bytes / kMegabyte + (roundUp && bytes % kMegabyte != 0));
    // Points are inserted from the right, every three digits: "1234567" becomes "1234.567" and
    // then "1.234.567".
    for (std::ptrdiff_t i = std::ptrdiff_t(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(std::size_t(i), ".");
    return digits + " MB";
}

std::string TDesign::ProjectLine() const {
    return "<Form><" + std::to_string(FensterAnzahl) + "><" + FloatToStr(WstLaenge) + "><" +
           FloatToStr(WstBreite) + "><" + FloatToStr(WstDicke) + "><" + FloatToStr(WkzRad) + ">";
}

std::vector<std::string> TDesign::FileLines() const {
    // The project line goes after the document's lines, which is the place CheckDesignLines reads
    // it from.
    std::vector<std::string> lines = Memo1;
    lines.push_back(ProjectLine());
    return lines;
}

void TDesign::ResetDocumentAndTable() {
    // Only slots 1 to FensterAnzahl are cleared, which releases their images. The clipboard slot
    // and the project values stay.
    Memo1.clear();
    for (int i = 1; i <= FensterAnzahl; ++i)
        FensterRecs[std::size_t(i)] = TFensterRec{};
    FensterAnzahl = 0;
    // Slot 0 is no object, so after this there is no selection.
    AktFenster = 0;
}

void TDesign::New() {
    ResetDocumentAndTable();
    // With no kept document, a new design counts as changed only once its document is no longer
    // empty.
    keptDocument_.clear();
    reportedPictures_.clear();
    // Untitled: nothing may write the new design over the file last opened or saved.
    const std::string& last = OpenDialogFileName.empty() ? SaveDialogFileName : OpenDialogFileName;
    if (!last.empty())
        folder_ = QFileInfo(QString::fromStdString(last)).absolutePath().toStdString();
    SaveDialogFileName.clear();
    OpenDialogFileName.clear();
    ShowProjectName("");
    host_->ShowNewDesign();
    host_->TableChanged();
}

bool TDesign::Open() {
    FileDialogRequest request;
    request.title = "Projekt öffnen";
    request.filter = kDesignFilter;
    request.defaultExt = "fxn";
    request.fileName = OpenDialogFileName;
    // Without a current name, the dialog starts in the folder of the design last opened or saved.
    if (request.fileName.empty())
        request.initialDir = folder_;
    const auto name = Services().OpenFileName(request);
    if (!name)
        return false;
    return OpenFile(*name);
}

bool TDesign::OpenFile(const std::string& path) {
    // A pipe or a device is never opened: opening one can wait for a writer for ever.
    const QFileInfo info(QString::fromStdString(path));
    // A path that does not exist passes this test and is refused by open() below.
    if (info.exists() && !info.isFile()) {
        MessageDlg("Die Datei „" + path + "“ kann nicht geöffnet werden: sie ist ein Ordner, ein "
                   "Gerät oder eine Pipe.", mtError, mbOK);
        return false;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlg("Die Datei „" + path + "“ kann nicht geöffnet werden.", mtError, mbOK);
        return false;
    }
    const QByteArray bytes = file.readAll();
    DesignFileContent content;
    // error->line is 0-based, so the message adds one to it.
    if (const auto error = CheckDesignLines(
            DecodeDesignText(std::string_view(bytes.constData(), std::size_t(bytes.size()))),
            content)) {
        MessageDlg("Die Datei „" + path + "“ ist keine lesbare Designdatei (Zeile " +
                       std::to_string(error->line + 1) + "): " + error->message +
                       "\nDas geöffnete Design bleibt erhalten.",
                   mtError, mbOK);
        return false;
    }
    // The objects' images are all held at once: a design whose images do not fit together
    // is refused before any of them is drawn.
    const std::uint64_t held = HeldPicturesBytes(content.objectSizes);
    // Checked before any state changes, so a refused design leaves the open one untouched.
    if (!PictureBytesFitMemory(held)) {
        const std::string objects = content.count == 1
                                        ? "sein Objekt braucht "
                                        : "seine " + std::to_string(content.count) +
                                              " Objekte brauchen zusammen ";
        MessageDlg("Das Design „" + path + "“ wird nicht geöffnet: " + objects +
                       MegabytesText(held, true) + " Arbeitsspeicher, frei sind " +
                       MegabytesText(PictureMemoryBudget(), false) +
                       ".\nDas geöffnete Design bleibt erhalten.",
                   mtError, mbOK);
        return false;
    }
    // What a cancelled drawing of the new design gives back.
    struct Before {
        std::vector<std::string> lines;
        std::vector<TFensterRec> records;  // slots 1..count
        int selected;
        double length, width, thickness, toolRadius;
        double mainLength, mainWidth, mainThickness, mainStep;
        std::string saveName, openName, projectName;
        std::set<std::string> reported;
    } before{std::move(Memo1), {}, AktFenster, WstLaenge, WstBreite, WstDicke, WkzRad,
             Main.wst_l, Main.wst_b, Main.wst_d, Main.stepy, SaveDialogFileName,
             OpenDialogFileName, projectName_, reportedPictures_};
    for (int i = 1; i <= FensterAnzahl; ++i)
        before.records.push_back(std::move(FensterRecs[std::size_t(i)]));
    // The names point at the new file while it is drawn; the restore below resets them.
    SaveDialogFileName = path;
    OpenDialogFileName = path;
    ShowProjectName(path);
    ResetDocumentAndTable();
    reportedPictures_.clear();
    Memo1 = std::move(content.lines);
    // The document just read counts as kept, so the freshly opened design is unchanged.
    keptDocument_ = Memo1;
    WstLaenge = content.WstLaenge;
    WstBreite = content.WstBreite;
    WstDicke = content.WstDicke;
    WkzRad = content.WkzRad;
    Main.wst_l = WstLaenge;
    Main.wst_b = WstBreite;
    Main.wst_d = WstDicke;
    Main.stepy = WkzRad;
    host_->ProjectLoaded();
    FensterAnzahl = content.count;
    for (int i = 1; i <= FensterAnzahl; ++i) {
        AktFenster = i;
        // Each slot is selected in turn and gets an image and a default record with zero bounds.
        // DrawAllExecute then fills each one from its lines.
        Create_Bitmap(0, 0, 0, 0);
    }
    if (DrawAllExecute())
        return true;
    // Cancelled while the objects were drawn: the design that was open comes back as it was.
    ResetDocumentAndTable();
    Memo1 = std::move(before.lines);
    FensterAnzahl = int(before.records.size());
    for (int i = 1; i <= FensterAnzahl; ++i)
        FensterRecs[std::size_t(i)] = std::move(before.records[std::size_t(i - 1)]);
    WstLaenge = before.length;
    WstBreite = before.width;
    WstDicke = before.thickness;
    WkzRad = before.toolRadius;
    Main.wst_l = before.mainLength;
    Main.wst_b = before.mainWidth;
    Main.wst_d = before.mainThickness;
    Main.stepy = before.mainStep;
    SaveDialogFileName = before.saveName;
    OpenDialogFileName = before.openName;
    reportedPictures_ = std::move(before.reported);
    ShowProjectName(before.projectName);
    host_->ProjectLoaded();
    // A selection that lies beyond the restored count falls back to no selection.
    AktFenster = before.selected <= FensterAnzahl ? before.selected : 0;
    ShowSelected();
    host_->TableChanged();
    return false;
}

void TDesign::ShowProjectName(const std::string& name) {
    // Kept so that a cancelled open can show the previous name again.
    projectName_ = name;
    host_->ProjectNameChanged(name);
}

bool TDesign::SaveToFile(const std::string& path) {
    std::string bytes;
    for (const std::string& line : FileLines()) {
        bytes += line;
        // CRLF follows every line, the last one included.
        bytes += "\r\n";
    }
    // QSaveFile writes to a temporary file and only commit() replaces the target, so a failed save
    // leaves an existing file as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit()) {
        MessageDlg("Das Projekt kann nicht unter „" + path + "“ gespeichert werden; eine Datei "
                   "dieses Namens ist unverändert. Bitte prüfen, ob in den Ordner geschrieben werden "
                   "darf, oder mit „Speichern unter“ einen anderen Ordner oder Namen wählen und "
                   "erneut speichern.",
                   mtError, mbOK);
        return false;
    }
    // Marked as kept only after the file has been committed.
    keptDocument_ = Memo1;
    return true;
}

// The save dialog, on the current name or, without one, in the given folder.
static std::optional<std::string> AskSaveName(const std::string& current, const std::string& folder) {
    FileDialogRequest request;
    request.title = "Projekt speichern";
    request.filter = kDesignFilter;
    request.defaultExt = "fxn";
    request.fileName = current;
    if (current.empty())
        request.initialDir = folder;
    // No value when the dialog is cancelled.
    return Services().SaveFileName(request);
}

bool TDesign::Save() {
    // The name is trimmed, so a name of blanks counts as none.
    const std::string name(Trim(SaveDialogFileName));
    // An untitled design is named as Save As names it, rather than written as "Untitled" into
    // the working folder.
    if (name.empty())
        return SaveAs();
    if (!SaveToFile(name))
        return false;
    // A later Open dialog starts on the file just saved.
    OpenDialogFileName = name;
    return true;
}

bool TDesign::SaveAs() {
    const auto chosen = AskSaveName(SaveDialogFileName, folder_);
    // A cancelled dialog or a blank name writes nothing and keeps the old names.
    if (!chosen || Trim(*chosen).empty())
        return false;
    // A name the design could not be written under does not become its name.
    if (!SaveToFile(*chosen))
        return false;
    // Both names and the shown name change only after the file has been written.
    SaveDialogFileName = *chosen;
    ShowProjectName(*chosen);
    OpenDialogFileName = *chosen;
    return true;
}
