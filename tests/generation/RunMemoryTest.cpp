// The run's memory check counts the memory kept from an earlier program as free: the next
// program writes into it first. A run that runs out of memory all the same gives the editor
// back the program it had.
#include "generation/MainState.h"
#include "generation/ProgramRun.h"
#include "platform/Application.h"
#include "platform/LineStore.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;

std::uint64_t MappedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Under an address-space limit, where a program's memory that is kept counts as mapped.
int LimitAfterALargeProgram() {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(MappedBytes() + 512 * MiB);
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;
    const std::uint64_t before = MaxProgramLines();
    {
        TStrings program;  // about 80 MB of text: a large program, kept when it goes
        for (int i = 0; i < 3'200'000; ++i) program.Add("G1 X123.45 Y234.56 Z-1.5");
    }
    const std::uint64_t after = MaxProgramLines();
    return after + 16 * MiB / 64 >= before ? 0 : 1;
}

TEST(RunMemoryDeathTest, MemoryKeptFromTheLastProgramCountsAsFree) {
    // Its own process, started afresh, so the limit binds nothing else.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LimitAfterALargeProgram()), ::testing::ExitedWithCode(0), "");
}

// Where a run runs out of memory: nowhere, while the pattern writes its points, while the
// optimiser rewrites the program, while the work bitmap is put back, or when the complete
// program is copied to the clipboard.
enum class Strike { Nowhere, Pattern, Optimiser, WorkBitmap, Clipboard };

class StarvedHost : public TestHost {
public:
    Strike strike = Strike::Nowhere;
    std::size_t linesWhenStruck = 0;  // the editor's lines when the memory ran out

    void Arm(std::uint64_t pumps) {
        Application->SetProcessMessagesHook(pumps, [this] { Fail(); });
    }
    void Fail() {
        linesWhenStruck = lines.Count();
        throw std::bad_alloc();
    }
    void RunOptimiser() override {
        if (strike == Strike::Optimiser) Arm(6);  // in the rewrite of the body
        RunHost::RunOptimiser();
    }
    void RestoreWorkBitmap() override {
        if (strike == Strike::WorkBitmap) Fail();
    }
    void CopyProgramToClipboard() override {
        if (strike == Strike::Clipboard) Fail();
        TestHost::CopyProgramToClipboard();
    }
};

TEST(RunOutOfMemory, TheEditorGetsBackTheProgramItHadWithItsSavedMark) {
    const std::vector<std::string> old = {"%", "(SEL=00,O,0,0,5,4,10,2,1,3,0)", "G1 X1 Y1 Z-1 (von Hand)", "M30"};
    const std::pair<Strike, const char*> strikes[] = {{Strike::Nowhere, "nowhere"},
                                                      {Strike::Pattern, "in the pattern"},
                                                      {Strike::Optimiser, "in the optimiser"},
                                                      {Strike::WorkBitmap, "putting back the work bitmap"},
                                                      {Strike::Clipboard, "copying to the clipboard"}};
    for (const auto& [strike, where] : strikes) {
        SCOPED_TRACE(where);
        ResetMainState();
        Application->ResetCounters();
        Main.wst_l = 50;
        Main.wst_b = 40;
        Main.stepX = Main.stepy = 1;
        Main.z_zustellung = -10;
        Main.HeaderLines[0] = "%";
        Main.TrailerLines[0] = "M30";
        Main.WorkBitmap = GreyBitmap(std::vector<std::vector<int>>(5, std::vector<int>(6, 100)));
        Main.PixelsPerMmX = 5.0 / 50;
        Main.PixelsPerMmY = 4.0 / 40;
        Main.ProgramSaved = true;
        StarvedHost host;
        host.FieldsFromSettings(Main);
        host.boxes["Prg_optimieren"] = true;
        host.runOptimiser = true;
        host.strike = strike;
        for (const std::string& line : old) host.lines.Add(line);
        if (strike == Strike::Pattern) host.Arm(100);  // some rows into the pattern

        if (strike == Strike::Nowhere) {
            CreateProgram(host);
            EXPECT_GT(host.lines.Count(), 100u);
            EXPECT_EQ(host.clipboardCopies, 1);
            EXPECT_FALSE(Main.ProgramSaved);
            continue;
        }
        EXPECT_THROW(CreateProgram(host), std::bad_alloc);
        Application->SetProcessMessagesHook(0, nullptr);
        // The run had got far enough to have written lines of its own.
        EXPECT_GT(host.linesWhenStruck, strike == Strike::Optimiser ? 3u : 100u);
        EXPECT_EQ(host.Program(), old);
        EXPECT_EQ(host.clipboardCopies, 0);
        EXPECT_EQ(host.clipboardClears, 0);
        EXPECT_TRUE(Main.ProgramSaved);
        // The settings are put back as after any run.
        EXPECT_EQ(host.fields["stepX"], 1);
        EXPECT_EQ(host.fields["wst_l"], 50);
        EXPECT_EQ(Main.stepy, 1);
        EXPECT_TRUE(host.boxes["Prg_optimieren"]);
    }
    Application->ResetCounters();
}

}  // namespace
