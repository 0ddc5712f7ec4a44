// The configuration reader on file contents: blocks, the twenty values by position, number
// parsing, damaged values and read errors.
#include "generation/MainState.h"
#include "mainwindow/ConfigFile.h"
#include "mainwindow/TextFileLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds an init block with CRLF line ends: the marker line, then the twenty key=value lines in
// the order the reader takes them. The keys differ from those in other tests here (such as "wst_d"
// against "d"), because the reader goes by position, not by key. Other tests pass a different
// marker or splice single lines into this text.
std::string InitBlock(const std::string& marker = "[init]") {
    return marker +
           "\r\nlang=de.lng\r\nmsg=meld.txt\r\nhelp=hilfe.html\r\nl=300\r\nb=200\r\nd=8\r\nsx=2\r\n"
           "sy=3\r\ntiefe=-6\r\nf=1.5\r\ndz=0.1\r\nkomma=3\r\ng0=2\r\nklammern=()\r\nrand=4\r\n"
           "minstep=0.2\r\nsr=7\r\nsh=9\r\nsw=30\r\nzu=-2\r\n";
}

// Reads into the global Main. failAt makes the reader report a read error at that line index,
// counted from 0; kNever never fails.
ConfigStatus Read(const std::string& bytes, std::size_t failAt = TextLineReader::kNever) {
    TextLineReader in(bytes, failAt);
    return ReadConfiguration(in, Main);
}

// ReadConfiguration writes into the global Main, and several tests expect start values such as
// wst_d 10. So each test starts from a fresh state.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override { ResetMainState(); }
};

// With CRLF input the reader must drop the '\r'; otherwise "de.lng\r" would not equal "de.lng".
TEST_F(ConfigFile, ReadsTheTwentyValuesByPositionWithCrLfLines) {
    ASSERT_EQ(Read(InitBlock()), ConfigStatus::Ok);
    EXPECT_EQ(Main.LanguageFileName, "de.lng");
    EXPECT_EQ(Main.MessageFileName, "meld.txt");
    EXPECT_EQ(Main.HelpFileName, "hilfe.html");
    EXPECT_EQ(Main.DefaultLength, 300);
    EXPECT_EQ(Main.DefaultWidth, 200);
    EXPECT_EQ(Main.wst_d, 8);
    EXPECT_EQ(Main.stepX, 2);
    EXPECT_EQ(Main.stepy, 3);
    EXPECT_EQ(Main.max_tiefe, -6);
    EXPECT_EQ(Main.faktor, 1.5);
    EXPECT_EQ(Main.min_deltaZ, 0.1);
    EXPECT_EQ(Main.komma, 3);
    EXPECT_EQ(Main.zg0, 2);
    EXPECT_EQ(Main.CommentBrackets, "()");
    EXPECT_EQ(Main.rundrum_mm, 4);
    EXPECT_EQ(Main.MinStep, 0.2);
    EXPECT_EQ(Main.SimRadius, 7);
    EXPECT_EQ(Main.SimCuttingHeight, 9);
    EXPECT_EQ(Main.SimTipAngle, 30);
    EXPECT_EQ(Main.z_zustellung, -2);
}

// Thickness is the sixth value, after language, message and help file and the two default sizes.
// An empty value gives 0, but anything not wholly a number keeps the start value: a decimal comma,
// a unit, "inf", or a line with no '='. Spaces before and after the number are accepted.
TEST_F(ConfigFile, NumbersOfTheThicknessValue) {
    struct Case {
        const char* line;
        double expected;  // a malformed number takes the start value 10
    } cases[] = {
        {"wst_d= 12.5", 12.5}, {"wst_d=1e2", 100}, {"wst_d=2.5E-1", 0.25},  {"wst_d=+3", 3},
        {"wst_d=", 0},         {"wst_d=1,5", 10},  {"wst_d=12mm", 10},       {"dicke", 10},
        {"wst_d=inf", 10},     {"wst_d=12.5  ", 12.5},
    };
    for (const Case& c : cases) {
        ResetMainState();
        // The five placeholder lines fill positions one to five, so c.line lands on the thickness.
        const std::string file = std::string("[init]\nl\nm\nh\n4\n5\n") + c.line + "\n";
        EXPECT_EQ(Read(file), ConfigStatus::Ok) << c.line;
        EXPECT_EQ(Main.wst_d, c.expected) << c.line;
    }
}

// A value that its field cannot show in full, or does not take, is listed with its line, the
// range the field takes and the field's default, which the setting takes instead: field and
// run agree. So is a value that is no number (it used to give the default without a word),
// and one written with a decimal comma is told apart. An empty value is 0.
TEST_F(ConfigFile, ValuesThatDoNotFitTheirFieldsTakeTheFieldsDefault) {
    using enum ConfigValueFault;
    // setting is a pointer to member, so one table covers different fields. low and high are the
    // range the report must carry; no-number faults carry 0 and 0.
    struct Case {
        const char* line;     // replaces the line of the same key in InitBlock()
        double MainState::*setting;
        double expected;
        bool reported;
        double low, high;
        ConfigValueFault fault = Misfit;
    };
    // Pairs of cases mark the edges: 99999.999 is accepted and 100000 reported, -9999.999 accepted
    // and -10000 reported. A decimal comma is named only when the value is otherwise a number with
    // a single comma. "2,5 mm" and "1,000,5" count as plain no-numbers.
    const Case cases[] = {
        {"sx=100000", &MainState::stepX, 5, true, 0, 99999.999},
        {"sx=1e308", &MainState::stepX, 5, true, 0, 99999.999},
        {"sx=99999.999", &MainState::stepX, 99999.999, false, 0, 0},
        {"l=-1", &MainState::DefaultLength, 600, true, 0, 99999.999},
        {"d=-0.5", &MainState::wst_d, 10, true, 0, 99999.999},
        {"tiefe=-10000", &MainState::max_tiefe, -10, true, -9999.999, 99999.999},
        {"tiefe=-9999.999", &MainState::max_tiefe, -9999.999, false, 0, 0},
        {"f=99999.9991", &MainState::faktor, 1, true, -9999.999, 99999.999},
        {"sw=123456", &MainState::SimTipAngle, 45, true, 0, 99999.999},
        {"zu=-2e5", &MainState::z_zustellung, 0, true, -9999.999, 99999.999},
        {"sx=2,5", &MainState::stepX, 5, true, 0, 0, DecimalComma},
        {"sx= 2,5", &MainState::stepX, 5, true, 0, 0, DecimalComma},
        {"sx=7 mm", &MainState::stepX, 5, true, 0, 0, NotANumber},
        {"sx=2,5 mm", &MainState::stepX, 5, true, 0, 0, NotANumber},
        {"sx=abc", &MainState::stepX, 5, true, 0, 0, NotANumber},
        {"sx=1,000,5", &MainState::stepX, 5, true, 0, 0, NotANumber},
        {"tiefe=-3,5", &MainState::max_tiefe, -10, true, 0, 0, DecimalComma},
        {"sw=inf", &MainState::SimTipAngle, 45, true, 0, 0, NotANumber},
        {"minstep=0,2", &MainState::MinStep, 0, true, 0, 0, DecimalComma},
        {"minstep=klein", &MainState::MinStep, 0, true, 0, 0, NotANumber},
        {"d=", &MainState::wst_d, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResetMainState();
        std::string file = InitBlock();
        // The key is the text up to and including '=', e.g. "sx=" from "sx=100000". Searching for
        // "\n" + key anchors it to a line start, so it cannot match the tail of a longer key. The
        // +1 steps past the '\n'.
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find('=') + 1);
        const std::size_t at = file.find("\n" + key) + 1;
        // Replaces only up to the '\r', so the line keeps its CRLF end: "sx=2\r\n" becomes
        // "sx=100000\r\n".
        file.replace(at, file.find('\r', at) - at, c.line);
        std::vector<ConfigValueProblem> problems;
        TextLineReader in(file);
        // Problems are reported through the optional out-parameter. The status stays Ok however
        // many values are bad.
        ASSERT_EQ(ReadConfiguration(in, Main, &problems), ConfigStatus::Ok);
        EXPECT_EQ(Main.*c.setting, c.expected);
        // One entry for each bad line. Accepted boundary values and an empty value give none.
        ASSERT_EQ(problems.size(), c.reported ? 1u : 0u);
        if (!c.reported) continue;
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_EQ(problems[0].low, c.low);
        EXPECT_EQ(problems[0].high, c.high);
        EXPECT_EQ(problems[0].used, c.expected);
        EXPECT_FALSE(problems[0].wholeNumbers);
        EXPECT_EQ(problems[0].fault, c.fault);
    }
    // The decimals field takes whole numbers 0 to 3 with default 2. So 300 and 4 are too large, -1
    // too small and 1.5 not whole, and all four fall back to 2.
    for (const char* value : {"300", "4", "-1", "1.5"}) {
        SCOPED_TRACE(value);
        ResetMainState();
        std::string file = InitBlock();
        file.replace(file.find("komma=3"), 7, std::string("komma=") + value);
        std::vector<ConfigValueProblem> problems;
        TextLineReader in(file);
        ASSERT_EQ(ReadConfiguration(in, Main, &problems), ConfigStatus::Ok);
        EXPECT_EQ(Main.komma, 2);  // 300 would otherwise give 44
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(problems[0].wholeNumbers);
        EXPECT_EQ(problems[0].high, 3);
    }
    // Decimals that are no number are named too, and the program still starts with 2.
    for (const auto& [value, fault] : {std::pair{"zwei", NotANumber}, std::pair{"2,0", DecimalComma}}) {
        SCOPED_TRACE(value);
        ResetMainState();
        Main.komma = 3;
        std::string file = InitBlock();
        file.replace(file.find("komma=3"), 7, std::string("komma=") + value);
        std::vector<ConfigValueProblem> problems;
        TextLineReader in(file);
        ASSERT_EQ(ReadConfiguration(in, Main, &problems), ConfigStatus::Ok);
        EXPECT_EQ(Main.komma, 2);
        ASSERT_EQ(problems.size(), 1u);
        // Decimals is the twelfth value: lang, msg, help, l, b, d, sx, sy, tiefe, f, dz, then
        // komma.
        EXPECT_EQ(problems[0].position, 12);
        EXPECT_EQ(problems[0].used, 2);
        EXPECT_EQ(problems[0].fault, fault);
    }
}

// Each entry is built as position, line, low, high, wholeNumbers, used and fault, with fault
// Misfit when omitted. A whole-number field is worded as "die ganzen Zahlen".
TEST_F(ConfigFile, TheWarningNamesEachEntryItsFieldsRangeAndTheDefault) {
    std::vector<ConfigValueProblem> problems = {{7, "Bahnabstand=100000", 0, 99999.999, false, 5},
                                                {12, "Nachkommastellen=7", 0, 3, true, 2}};
    EXPECT_EQ(ConfigProblemsText(problems),
              "In der Konfigurationsdatei „Fraxilon.ini“ stehen Werte, die nicht in ihr Feld passen; statt ihrer "
              "gilt der Vorgabewert des Feldes:\n"
              "„Bahnabstand=100000“ (Wert 7 im init-Block): das Feld nimmt 0 bis 99999.999, es gilt 5.\n"
              "„Nachkommastellen=7“ (Wert 12 im init-Block): das Feld nimmt die ganzen Zahlen 0 bis 3, es gilt 2.\n"
              "Bitte die Werte in der Konfigurationsdatei berichtigen.");
    // Values that are no number: the decimal comma is named with the value as it must be written.
    problems = {{7, "Bahnabstand=2,5", 0, 0, false, 5, ConfigValueFault::DecimalComma},
                {8, "Punktabstand=7 mm", 0, 0, false, 5, ConfigValueFault::NotANumber}};
    // The heading follows the fault kinds present. A decimal-comma entry also shows the value
    // rewritten with a point.
    EXPECT_EQ(ConfigProblemsText(problems),
              "In der Konfigurationsdatei „Fraxilon.ini“ stehen Werte, die keine Zahl sind; statt ihrer gilt der "
              "Vorgabewert des Feldes:\n"
              "„Bahnabstand=2,5“ (Wert 7 im init-Block) ist keine Zahl, es gilt 5. Das Komma ist wohl aus Gewohnheit "
              "als deutsches Dezimalzeichen geschrieben; die Datei verlangt einen Dezimalpunkt: „2.5“.\n"
              "„Punktabstand=7 mm“ (Wert 8 im init-Block) ist keine Zahl, es gilt 5.\n"
              "Bitte die Werte in der Konfigurationsdatei berichtigen.");
    // Adding a Misfit to the no-number entries switches the heading to the combined wording.
    // rfind(..., 0) == 0 checks only that the text starts this way.
    problems.push_back({12, "Nachkommastellen=7", 0, 3, true, 2});
    EXPECT_EQ(ConfigProblemsText(problems).rfind("In der Konfigurationsdatei „Fraxilon.ini“ stehen Werte, die keine "
                                                 "Zahl sind oder nicht in ihr Feld passen; statt ihrer gilt der "
                                                 "Vorgabewert des Feldes:\n„Bahnabstand=2,5“",
                                                 0),
              0u);
}

// A block starts at any line containing its marker, even " x cnctop= y", and ends at "###".
// Comments, blank lines and text between blocks, such as "frei", are skipped. Header entries
// beyond the count are left empty.
TEST_F(ConfigFile, HeaderAndTrailerBlocks) {
    const std::string file =
        "; kommentar\n\n  x cnctop= y\n%\n(KOPF)\n###\nfrei\ncncbuttom=\nM30\n###\n";
    ASSERT_EQ(Read(file), ConfigStatus::Ok);
    EXPECT_EQ(Main.HeaderLineCount, 2);
    EXPECT_EQ(Main.HeaderLines[0], "%");
    EXPECT_EQ(Main.HeaderLines[1], "(KOPF)");
    EXPECT_EQ(Main.HeaderLines[2], "");
    EXPECT_EQ(Main.TrailerLineCount, 1);
    EXPECT_EQ(Main.TrailerLines[0], "M30");
}

// The header keeps at most ten lines. H11 and H12 are then read as ordinary lines and ignored, and
// the "###" after them ends nothing.
TEST_F(ConfigFile, AHeaderOfTwelveLinesKeepsTenAndReadsTheRestAsOrdinaryLines) {
    std::string file = "cnctop=\n";
    for (int i = 1; i <= 12; ++i) file += "H" + std::to_string(i) + "\n";
    file += "###\n";
    ASSERT_EQ(Read(file), ConfigStatus::Ok);
    EXPECT_EQ(Main.HeaderLineCount, 10);
    EXPECT_EQ(Main.HeaderLines[9], "H10");
    // An eleventh line that holds a marker starts its block.
    file = "cnctop=\n";
    for (int i = 1; i <= 10; ++i) file += "H" + std::to_string(i) + "\n";
    file += "cncbuttom=\nT1\n###\n";
    ASSERT_EQ(Read(file), ConfigStatus::Ok);
    EXPECT_EQ(Main.TrailerLineCount, 1);
    EXPECT_EQ(Main.TrailerLines[0], "T1");
}

// Values missing at the end of the file read as empty: 0 for numbers and "" for text. A malformed
// value, by contrast, keeps its start value.
TEST_F(ConfigFile, AnInitBlockOfFiveLinesReadsTheRestAsEmpty) {
    ASSERT_EQ(Read("[init]\nl=a.lng\nm=b.txt\nh=c.html\nl=10\nb=20\n"), ConfigStatus::Ok);
    EXPECT_EQ(Main.DefaultWidth, 20);
    EXPECT_EQ(Main.wst_d, 0);
    EXPECT_EQ(Main.stepX, 0);
    EXPECT_EQ(Main.komma, 0);
    EXPECT_EQ(Main.CommentBrackets, "");
    EXPECT_EQ(Main.z_zustellung, 0);
}

// "[Init]" does not match, so nothing is read and the start values stay. A comment line containing
// the lower-case word "init" does start the block.
TEST_F(ConfigFile, TheInitMarkerIsCaseSensitiveAndMayStandAnywhere) {
    ASSERT_EQ(Read(InitBlock("[Init]")), ConfigStatus::Ok);
    EXPECT_EQ(Main.LanguageFileName, "");
    EXPECT_EQ(Main.wst_d, 10);
    ResetMainState();
    ASSERT_EQ(Read(InitBlock("; werte: init folgt")), ConfigStatus::Ok);
    EXPECT_EQ(Main.LanguageFileName, "de.lng");
}

// With no header block found, the header table is cleared, while settings keep their start values.
TEST_F(ConfigFile, AFileWithoutBlocksKeepsTheSettingsAndEmptiesTheLineTables) {
    Main.HeaderLines[0] = "alt";
    ASSERT_EQ(Read("nur text\n\n"), ConfigStatus::Ok);
    EXPECT_EQ(Main.HeaderLines[0], "");
    EXPECT_EQ(Main.wst_d, 10);
}

// Line indices of this file: 0 "x", 2 "H1", 6 "T2", 8 "[init]", 10 "msg=meld.txt". Only a failure
// after the init marker gives DefectInInit.
TEST_F(ConfigFile, ReadErrorsInEveryPartOfTheFile) {
    const std::string file = "x\ncnctop=\nH1\n###\ncncbuttom=\nT1\nT2\n###\n" + InitBlock();
    struct Case {
        std::size_t failAt;
        ConfigStatus expected;
    } cases[] = {
        {0, ConfigStatus::Defect},        // an ordinary line
        {2, ConfigStatus::Defect},        // inside the header block
        {6, ConfigStatus::Defect},        // inside the trailer block: no longer taken for success
        {10, ConfigStatus::DefectInInit}, // a value line
    };
    for (const Case& c : cases) {
        ResetMainState();
        EXPECT_EQ(Read(file, c.failAt), c.expected) << c.failAt;
    }
}

// CRLF, LF and a lone CR each end one line, and CRLF yields no extra empty line. Bytes that are
// not UTF-8 are read as Windows-1252 and given back as UTF-8.
TEST(TextLineReader, LineEndsCodePagesAndTheCutAfter255Characters) {
    TextLineReader in("a\r\nb\nc\rd\r\n\xE4\xF6\n");  // the last line in Windows-1252
    std::string line;
    std::vector<std::string> lines;
    while (in.Next(line) == TextLineReader::Result::Line) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "äö"}));

    // The byte order mark is skipped, and the cut counts characters, not bytes. 254 'a' plus the
    // two-byte 'ü' make 255 characters, so "zz" is dropped.
    TextLineReader utf8("\xEF\xBB\xBF" + std::string(254, 'a') + "ü" + "zz\n");
    ASSERT_EQ(utf8.Next(line), TextLineReader::Result::Line);
    EXPECT_EQ(line, std::string(254, 'a') + "ü");
}

}  // namespace
