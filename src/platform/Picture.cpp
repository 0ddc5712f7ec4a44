/*
 * Turns a picture file, or its bytes already in memory, into decoded pixels plus a graphic kind,
 * and keeps such pixels in TPicture. DecodePictureFile opens only regular files, refuses files
 * larger than a quarter of PictureMemoryBudget(), and reads in 4 MiB pieces that fill the first
 * tenth of the progress range. DecodeStaged then takes the format from the extension and the
 * leading bytes, requires the two to agree, and decodes. It turns each decoder exception into a
 * message that names the file and says what to do. TPicture shares one TBitmap between copies
 * through a shared_ptr, and every change of the picture ends in Changed, which calls OnChange.
 */
#include "platform/Picture.h"

#include "platform/BmpDecode.h"
#include "platform/BmpFile.h"
#include "platform/Exception.h"
#include "platform/IcoFile.h"
#include "platform/JpegFile.h"
#include "platform/PictureMemory.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <string_view>

namespace {

enum class Format { Unknown, Bmp, Ico, Jpeg, Metafile };

// Gives the text after the last dot, lower-cased, or empty when there is no dot or the dot lies in
// a folder name: "/x/P.JPG" gives "jpg", "/a.b/c" and "file." give an empty text.
std::string LowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// An empty or unlisted extension gives Unknown, which DecodeStaged then replaces with the format
// found from the contents.
Format FormatOfName(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == "bmp" || ext == "dib") return Format::Bmp;
    if (ext == "ico") return Format::Ico;
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif") return Format::Jpeg;
    if (ext == "wmf" || ext == "emf") return Format::Metafile;
    return Format::Unknown;
}

// Only the leading bytes are compared; data shorter than a signature cannot match it, so an empty
// buffer gives Unknown.
Format FormatOfContents(std::string_view d) {
    if (d.size() >= 2 && d.substr(0, 2) == "BM") return Format::Bmp;
    if (d.size() >= 4 && d.substr(0, 4) == std::string_view("\0\0\1\0", 4)) return Format::Ico;
    if (d.size() >= 3 && d.substr(0, 3) == "\xFF\xD8\xFF") return Format::Jpeg;
    // Placeable and plain Windows metafiles, enhanced metafiles.
    if (d.size() >= 4 && d.substr(0, 4) == "\xD7\xCD\xC6\x9A") return Format::Metafile;
    if (d.size() >= 6 && (d[0] == 1 || d[0] == 2) && d[1] == 0 && d[2] == 9 && d[3] == 0) return Format::Metafile;
    if (d.size() >= 44 && d.substr(0, 4) == std::string_view("\1\0\0\0", 4) && d.substr(40, 4) == " EMF")
        return Format::Metafile;
    return Format::Unknown;
}

// Exception texts are single-byte Windows-1252; file names and Qt's texts arrive as UTF-8 or
// UTF-16.
std::string Shown(const QString& text) { return text.toLatin1().toStdString(); }
std::string Shown(const std::string& utf8) { return Shown(QString::fromStdString(utf8)); }

// Called only for a mismatch, where the format is Bmp, Ico or Jpeg; the default name is never
// reached from there.
const char* FormatName(Format f) {
    switch (f) {
    case Format::Bmp: return "Bitmap-Datei";
    case Format::Ico: return "Symboldatei";
    case Format::Jpeg: return "JPEG-Datei";
    default: return "Bilddatei";
    }
}

// What the user can do about a file that holds no picture the program can read, and about a
// picture too large for the memory.
constexpr const char* kChooseAnother = " Bitte eine andere Bilddatei (BMP, ICO oder JPEG) w\xE4hlen.";
constexpr const char* kChooseSmaller = " Bitte ein kleineres Bild w\xE4hlen oder andere Programme schlie\xDF" "en.";

std::string TheFile(const std::string& shownName) { return "Die Datei \x84" + shownName + "\x93"; }

// Why a file cannot be opened for reading, as a user can act on it.
std::string OpenProblem(const std::string& path) {
    // Called only after opening failed; the tests run in this order, so a missing path is reported
    // as missing before anything else is checked.
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return " gibt es nicht. Bitte Namen und Ordner pr\xFC" "fen.";
    if (info.isDir()) return " ist ein Ordner." + std::string(kChooseAnother);
    if (!info.isFile()) return " ist keine gew\xF6hnliche Datei, sondern ein Ger\xE4t oder eine Pipe." +
                               std::string(kChooseAnother);
    return " kann nicht ge\xF6" "ffnet werden; vielleicht fehlt die Leseberechtigung. Bitte die Berechtigung "
           "pr\xFC" "fen oder eine andere Bilddatei w\xE4hlen.";
}

// DecodeStaged calls this only with Bmp, Ico or Jpeg, so the default branch means JPEG; the JPEG
// decoder gets no name, and its errors are given the file name in DecodeStaged.
TDecodedPicture DecodeKnownFormat(std::string_view data, Format format, const std::string& name,
                                  DecodeProgress progress) {
    switch (format) {
    case Format::Bmp: return {TGraphicKind::Bitmap, DecodeBmp(data, name, progress)};
    case Format::Ico: return {TGraphicKind::Icon, DecodeIco(data, name, progress)};
    default: return {TGraphicKind::Jpeg, DecodeJpeg(data, {}, progress)};
    }
}

// A JPEG of a kind the library cannot decode: what it is, which JPEGs are read and how to make
// this one readable. Empty for a precision no JPEG has (2 to 16 bits exist, 12 the common
// one): that is a damaged frame.
std::string UnsupportedJpegText(const std::string& name, const EJpegUnsupported& e) {
    const std::string file = TheFile(name) + " ist ";
    const std::string save = " Bitte das Bild in einem Bildprogramm ";
    const std::string andOpen = " speichern und diese Datei \xF6" "ffnen.";
    const std::string value = std::to_string(e.Value());
    switch (e.What()) {
    case EJpegUnsupported::Kind::Precision:
        // A precision outside 2 to 16 gives an empty text, so DecodeStaged reports a damaged file
        // instead.
        if (e.Value() < 2 || e.Value() > 16) return {};
        return file + "ein JPEG-Bild mit " + value + " Bit je Farbwert; gelesen werden nur JPEG-Bilder mit 8 Bit je "
               "Farbwert." + save + "mit 8 Bit je Farbwert" + andOpen;
    case EJpegUnsupported::Kind::Lossless:
        return file + "ein verlustfrei komprimiertes JPEG-Bild (Lossless-JPEG); gelesen werden nur JPEG-Bilder mit "
               "der gew\xF6hnlichen, verlustbehafteten Kompression." + save + "als gew\xF6hnliches JPEG-Bild oder "
               "als Bitmap" + andOpen;
    case EJpegUnsupported::Kind::Hierarchical:
        return file + "ein hierarchisch kodiertes JPEG-Bild; gelesen werden nur JPEG-Bilder mit der gew\xF6hnlichen, "
               "nicht hierarchischen Kompression." + save + "als gew\xF6hnliches JPEG-Bild oder als Bitmap" + andOpen;
    case EJpegUnsupported::Kind::Components:
        return file + "ein JPEG-Bild mit " + value + " Farbkomponenten; gelesen werden JPEG-Bilder in Graustufen (1 "
               "Komponente), in Farbe (3) und in CMYK (4)." + save + "in Graustufen oder in Farbe" + andOpen;
    }
    return {};
}

// Metafiles are refused first, whether the name or the contents say so; otherwise the extension
// decides and the contents must agree. Example: "a.jpg" that starts with "BM" gives Jpeg by name
// and Bmp by contents, so it is rejected as an invalid JPEG file.
TDecodedPicture DecodeStaged(std::string_view data, const std::string& fileName, DecodeProgress progress) {
    const std::string name = Shown(fileName);
    const Format byContents = FormatOfContents(data);
    Format format = FormatOfName(fileName);
    if (format == Format::Metafile || byContents == Format::Metafile)
        throw Exception(TheFile(name) +
                        " ist eine Metadatei (WMF/EMF); Metadateien k\xF6nnen nicht gelesen werden. Bitte das Bild "
                        "in einem Zeichenprogramm als BMP oder JPEG speichern und diese Datei \xF6" "ffnen.");
    if (format == Format::Unknown)
        format = byContents;
    if (format == Format::Unknown)
        throw Exception(TheFile(name) + " hat kein bekanntes Bildformat." + kChooseAnother);
    if (byContents != format)
        throw Exception(TheFile(name) + " ist keine g\xFCltige " + FormatName(format) + "." + kChooseAnother);
    try {
        return DecodeKnownFormat(data, format, name, progress);
    } catch (const EPictureLoadCancelled&) {
        throw;
    } catch (const EPictureKindNotRead&) {
        throw;
    } catch (const EJpegTooManyScans& e) {
        throw Exception(TheFile(name) + " ist ein JPEG-Bild aus " + std::to_string(e.Scans()) +
                        " Scans; gelesen werden JPEG-Bilder aus h\xF6" "chstens " + std::to_string(kMaxJpegScans) +
                        " Scans, gew\xF6hnliche Bilder haben einen bis einige Dutzend. Die Datei ist besch\xE4" "digt "
                        "oder absichtlich so erzeugt." + kChooseAnother);
    } catch (const EJpegError& e) {
        // An unsupported JPEG kind with a known text becomes EPictureKindNotRead; any other JPEG
        // error is reported as a damaged file, with the library's message in brackets.
        if (const auto* unsupported = dynamic_cast<const EJpegUnsupported*>(&e)) {
            const std::string text = UnsupportedJpegText(name, *unsupported);
            if (!text.empty()) throw EPictureKindNotRead(text);
        }
        throw Exception(TheFile(name) + " ist besch\xE4" "digt oder unvollst\xE4ndig und kann nicht als JPEG-Bild "
                        "gelesen werden (" + e.Message() + ")." + kChooseAnother);
    } catch (const EPictureTooLarge& e) {
        // Keeps the exception type, so callers can still tell a picture that is too large from
        // other failures.
        throw EPictureTooLarge(TheFile(name) + " kann nicht geladen werden: " + e.Message() + kChooseSmaller);
    } catch (const Exception& e) {
        // The header checks and the reader name the file; they leave the advice to us.
        throw Exception(e.Message() + kChooseAnother);
    }
}

}  // namespace

// With no reading stage, decoding gets the whole progress range from 0 to 1.
TDecodedPicture DecodePictureBytes(const std::string& data, const std::string& fileName,
                                   const PictureProgress& progress) {
    return DecodeStaged(data, fileName, DecodeProgress(progress, 0, 1));
}

namespace {

// Opens a regular file for reading. A pipe or a device is never read: opening one can wait
// for a writer for ever, so it is opened without waiting and looked at first.
bool OpenRegularFile(const std::string& path, QFile& file) {
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; O_CLOEXEC keeps the descriptor
    // out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking is restored only after the file is known to be regular. QFile owns and closes the
    // descriptor only once its open succeeds; on every failure path the descriptor is closed here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace

TDecodedPicture DecodePictureFile(const std::string& path, const PictureProgress& progress) {
    const DecodeProgress whole(progress, 0, 1);
    QFile file;
    if (!OpenRegularFile(path, file))
        throw Exception(TheFile(Shown(path)) + OpenProblem(path));
    const qint64 size = file.size();
    // The limit is checked before anything is allocated. For example, a budget of 1 GiB admits
    // files up to 256 MiB; a negative size, where QFile cannot report one, is refused the same
    // way.
    if (size < 0 || std::uint64_t(size) > PictureMemoryBudget() / 4)
        throw EPictureTooLarge(TheFile(Shown(path)) + " ist zu gro\xDF f\xFCr den freien Arbeitsspeicher." +
                               kChooseSmaller);
    // Read in pieces, so that a large file on a slow disk shows its progress and can be stopped,
    // into memory that the reading fills (not cleared first).
    const std::unique_ptr<char[]> data(new char[std::size_t(size)]);
    // Reading reports into the first tenth of the range, and decoding gets 0.1 to 1.
    DecodeProgress reading = whole.Part(0, 0.1);
    constexpr qint64 kPiece = qint64(4) << 20;
    // For a 10 MiB file the pieces start at 0, 4 and 8 MiB, and the last one is 2 MiB; progress is
    // reported before each piece, and a short read throws.
    for (qint64 at = 0; at < size; at += kPiece) {
        reading.Step(at, size);
        const qint64 n = std::min(kPiece, size - at);
        if (file.read(data.get() + at, n) != n)
            throw Exception(TheFile(Shown(path)) + " kann nicht gelesen werden (Lesefehler)." + kChooseAnother);
    }
    // The view points into data, which is freed when this function returns, so the decoded result
    // must not refer to it.
    return DecodeStaged(std::string_view(data.get(), std::size_t(size)), path, whole.Part(0.1, 1));
}

// Shares the other picture's pixel block rather than copying it; assigning a picture to itself
// does nothing and does not fire OnChange.
void TPicture::Assign(const TPicture* other) {
    if (other == this)
        return;
    if (other == nullptr || !other->HasGraphic()) {
        Clear();
        return;
    }
    pixels_ = other->pixels_;
    kind_ = other->kind_;
    Changed();
}

// Copy on write: a block shared with another picture is copied first, so writes through the
// returned pointer change only this picture. Icon and JPEG kinds give null.
TBitmap* TPicture::Bitmap() {
    if (!HasGraphic() || kind_ != TGraphicKind::Bitmap)
        return nullptr;
    if (pixels_.use_count() > 1)
        pixels_ = std::make_shared<TBitmap>(*pixels_);
    return pixels_.get();
}

// Unlike Bitmap, a shared block is replaced by an empty TBitmap, so the caller must write every
// pixel; neither function calls Changed.
TBitmap* TPicture::BitmapToRewrite() {
    if (!HasGraphic() || kind_ != TGraphicKind::Bitmap)
        return nullptr;
    if (pixels_.use_count() > 1)
        pixels_ = std::make_shared<TBitmap>();
    return pixels_.get();
}

// Moves the pixels out when this picture is their only owner and copies them otherwise, then
// clears the picture, which fires OnChange; with no pixels nothing changes.
TBitmap TPicture::ReleasePixels() {
    if (!pixels_)
        return TBitmap();
    TBitmap pixels = pixels_.use_count() > 1 ? TBitmap(*pixels_) : std::move(*pixels_);
    Clear();
    return pixels;
}

void TPicture::AssignBitmap(TBitmap bitmap) { AssignGraphic(TGraphicKind::Bitmap, std::move(bitmap)); }

// Always allocates a new block, so other pictures that shared the old pixels keep them.
void TPicture::AssignGraphic(TGraphicKind kind, TBitmap pixels) {
    pixels_ = std::make_shared<TBitmap>(std::move(pixels));
    kind_ = kind;
    Changed();
}

// The kind goes back to Bitmap, the same kind an empty picture has.
void TPicture::Clear() {
    pixels_.reset();
    kind_ = TGraphicKind::Bitmap;
    Changed();
}

// Decoding throws before anything is assigned, so a failed load leaves the current graphic in
// place.
void TPicture::LoadFromFile(const std::string& path, const PictureProgress& progress) {
    TDecodedPicture decoded = DecodePictureFile(path, progress);
    AssignGraphic(decoded.kind, std::move(decoded.pixels));
}

// Writes a BMP file whatever the kind, which matches PictureSaveFilter offering only bitmaps.
void TPicture::SaveToFile(const std::string& path) const {
    if (!pixels_)
        throw Exception("Es ist kein Bild zum Speichern da.");
    SaveBitmapToBmpFile(*pixels_, path);
}

void TPicture::Changed() {
    if (OnChange)
        OnChange();
}

// Pairs of label and patterns, all separated by '|'; the extensions are those FormatOfName
// accepts, except the metafile ones.
const char* PictureOpenFilter() {
    return "Alle Bilder|*.bmp;*.dib;*.ico;*.jpg;*.jpeg;*.jpe;*.jfif|Bitmaps|*.bmp;*.dib|Symbole|*.ico|"
           "JPEG-Bilder|*.jpg;*.jpeg;*.jpe;*.jfif";
}

const char* PictureSaveFilter() { return "Bitmaps|*.bmp"; }
