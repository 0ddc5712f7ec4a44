#pragma once
// JPEG pictures decoded by libjpeg (library version 62) into 24-bit bitmaps, with the
// floating-point inverse DCT. Every error of the library becomes an EJpegError with the text
// "JPEG-Fehler #<code>" (the library's message code); the decoder is freed on every path.
// Data that the library would fill in is an error too, not a picture with a grey rest: a file
// or a segment that ends early, a bad Huffman or arithmetic code, a lost restart marker.
// Extra bytes before a marker (which some cameras write) are no error.
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/PictureDecoding.h"

#include <string>
#include <string_view>

// The library could not decode the data: the file is damaged, cut short or no JPEG at all.
class EJpegError : public Exception {
public:
    using Exception::Exception;
};

// A JPEG of a kind the library cannot decode; the text is the library's error as for any
// other, Value() says more: the bits of a sample precision other than 8 (12-bit JPEGs, for
// example), the frame marker of a lossless or hierarchical process, the number of colour
// components when it is none of 1 (grey), 3 (colour) and 4 (CMYK).
class EJpegUnsupported : public EJpegError {
public:
    enum class Kind { Precision, Lossless, Hierarchical, Components };
    EJpegUnsupported(Kind kind, int value, int code)
        : EJpegError("JPEG-Fehler #" + std::to_string(code)), kind_(kind), value_(value) {}
    Kind What() const { return kind_; }
    int Value() const { return value_; }

private:
    Kind kind_;
    int value_;
};

// The most scans (start-of-scan markers) a JPEG may have. Encoders write one (baseline), six
// to ten (the usual progressive scripts) or a few dozen (optimised progressions); hundreds
// only come from a file made to keep a decoder busy, each scan costing a pass over the
// whole picture.
constexpr int kMaxJpegScans = 256;

// A JPEG of more scans than kMaxJpegScans, refused before its scans are decoded.
class EJpegTooManyScans : public EJpegError {
public:
    explicit EJpegTooManyScans(int scans) : EJpegError("zu viele Scans"), scans_(scans) {}
    int Scans() const { return scans_; }

private:
    int scans_;
};

struct TJpegDecodeOptions {
    // Scaled decoding: the picture comes out at 1/ScaleDenominator of its size (1, 2, 4, 8).
    int ScaleDenominator = 1;
    // Colour quantisation for 8-bit displays: at most 256 colours (two-pass, Floyd-Steinberg
    // dithered), still delivered as a 24-bit bitmap.
    bool Quantize8Bit = false;
};

// Decodes a whole JPEG file held in memory. Checks the picture's size against the memory
// budget (PictureMemory.h, EPictureTooLarge) and its scan count against kMaxJpegScans before
// anything of that size is allocated, and allocates the picture only once its first rows
// decoded, so that a frame far larger than its data is refused at once. Stops as progress
// says; the progress of a picture of several scans follows the scans read.
TBitmap DecodeJpeg(std::string_view data, const TJpegDecodeOptions& options = {}, DecodeProgress progress = {});
