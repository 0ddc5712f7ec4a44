/*
 * Turns a design into pixels for three uses: a bitmap file picked in a save dialog, the printer
 * picked in the print dialog, and a bitmap sized from the workpiece and tool radius for the main
 * window. Export and print both draw through ComposeClient into a white bitmap of the editor's
 * client size. That bitmap is dropped when the drawing is cancelled. Both return before any
 * drawing when there is no object or a dialog is cancelled.
 */
#include "designer/DesignOutput.h"

#include "platform/BmpFile.h"
#include "platform/Exception.h"
#include "platform/IntlSource.h"
#include "platform/PictureMemory.h"
#include "platform/Services.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <cmath>

// Exception messages hold Windows-1252 bytes, as the umlaut escapes in RenderDesignForImport show,
// so they are converted to UTF-8 before they reach MessageDlg.
static std::string FromLibraryText(const std::string& text) {
    return Win1252ToQString(text).toUtf8().toStdString();
}

// Nothing when the drawing is cancelled.
static std::optional<TBitmap> ComposeClient(TDesign& design, int clientWidth, int clientHeight) {
    // A client size of 0 or below still gives a 1 x 1 bitmap, and the same clamped width is passed
    // as the scale.
    TBitmap image(std::max(1, clientWidth), std::max(1, clientHeight));  // a new bitmap is white
    if (!design.PutAlltobitmap(image, std::max(1, clientWidth)))
        return std::nullopt;
    return image;
}

bool FileExportExecute(TDesign& design, int clientWidth, int clientHeight) {
    if (design.FensterAnzahl < 1)
        return false;
    FileDialogRequest request;
    request.title = "Export As Metafile";
    request.filter = "*.bmp|*.bmp";
    request.defaultExt = "bmp";
    const auto name = Services().SaveFileName(request);
    if (!name)
        return false;
    try {
        const std::optional<TBitmap> image = ComposeClient(design, clientWidth, clientHeight);
        if (!image)
            return false;
        SaveBitmapToBmpFile(*image, *name);
    } catch (const Exception& e) {
        MessageDlg(FromLibraryText(e.Message()), mtError, mbOK);
        return false;
    }
    return true;
}

bool FilePrintExecute(TDesign& design, int clientWidth, int clientHeight) {
    if (design.FensterAnzahl < 1)
        return false;
    QPrinter& printer = Printer();
    // The print dialog: the user picks the printer (or a PDF file) the page goes to.
    if (!Services().PrintDialog(printer))
        return false;
    // The print dialog comes before the composing, so a cancelled dialog costs no drawing.
    const std::optional<TBitmap> composed = ComposeClient(design, clientWidth, clientHeight);
    if (!composed)
        return false;
    const QImage image = composed->ToImage();
    QPainter painter;
    if (!painter.begin(&printer)) {
        MessageDlg("Der Drucker kann nicht gestartet werden.", mtError, mbOK);
        return false;
    }
    // Centred in device pixels: a 4960-pixel-wide page and an 800-pixel image give x = 2080. An
    // image larger than the page gets a negative offset and is cut on both sides.
    const int x = (printer.width() - image.width()) / 2;
    const int y = (printer.height() - image.height()) / 2;
    painter.drawImage(QPoint(x, y), image);
    painter.end();
    return true;
}

std::optional<TBitmap> RenderDesignForImport(TDesign& design, double length, double width,
                                             double toolRadius, int clientWidth) {
    // Written as !(r > 0) so that a NaN radius is rejected as well.
    if (!(toolRadius > 0) || !std::isfinite(toolRadius))
        throw Exception("Der Werkzeugradius muss gr\xF6\xDF" "er als 0 sein.");
    const double w = std::nearbyint(length / toolRadius);
    const double h = std::nearbyint(width / toolRadius);
    // Rejects zero and NaN sizes and any size beyond int, so the casts below are defined. For
    // example, length 100 and radius 0.3 give w = 333.
    if (!(w >= 1 && h >= 1 && w < 2147483647.0 && h < 2147483647.0))
        throw Exception("Das Design ergibt bei diesem Werkzeugradius kein Bild.");
    // The memory check comes before the bitmap is made.
    CheckPictureFitsMemory(std::int64_t(w), std::int64_t(h));
    TBitmap target{int(w), int(h)};
    if (!design.PutAlltobitmap(target, clientWidth))
        return std::nullopt;
    return target;
}
