// Saving a 36-million-line program (about 900 MB) to a file in the current folder and loading
// it back, with the progress the window gives them (it lets events through and reads the clock
// at every report). bench/compare_programfiles.sh runs these alternately with `wc -l` and
// `dd` + `mv` on the same file.
#include "ApplicationMain.h"

#include "mainwindow/ProgramFiles.h"
#include "platform/Application.h"
#include "platform/LineStore.h"

#include <QDir>
#include <QFileInfo>

#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <string>

namespace {

// Appends n as text, with at least `digits` digits.
char* PutNumber(char* at, int n, int digits = 1) {
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    for (int pad = digits - int(end - buf); pad > 0; --pad) *at++ = '0';
    for (const char* c = buf; c < end; ++c) *at++ = *c;
    return at;
}

// Lines of the form "G1 X12.3 Y45.6 Z-7.89", 6001 rows of 6000 points.
const TStrings& BigProgram() {
    static TStrings lines;
    if (lines.Count() == 0) {
        char buf[64];
        for (int row = 0; row < 6001; ++row) {
            for (int col = 0; col < 6000; ++col) {
                char* at = buf;
                for (const char c : std::string_view("G1 X")) *at++ = c;
                at = PutNumber(at, col / 10);
                *at++ = '.';
                at = PutNumber(at, col % 10);
                for (const char c : std::string_view(" Y")) *at++ = c;
                at = PutNumber(at, row / 10);
                *at++ = '.';
                at = PutNumber(at, row % 10);
                for (const char c : std::string_view(" Z-")) *at++ = c;
                at = PutNumber(at, (col * 7 + row) % 10);
                *at++ = '.';
                at = PutNumber(at, (col * 13) % 100, 2);
                lines.Add(std::string_view(buf, std::size_t(at - buf)));
            }
        }
    }
    return lines;
}

const char* const kProgramName = "bench_program.cnc";
std::string Folder() { return QDir::currentPath().toStdString() + "/"; }
std::string Target() { return Folder() + kProgramName; }
// The program file was written by this run (and is removed by the load that reads it).
bool wroteTarget = false;

// What the window's meter does at every report but the drawing: the events are let through,
// the clock is read. Counts the reports.
std::uint64_t reports = 0;
const WorkProgress kLikeTheWindow = [](double) {
    Application->ProcessMessages();
    benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    ++reports;
    return true;
};

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_SaveProgram(benchmark::State& state) {
    const TStrings& lines = BigProgram();
    reports = 0;
    for (auto _ : state) {
        SaveRequest r;
        r.count = 1;
        r.directory = Folder();
        r.names = {kProgramName};
        r.progress = kLikeTheWindow;
        if (SaveProgram(r, lines) != 0) state.SkipWithError("save failed");
    }
    wroteTarget = true;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(lines.TextLength()));
    state.counters["lines"] = double(lines.Count());
    state.counters["reports"] = double(reports) / double(state.iterations());
}
BENCHMARK(BM_SaveProgram)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same program split into three parts framed by header and trailer lines.
void BM_SaveSplitProgram(benchmark::State& state) {
    const TStrings& lines = BigProgram();
    SaveRequest r;
    r.count = 3;
    r.directory = Folder();
    r.names = ProgramListNames("bench_part", 3);
    r.headerLines = {"(Fraxilon CNC-Programm)", "G21", "G90", "F600", "S10000 M3"};
    r.trailerLines = {"M5", "M30"};
    r.progress = kLikeTheWindow;
    for (auto _ : state) {
        if (SaveProgram(r, lines) != 0) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(lines.TextLength()));
    for (const std::string& name : r.names) QDir().remove(QString::fromStdString(r.directory + name));
}
BENCHMARK(BM_SaveSplitProgram)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A program loaded after another one as large: the store's memory is held from the first
// load, as it is when a user opens one program after another, so the figure is the reading
// and splitting of the file (compare `wc -l` on the same file). A program file written by the
// save benchmark of this run is removed afterwards; one that was there before stays.
void BM_LoadProgram(benchmark::State& state) {
    if (!QFileInfo::exists(QString::fromStdString(Target()))) {
        state.SkipWithError("no program file: run BM_SaveProgram first");
        return;
    }
    {
        TStrings before;
        if (!LoadProgramFile(Target(), before)) state.SkipWithError("load failed");
    }
    std::uint64_t lines = 0;
    std::size_t storeBytes = 0;
    reports = 0;
    for (auto _ : state) {
        TStrings loaded;
        if (!LoadProgramFile(Target(), loaded, kLikeTheWindow)) state.SkipWithError("load failed");
        lines += loaded.Count();
        storeBytes = loaded.MemoryBytes();
    }
    state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    state.counters["store_MiB"] = double(storeBytes) / double(1 << 20);
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
    state.counters["reports"] = double(reports) / double(state.iterations());
    if (wroteTarget) QDir().remove(QString::fromStdString(Target()));
}
BENCHMARK(BM_LoadProgram)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
