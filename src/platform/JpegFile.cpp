#include "platform/JpegFile.h"

#include "platform/PictureMemory.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to
// the guarded step that called into the library. The progress monitor jumps there too when
// the decode is to stop. Nothing with a destructor lives between the jump and its target
// (the steps are plain calls into C code).
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code = 0;
    bool stopped = false;
    int tooManyScans = 0;  // the scans counted when more than kMaxJpegScans were met
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = err->pub.msg_code;
    std::longjmp(err->jump, 1);
}

// Warnings after which the library fills in data it does not have (grey rows, blocks of
// wrong colour) are errors: a damaged picture must not pass as a picture. The others (extra
// bytes before a marker, unknown JFIF or Adobe versions, a damaged ICC profile) are ignored.
void EmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0) return;  // trace messages
    switch (err->pub.msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: ErrorExit(cinfo);
    default: ++err->pub.num_warnings;
    }
}

void OutputMessage(j_common_ptr) {}

// The library's progress over its passes, handed to the caller's progress; when that says
// stop, the decode jumps out like an error.
struct ProgressMonitor {
    jpeg_progress_mgr pub{};
    DecodeProgress* progress = nullptr;
    double done = 0;
    // A picture of several scans: how many there are, the scan being read and the pass
    // counter where it began.
    int scans = 0;
    int scan = 0;
    long scanStart = 0;
};

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// The share of the first pass done while the scans of a picture of several scans are read:
// the library's own pass counter guesses the scan count and is of no use for many scans.
double ScansShare(j_common_ptr cinfo, ProgressMonitor& m) {
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number != m.scan) {
        m.scan = d->input_scan_number;
        m.scanStart = m.pub.pass_counter;
    }
    const double rows = std::max<double>(d->total_iMCU_rows, 1);
    const double inScan = std::clamp(double(m.pub.pass_counter - m.scanStart) / rows, 0.0, 1.0);
    return std::clamp((std::max(m.scan, 1) - 1 + inScan) / m.scans, 0.0, 1.0);
}

void MonitorProgress(j_common_ptr cinfo) {
    auto* m = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
    // The scans are counted before the decode; a file that holds more after all stops here.
    const int scan = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
    if (scan > kMaxJpegScans) {
        reinterpret_cast<ErrorManager*>(cinfo->err)->tooManyScans = std::max(scan, m->scans);
        JumpOut(cinfo);
    }
    const jpeg_progress_mgr& p = m->pub;
    const bool readingScans = m->scans > 1 && p.completed_passes == 0;
    const double pass = readingScans   ? ScansShare(cinfo, *m)
                        : p.pass_limit > 0 ? double(p.pass_counter) / double(p.pass_limit)
                                           : 0;
    // The library may add a pass it did not count at first: the part done never goes back.
    m->done = std::clamp((p.completed_passes + pass) / std::max(p.total_passes, 1), m->done, 1.0);
    constexpr std::int64_t kUnits = 1 << 20;
    if (!m->progress->Report(std::int64_t(m->done * kUnits), kUnits)) {
        reinterpret_cast<ErrorManager*>(cinfo->err)->stopped = true;
        JumpOut(cinfo);
    }
}

// The scans of a JPEG file, counted as the library's marker reader meets them: a segment is
// skipped by its length, a scan's coded data runs up to the next marker (FF followed by
// neither 00, a restart marker nor another FF), and the end marker ends the count.
int CountScans(std::string_view d) {
    constexpr auto kMarker = '\xFF';
    const auto byte = [&](std::size_t at) { return unsigned(std::uint8_t(d[at])); };
    int scans = 0;
    std::size_t at = 2;  // after the start marker
    while ((at = d.find(kMarker, at)) != std::string_view::npos) {
        while (at < d.size() && byte(at) == 0xFF) ++at;  // fill bytes
        if (at >= d.size()) break;
        const unsigned marker = byte(at++);
        if (marker == 0xD9) break;  // end of picture
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (at + 2 > d.size()) break;
        at += byte(at) << 8 | byte(at + 1);
        if (marker != 0xDA) continue;
        ++scans;
        for (; (at = d.find(kMarker, at)) != std::string_view::npos && at + 1 < d.size(); at += 2) {
            const unsigned next = byte(at + 1);
            if (next != 0x00 && (next < 0xD0 || next > 0xD7)) break;
        }
    }
    return scans;
}

// The decompressor, its error manager and its progress monitor; the destructor frees what
// the library holds.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    ProgressMonitor monitor;
    bool created = false;
    ~Decoder() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Runs step with the library's fatal errors caught; false when the library gave up or the
// decode was stopped.
template <class Step>
bool Guarded(Decoder& d, Step&& step) {
    if (setjmp(d.err.jump))
        return false;
    step();
    return true;
}

// What ended a guarded step that returned false.
[[noreturn]] void Fail(const Decoder& d, const DecodeProgress& progress) {
    if (d.err.stopped)
        progress.Rethrow();
    if (d.err.tooManyScans)
        throw EJpegTooManyScans(d.err.tooManyScans);
    using Kind = EJpegUnsupported::Kind;
    const int value = d.err.pub.msg_parm.i[0];
    if (d.err.code == JERR_BAD_PRECISION)
        throw EJpegUnsupported(Kind::Precision, value, d.err.code);
    if (d.err.code == JERR_SOF_UNSUPPORTED) {
        // Frame markers C3, C7, CB, CF: lossless; C5, C6, CD, CE: hierarchical DCT.
        if ((value & 0xF3) == 0xC3) throw EJpegUnsupported(Kind::Lossless, value, d.err.code);
        if (value == 0xC5 || value == 0xC6 || value == 0xCD || value == 0xCE)
            throw EJpegUnsupported(Kind::Hierarchical, value, d.err.code);
    }
    throw EJpegError("JPEG-Fehler #" + std::to_string(d.err.code));
}

// Adobe CMYK data is stored inverted: the stored value is the amount of paper left.
inline std::uint8_t FromInvertedCmyk(unsigned ink, unsigned k) { return std::uint8_t(ink * k / 255); }

// One decoded row of colour indexes (quantized) or of inverted CMYK as B, G, R; other pictures
// are decoded as B, G, R straight into the bitmap's rows.
void ConvertRow(const jpeg_decompress_struct& cinfo, const JSAMPLE* in, std::uint8_t* out, int width) {
    const bool quantized = cinfo.quantize_colors;
    JSAMPARRAY map = cinfo.colormap;
    const bool grey = cinfo.out_color_components == 1;
    for (int x = 0; x < width; ++x, out += 3) {
        if (quantized) {
            const int i = in[x];
            out[0] = map[grey ? 0 : 2][i];
            out[1] = map[grey ? 0 : 1][i];
            out[2] = map[0][i];
        } else {
            const JSAMPLE* p = in + 4 * x;
            out[0] = FromInvertedCmyk(p[2], p[3]);
            out[1] = FromInvertedCmyk(p[1], p[3]);
            out[2] = FromInvertedCmyk(p[0], p[3]);
        }
    }
}

}  // namespace

TBitmap DecodeJpeg(std::string_view data, const TJpegDecodeOptions& options, DecodeProgress progress) {
    Decoder d;
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = ErrorExit;
    d.err.pub.emit_message = EmitMessage;
    d.err.pub.output_message = OutputMessage;
    d.monitor.pub.progress_monitor = MonitorProgress;
    d.monitor.progress = &progress;
    if (!Guarded(d, [&] {
            jpeg_create_decompress(&d.cinfo);
            d.created = true;
            d.cinfo.progress = &d.monitor.pub;
        }))
        Fail(d, progress);
    const int denominator = options.ScaleDenominator;
    bool severalScans = false;
    if (!Guarded(d, [&] {
            jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<unsigned long>(data.size()));
            jpeg_read_header(&d.cinfo, TRUE);
            d.cinfo.dct_method = JDCT_FLOAT;
            d.cinfo.scale_num = 1;
            d.cinfo.scale_denom = unsigned(denominator == 2 || denominator == 4 || denominator == 8
                                               ? denominator
                                               : 1);
            const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
            d.cinfo.out_color_space = cmyk ? JCS_CMYK : options.Quantize8Bit ? JCS_RGB : JCS_EXT_BGR;
            if (options.Quantize8Bit && !cmyk) {
                d.cinfo.quantize_colors = TRUE;
                d.cinfo.desired_number_of_colors = 256;
                d.cinfo.two_pass_quantize = TRUE;
                d.cinfo.dither_mode = JDITHER_FS;
            }
            jpeg_calc_output_dimensions(&d.cinfo);
            severalScans = jpeg_has_multiple_scans(&d.cinfo);
        }))
        Fail(d, progress);
    // Grey, colour and CMYK have one, three and four components; the library has no colour
    // conversion for any other count.
    const int components = d.cinfo.num_components;
    if (components != 1 && components != 3 && components != 4)
        throw EJpegUnsupported(EJpegUnsupported::Kind::Components, components, JERR_CONVERSION_NOTIMPL);
    if (severalScans) {
        d.monitor.scans = CountScans(data);
        if (d.monitor.scans > kMaxJpegScans)
            throw EJpegTooManyScans(d.monitor.scans);
    }

    CheckPictureFitsMemory(d.cinfo.output_width, d.cinfo.output_height);
    const int width = int(d.cinfo.output_width);
    // The first row decodes before the picture is allocated: a frame that claims far more
    // than its data holds ends here, before gigabytes are filled.
    JSAMPARRAY line = nullptr;
    if (!Guarded(d, [&] {
            jpeg_start_decompress(&d.cinfo);
            line = (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE,
                                                JDIMENSION(width * d.cinfo.output_components), 1);
            jpeg_read_scanlines(&d.cinfo, line, 1);
        }))
        Fail(d, progress);
    // Every row is written by the decode, which takes the picture's memory as it goes.
    TBitmap bitmap(width, int(d.cinfo.output_height), TPixelFormat::pf24bit, TBitmap::PixelsToWrite{});
    // B, G, R rows go straight into the bitmap; indexes and CMYK are converted row by row.
    const bool direct = d.cinfo.out_color_space == JCS_EXT_BGR;
    if (direct)
        std::memcpy(bitmap.ScanLine(0), line[0], std::size_t(width) * 3);
    else
        ConvertRow(d.cinfo, line[0], bitmap.ScanLine(0), width);
    if (!Guarded(d, [&] {
            constexpr int kRowsAtOnce = 4;
            JSAMPROW rows[kRowsAtOnce];
            while (d.cinfo.output_scanline < d.cinfo.output_height) {
                const int y = int(d.cinfo.output_scanline);
                if (!direct) {
                    jpeg_read_scanlines(&d.cinfo, line, 1);
                    ConvertRow(d.cinfo, line[0], bitmap.ScanLine(y), width);
                    continue;
                }
                const int n = std::min(kRowsAtOnce, int(d.cinfo.output_height) - y);
                for (int i = 0; i < n; ++i)
                    rows[i] = bitmap.ScanLine(y + i);
                jpeg_read_scanlines(&d.cinfo, rows, JDIMENSION(n));
            }
            jpeg_finish_decompress(&d.cinfo);
        }))
        Fail(d, progress);
    progress.Step(1, 1);
    return bitmap;
}
