// Where the parts of a split program join: the safe height a program gives itself.
#include "generation/PartJoint.h"
#include "platform/LineStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The Z of the first rapid that moves Z alone above the surface, before anything leads
// sideways; as the program writes it, whatever its numbering and blanks.
TEST(PartJoint, AProgramsSafeHeightIsItsFirstRise) {
    const struct {
        const char* name;
        std::vector<std::string> program;
        const char* word;  // nullptr: none of its own
        double value;
    } cases[] = {
        {"after the header and the parameter line", {"%", "(SEL=00,O,0,0,50,40,10,2,1,9,0)", "G21 G90", "G0 Z10", "G0 X1 Y1"}, "Z10", 10},
        {"after the arc-centre line and a stop", {"%", "G90.1", "M0", "G0 Z2.5 ", "G0 X0 Y0"}, "Z2.5", 2.5},
        {"numbered, without blanks", {"%", "N1G0Z1.25", "N2G0X0Y0"}, "Z1.25", 1.25},
        {"on the motion of a line before", {"G0", "Z3", "X1 Y1"}, "Z3", 3},
        {"a comment names no axis", {"G0 Z4 (X1 Y1)", "G1 X1"}, "Z4", 4},
        {"a move to the surface is no rise", {"G0 Z0", "G0 Z5", "G0 X1 Y1"}, "Z5", 5},
        {"sideways first", {"%", "G0 X0 Y0 Z1", "G0 Z1"}, nullptr, 0},
        {"an arc first", {"G90.1", "G3 I1 J0", "G0 Z1"}, nullptr, 0},
        {"a feed up is no rapid", {"G1 Z5", "G0 X1 Y1"}, nullptr, 0},
        {"a Z without a motion in force", {"Z5", "G0 X1 Y1"}, nullptr, 0},
        {"below the surface", {"G0 Z-1", "G1 X1 Y1"}, nullptr, 0},
        {"no move at all", {"%", "M30"}, nullptr, 0},
    };
    for (const auto& c : cases) {
        TStrings lines;
        for (const std::string& line : c.program) lines.Add(line);
        const std::optional<SafeHeight> safe = OwnSafeHeight(lines);
        ASSERT_EQ(safe.has_value(), c.word != nullptr) << c.name;
        if (!safe) continue;
        EXPECT_EQ(safe->word, c.word) << c.name;
        EXPECT_EQ(safe->value, c.value) << c.name;
    }
}

}  // namespace
