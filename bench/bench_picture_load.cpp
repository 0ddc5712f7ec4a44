// The two longest picture waits: "Bild laden" of a 12000 x 12000 JPEG as the main window does
// it, from the command to the shown preview (decode, picture control, work bitmap, preview),
// and the decode of an 8000 x 6000 24-bit bitmap file.
//
// FRAXILON_BENCH_JPEG and FRAXILON_BENCH_BMP name the files to use (the comparison script
// bench/compare_picture_load.sh passes the ones it times the reference tools on); without them
// the benchmark writes its own pictures of those sizes into a temporary folder first.
//
// Counters: copies_held is what the take-over leaves held (resident memory after it less
// before, with only a small picture loaded before), copies_peak the most it held meanwhile,
// both in 24-bit copies of the picture.
#include "effects/FxImage.h"
#include "generation/MainState.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/OtherWindows.h"
#include "mainwindow/PreviewImage.h"
#include "platform/Picture.h"

#include "../tests/support/ScriptedServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

constexpr int kJpegSide = 12000;
constexpr int kBmpWidth = 8000, kBmpHeight = 6000;

// A photograph-like picture: smooth gradients with fine texture, so that the JPEG's entropy
// data is not trivial.
QImage MakePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const unsigned texture = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 27;
            p[0] = uchar((x / 47 + texture) & 0xFF);
            p[1] = uchar((y / 31 + texture) & 0xFF);
            p[2] = uchar(((x + y) / 97 + texture) & 0xFF);
        }
    }
    return image;
}

QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

std::string GivenOrMade(const char* variable, const char* name, int width, int height, const char* format) {
    if (const char* given = std::getenv(variable)) return given;
    const std::string path = Scratch().path().toStdString() + "/" + name;
    if (!QFileInfo::exists(QString::fromStdString(path)))
        MakePicture(width, height).save(QString::fromStdString(path), format, 90);
    return path;
}

std::string BigJpeg() { return GivenOrMade("FRAXILON_BENCH_JPEG", "gross.jpg", kJpegSide, kJpegSide, "JPG"); }
std::string BigBmp() { return GivenOrMade("FRAXILON_BENCH_BMP", "gross.bmp", kBmpWidth, kBmpHeight, "BMP"); }

std::string SmallBmp() {
    const std::string path = Scratch().path().toStdString() + "/klein.bmp";
    if (!QFileInfo::exists(QString::fromStdString(path)))
        MakePicture(64, 48).save(QString::fromStdString(path), "BMP");
    return path;
}

// Resident memory of this process, now and at its peak since ResetPeak, in bytes.
std::int64_t StatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) {
            std::istringstream fields(line.substr(std::string(key).size()));
            std::int64_t kb = 0;
            fields >> kb;
            return kb * 1024;
        }
    return 0;
}
std::int64_t ResidentBytes() { return StatusBytes("VmRSS:"); }
std::int64_t PeakResidentBytes() { return StatusBytes("VmHWM:"); }
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The main window as the program starts it, shown, with scripted dialogs and message boxes.
struct ShownWindow {
    ScriptedServices services;
    TForm2 form2;
    TAboutBox about;
    TForm3 form3;
    Tform_paint paint;
    Tform1 form1;
    bool created = false;

    ShownWindow() {
        ResetMainState();
        created = form1.FormCreate();
        form1.SetWindows(&form2, &about, &form3, &paint);
        form1.resize(1200, 800);
        form1.show();
        form1.FormActivate();
        QApplication::processEvents();
    }
    ~ShownWindow() { form1.SetProcessEnd(nullptr); }

    void Load(const std::string& path) {
        services.openNames.push_back(path);
        form1.bild_laden->click();
        // The preview painted: what the user waits for.
        form1.Image0->repaint();
        QApplication::processEvents();
    }
};

void BM_TakeOverJpeg12000(benchmark::State& state) {
    const std::string big = BigJpeg(), small = SmallBmp();
    ShownWindow window;
    if (!window.created) {
        state.SkipWithError("the shipped files were not found");
        return;
    }
    const double pictureBytes = 3.0 * kJpegSide * kJpegSide;
    double held = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Load(small);  // the large picture of the round before is let go
        ResetPeak();
        const std::int64_t before = ResidentBytes();
        state.ResumeTiming();
        window.Load(big);
        state.PauseTiming();
        if (window.form1.Picture().Picture().Width() != kJpegSide || !window.services.boxes.empty()) {
            state.SkipWithError(window.services.boxes.empty() ? "the picture was not taken over"
                                                              : window.services.boxes.front().text.c_str());
            return;
        }
        held = double(ResidentBytes() - before) / pictureBytes;
        peak = double(PeakResidentBytes() - before) / pictureBytes;
        state.ResumeTiming();
    }
    state.counters["copies_held"] = held;
    state.counters["copies_peak"] = peak;
}
BENCHMARK(BM_TakeOverJpeg12000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeBmp24Bit8000x6000(benchmark::State& state) {
    const std::string path = BigBmp();
    for (auto _ : state) {
        TDecodedPicture decoded = DecodePictureFile(path);
        benchmark::DoNotOptimize(decoded.pixels.ScanLine(0));
        if (decoded.pixels.Width() != kBmpWidth) {
            state.SkipWithError("wrong size");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kBmpWidth) * kBmpHeight * 3);
}
BENCHMARK(BM_DecodeBmp24Bit8000x6000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include "ShippedFilesMain.h"
