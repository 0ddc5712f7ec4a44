// A program saved in parts: every part, run alone from a controller's start state, rises
// before it moves sideways and cuts what its lines cut in the whole program. The whole program is replayed once with a stop put in at
// every part boundary, so that its cut falls into the parts' pieces; each part file is
// replayed on its own. A part after the first may add only the feed down to where the part
// before ended; a part but the last only the rise out of the material at its end. Parts
// without arcs run so on grbl's rules too.
#include "generation/GoldenSupport.h"
#include "generation/MainState.h"
#include "generation/ProgramChecks.h"
#include "generation/ProgramRewrites.h"
#include "generation/ProgramRun.h"
#include "generation/Strategies.h"
#include "generation/TestHost.h"
#include "generation/ToolpathReplay.h"
#include "mainwindow/ProgramFiles.h"

#include "SmallDepthPicture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kHeader = {"(Teil)", "G21 G90", "F600", "S10000 M3"};
const std::vector<std::string> kTrailer = {"M5", "M30"};

struct ProgramCase {
    const char* name;
    int strategy;
    bool arcs;
    bool optimise;
    int passes;
};

const ProgramCase kPrograms[] = {
    {"rows", 0, false, false, 1},          {"rows_optimised", 0, false, true, 1},
    {"rows_3_passes", 0, false, false, 3}, {"rows_optimised_3_passes", 0, false, true, 3},
    {"circle_arcs", 1, true, false, 1},    {"circle_arcs_optimised", 1, true, true, 3},
    {"rows_drill", 4, false, false, 1},    {"rows_drill_optimised", 4, false, true, 3},
};

void RunProgram(TestHost& host, const ProgramCase& c) {
    static const golden::Picture picture = SmallDepthPicture();
    golden::RunSetup setup{c.strategy, &picture, 50, 40, 10, -10, -10.0 / c.passes, 4, 4, 1, 1, 0.05, 2, 0, 0,
                           "()", {"zustellung_optimieren", "stoppen"}, kHeader, kTrailer};
    if (c.optimise) setup.boxes.push_back("Prg_optimieren");
    if (c.arcs) setup.boxes.push_back("bogen_IJ");
    setup.previewWidth = 50;
    setup.previewHeight = 40;
    setup.centrePxX = 25;
    setup.centrePxY = 20;
    golden::Prepare(host, setup);
    Main.HeaderLineCount = std::int32_t(kHeader.size());
    Main.TrailerLineCount = std::int32_t(kTrailer.size());
    host.runOptimiser = true;
    CreateProgram(host, BuiltInStrategies());
}

std::vector<CutStep> WithoutEnd(std::vector<CutStep> cut) {
    if (!cut.empty() && cut.back().kind == CutStep::End) cut.pop_back();
    return cut;
}

constexpr double kSafe = 1;
const ControllerRules kLinuxCnc{Controller::LinuxCnc};
const ToolPoint kStart{0, 0, 100};

TEST(SplitParts, EveryPartAloneCutsWhatItCutsInTheWholeProgram) {
    for (const ProgramCase& c : kPrograms) {
        TestHost host;
        RunProgram(host, c);
        ASSERT_TRUE(host.messageTexts.empty()) << c.name << ": " << host.messageTexts.front();
        const TStrings& program = host.lines;
        ASSERT_GT(program.Count(), 30u) << c.name;
        for (const int count : {3, 7, 13}) {
            SCOPED_TRACE(testing::Message() << c.name << " in " << count << " parts");
            const std::vector<LineRange> ranges = SplitProgram(program.Count(), count);

            // The whole program's cut, cut into the parts' pieces, with the tool's place at each
            // boundary (the stop put in there).
            ToolpathReplay whole(0.01, kStart, kLinuxCnc);
            std::vector<std::size_t> boundaries;  // index of the stop that opens part k (k >= 1)
            for (std::size_t i = 0; i < program.Count(); ++i) {
                for (std::size_t k = 1; k < ranges.size(); ++k) {
                    if (ranges[k].first == i && boundaries.size() < k) {
                        whole.Line("M0");
                        boundaries.push_back(whole.Cut().size() - 1);
                    }
                }
                whole.Line(program.Line(i));
            }
            whole.Finish();
            ASSERT_EQ(whole.FirstRefusal(), "");
            ASSERT_EQ(boundaries.size(), ranges.size() - 1);
            const std::vector<CutStep> wholeCut = WithoutEnd(whole.Cut());

            QTemporaryDir dir;
            SaveRequest r;
            r.count = count;
            r.directory = dir.path().toStdString() + "/";
            r.names = ProgramListNames("teil", count);
            r.headerLines = kHeader;
            r.trailerLines = kTrailer;
            r.safeHeight = kSafe;
            r.decimals = 2;
            ASSERT_EQ(SaveProgram(r, program), 0);

            std::size_t bodyLines = 0;
            for (std::size_t k = 0; k < ranges.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "part " << k);
                TStrings part;
                ASSERT_TRUE(LoadProgramFile(r.directory + r.names[k], part));
                const bool last = k + 1 == ranges.size();
                bodyLines += ranges[k].end - ranges[k].first;

                const std::size_t from = k == 0 ? 0 : boundaries[k - 1] + 1;
                const std::size_t to = last ? wholeCut.size() : boundaries[k];
                std::vector<CutStep> expected;
                if (k > 0) {
                    const ToolPoint at = wholeCut[from - 1].to;
                    if (at.z < kSafe) expected.push_back({CutStep::Feed, {at.x, at.y, kSafe}, at, 0, 0, 0});
                }
                expected.insert(expected.end(), wholeCut.begin() + std::ptrdiff_t(from), wholeCut.begin() + std::ptrdiff_t(to));
                if (!last) {
                    const ToolPoint at = wholeCut[to].to;
                    if (at.z < 0) expected.push_back({CutStep::RapidInMaterial, at, {at.x, at.y, kSafe}, 0, 0, 0});
                }

                ToolpathReplay alone(0.01, kStart, kLinuxCnc);
                alone.Replay(part);
                EXPECT_EQ(alone.FirstRefusal(), "");
                EXPECT_TRUE(alone.EndReached());
                EXPECT_EQ(FirstCutDifference(expected, WithoutEnd(alone.Cut())), "");
                if (!c.arcs) {
                    // grbl, which starts in G0 after a reset, runs the part as LinuxCNC does.
                    ToolpathReplay grbl(0.01, kStart, {Controller::Grbl});
                    grbl.Replay(part);
                    EXPECT_EQ(grbl.FirstRefusal(), "");
                    EXPECT_EQ(FirstCutDifference(expected, WithoutEnd(grbl.Cut())), "");
                }
                // The trailer lines (the spindle's stop) run with the tool out of the material.
                if (!last) {
                    EXPECT_GE(alone.Cut().back().to.z, kSafe);
                }
                // The part's own lines are the whole program's, its other lines header and trailer
                // lines, the arc-centre line and at most three lines in and one out.
                EXPECT_LE(part.Count(), kHeader.size() + 1 + 3 + (ranges[k].end - ranges[k].first) + 1 +
                                            (last ? 0 : kTrailer.size()));
            }
            EXPECT_EQ(bodyLines, program.Count());
        }
    }
}

// A part runs from wherever the tool was left, spindle on: wherever a part boundary falls, the
// part rises straight up to the program's own safe height before its first sideways move, also
// where the parts before it have placed no X or Y yet (the part then opens with the program's
// first move over to the work: "G0 X0 Y0", "G0 X0 Y0 Z2.5", "X0 Y0" leaning on a G0, numbered
// "N7G0X0Y0"). Short programs are split into as many parts as they have lines, so a boundary
// falls before every line. The window's G0-Hub (1) differs from the one the program was made
// with (2.5): the joints take the program's.
TEST(SplitParts, EveryPartRisesBeforeItsFirstSidewaysMove) {
    enum class Form { Plain, Optimised, NumberedWithoutBlanks };
    const struct {
        const char* name;
        int strategy;
        double step;  // Bahnabstand and Punktabstand
    } patterns[] = {{"rows", 0, 10}, {"columns", 9, 10}, {"circle", 1, 4}, {"labyrinth", 8, 5}};
    static const golden::Picture picture = SmallDepthPicture();
    constexpr double kProgramsSafe = 2.5;
    for (const auto& pattern : patterns) {
        for (const bool contour : {false, true}) {
            for (const bool stops : {false, true}) {
                for (const Form form : {Form::Plain, Form::Optimised, Form::NumberedWithoutBlanks}) {
                    SCOPED_TRACE(testing::Message() << pattern.name << (contour ? ", contour" : "")
                                                    << (stops ? ", stops" : "") << ", form " << int(form));
                    TestHost host;
                    golden::RunSetup setup{pattern.strategy, &picture, 20, 15, 10, -6, -3, pattern.step, pattern.step, 1, kProgramsSafe,
                                           0.05, 2, 0, 0, "()", {}, kHeader, kTrailer};
                    if (contour) setup.boxes.push_back("kante_fraesen");
                    if (stops) setup.boxes.push_back("stoppen");
                    if (form == Form::Optimised) setup.boxes.push_back("Prg_optimieren");
                    setup.previewWidth = 20;
                    setup.previewHeight = 15;
                    setup.centrePxX = 10;
                    setup.centrePxY = 7;
                    golden::Prepare(host, setup);
                    host.runOptimiser = form == Form::Optimised;
                    CreateProgram(host, BuiltInStrategies());
                    ASSERT_TRUE(host.messageTexts.empty()) << host.messageTexts.front();
                    if (form == Form::NumberedWithoutBlanks) {
                        host.boxes["zeilen_nr"] = true;
                        host.boxes["leerzeichen"] = true;
                        option_runClick(host);
                    }
                    const TStrings& program = host.lines;
                    ASSERT_GT(program.Count(), 20u);
                    ASSERT_LT(program.Count(), 120u);

                    QTemporaryDir dir;
                    SaveRequest r;
                    r.count = int(program.Count());
                    r.directory = dir.path().toStdString() + "/";
                    r.names = ProgramListNames("teil", r.count);
                    r.headerLines = kHeader;
                    r.trailerLines = kTrailer;
                    r.safeHeight = 1;
                    ASSERT_EQ(SaveProgram(r, program), 0);
                    for (std::size_t k = 0; k < r.names.size(); ++k) {
                        TStrings part;
                        ASSERT_TRUE(LoadProgramFile(r.directory + r.names[k], part));
                        std::vector<std::string> lines;
                        for (std::size_t i = 0; i < part.Count(); ++i) lines.push_back(part.Get(i));
                        EXPECT_TRUE(program_checks::RisesBeforeItsFirstSidewaysMove(lines, kProgramsSafe))
                            << "part " << k << " of " << r.count << ", after line " << k << " ["
                            << program.Line(k) << "]";
                    }
                }
            }
        }
    }
}

}  // namespace
