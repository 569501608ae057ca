/*
 * Feeds short interface source texts to the compiler and checks either the messages it gives or
 * the records it writes. Problems runs the parser and then the compiler on one text and returns
 * the joined messages, and on request the compiled files. The tests on the output decode records
 * straight from the definition bytes, finding each table by stepping over the header and the
 * tables before it: templates, dialogs, screens.
 */
#include "content/kit/InterfaceCompiler.h"
#include "engine/ui/XciFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses and compiles one source text; the messages joined, empty when it compiled.
std::string Problems(const std::string& text, InterfaceFiles* files = nullptr) {
    InterfaceSourceSet sources;
    std::vector<std::string> errors;
    InterfaceFiles compiled;
    // The && keeps the compiler from running on a source set that failed to parse.
    const bool ok = ParseInterfaceSource(text, "test.txt", sources, errors) && CompileInterface(sources, compiled, errors);
    // Copied whether or not it compiled, so a caller must see an empty result before decoding the
    // bytes; the tests below do this with ASSERT_EQ.
    if (files != nullptr) *files = compiled;
    std::string joined;
    for (const std::string& error : errors) joined += error + "\n";
    // A refusal without a message, or a message from a run that reports success, fails here
    // whatever the calling test looks for.
    EXPECT_EQ(ok, joined.empty()) << joined;
    return joined;
}

// Both texts end inside their template's section, so a key added after them belongs to that
// template until the next header.
const std::string kButton = "[template 5]\nkind = button\nstyle = text\nsize = 10 10\n";
const std::string kBar = "[template 6]\nkind = scrollbar\nstyle = vertical\nsize = 10 50\n";

}  // namespace

TEST(InterfaceCompiler, MistakesInTheSourcesAreReportedWithTheirLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Each message is a fragment to find in the output. Only those starting with test.txt check
    // the place as well: the unknown kind is on the second line, so it must read test.txt:2.
    const Case cases[] = {
        {"unknown kind", "[template 1]\nkind = knob\nstyle = 1\nsize = 1 1\n", "test.txt:2: unknown kind"},
        {"style of another kind", "[template 1]\nkind = label\nstyle = vertical\nsize = 1 1\n", "unknown style"},
        {"key the kind does not take", "[template 1]\nkind = label\nstyle = plain\nsize = 1 1\nrowheight = 4\n",
         "test.txt:5: a label takes no \"rowheight\""},
        {"no size", "[template 1]\nkind = label\nstyle = plain\n", "needs a size"},
        {"no kind", "[template 1]\nstyle = plain\n", "needs a kind and a style"},
        {"template twice", kButton + kButton, "template 5 is declared twice"},
        {"control without template", "[dialog 3]\ncontrol = 77 0 0 0 0\n", "no template 77"},
        {"control said twice", kButton + "[dialog 3]\ncontrol = 5 0 0 0 0\ncontrol = 5 0 1 1 0\n", "appears twice"},
        {"too long a text", kButton + "text = \"" + std::string(71, 'x') + "\"\n", "longer than 70"},
        {"not in code page 1252", kButton + "text = \"\xE2\x82\xAC\xE2\x98\x83\"\n", "text"},
        {"missing list line", kButton + "text = 4 0\n", "string list 4 has no line 0"},
        {"nine lines", "[strings 2]\nline = a\nline = b\nline = c\nline = d\nline = e\nline = f\nline = g\n"
                       "line = h\nline = i\n",
         "at most 8 lines"},
        {"list without row height", "[template 1]\nkind = list\nstyle = text\nsize = 9 9\n", "needs a row height"},
        {"list with a button for a bar",
         kButton + "[template 1]\nkind = list\nstyle = text\nsize = 9 9\nrowheight = 3\nscrollbar = 5\n",
         "not a scroll bar template"},
        {"bar missing from the dialog",
         kBar + "[template 1]\nkind = list\nstyle = text\nsize = 9 9\nrowheight = 3\nscrollbar = 6\n"
                "[dialog 0]\ncontrol = 1 0 0 0 0\n",
         "needs scroll bar 6 sub-index 0"},
        {"bad colour", "[template 1]\nkind = shape\nstyle = fill\nsize = 1 1\ncolours = 1 2 300\n", "colour"},
        {"bad section", "[panel 3]\n", "a section is"},
        {"key outside a section", "kind = button\n", "outside any section"},
        {"hot key too big", kButton + "hotkey = 465\n", "hot key"},
        {"backwards range", kBar + "range = 5 1\n", "lower end"},
        {"dialog key", "[dialog 1]\nwidth = 3\n", "a dialog takes"},
        {"screen without backdrop", "[screen 1]\nimages = 1\n", "needs a backdrop"},
        {"screen with an unknown template", "[screen 1]\nbackdrop = black\ntemplate = 44\n", "no template 44"},
    };
    for (const Case& c : cases) {
        const std::string problems = Problems(c.text);
        EXPECT_NE(problems.find(c.message), std::string::npos) << c.what << ":\n" << problems;
    }
}

TEST(InterfaceCompiler, OwnTextsFillListsOfEightAboveTheNumberedOnes) {
    std::string text = "[strings 240]\nline = numbered\n";
    // id % 9 makes t1 to t8 for ids 1 to 8, t0 for 9 and t1 again for 10: nine different texts
    // from ten templates. List 240 is taken, so t1 goes to 241.0, t8 to 241.7 and t0 to 242.0.
    for (int id = 1; id <= 10; ++id) {
        text += "[template " + std::to_string(id) + "]\nkind = label\nstyle = plain\nsize = 5 5\ntext = \"t" +
                std::to_string(id % 9) + "\"\n";
    }
    InterfaceFiles files;
    ASSERT_EQ(Problems(text, &files), "");
    const XciHeaderRecord header = DecodeXciHeader(files.definition.data());
    // Nine distinct texts: lists 241 (eight) and 242 (one); the same text is stored once.
    EXPECT_EQ(header.stringListCount, 243);
    const std::string strings(files.strings.begin(), files.strings.end());
    // The empty lists below 240 have records in the definition but no lines in the strings file.
    EXPECT_EQ(strings.substr(0, strings.find('\n') + 1), "[0240.0] numbered\r\n");
    EXPECT_NE(strings.find("[0241.7] t8\r\n"), std::string::npos);
    EXPECT_NE(strings.find("[0242.0] t0\r\n"), std::string::npos);
    // The first and the last match are the same one, so t1 is written once.
    EXPECT_EQ(strings.find("t1\r\n"), strings.rfind("t1\r\n"));

    const size_t templates = kXciHeaderSize;
    // Record 9 is template 10, whose t1 must point at the line template 1 already made.
    const ControlTemplate tenth = ControlTemplateFromRecord(
        DecodeXciControlTemplate(files.definition.data() + templates + 9 * kXciControlTemplateSize));
    EXPECT_EQ(tenth.textList, 241);
    EXPECT_EQ(tenth.textLine, 0);
}

TEST(InterfaceCompiler, TheFileHasTheMinimumRecordsAndPadsWithEmptyOnes) {
    InterfaceFiles files;
    // Dialogs and screens sit at the index of their number, so dialog 400 makes 401 records and
    // screen 9 makes 10. Templates are not padded.
    ASSERT_EQ(Problems("[dialog 400]\nposition = 3 4\n[screen 9]\nbackdrop = colour\ncolours = 1 2 3\n", &files), "");
    const XciHeaderRecord header = DecodeXciHeader(files.definition.data());
    EXPECT_EQ(header.templateCount, 0);
    EXPECT_EQ(header.dialogCount, 401);
    EXPECT_EQ(header.screenCount, 10);
    EXPECT_EQ(header.stringListCount, kMinimumStringLists);
    EXPECT_TRUE(files.strings.empty());
    const uint8_t* dialogs = files.definition.data() + kXciHeaderSize;
    // A padding record still carries its own number, here 7.
    const XciDialogTemplateRecord padded = DecodeXciDialogTemplate(dialogs + 7 * kXciDialogTemplateSize);
    EXPECT_EQ(padded.number, 7);
    EXPECT_EQ(padded.controlCount, 0);
    const XciDialogTemplateRecord last = DecodeXciDialogTemplate(dialogs + 400 * kXciDialogTemplateSize);
    EXPECT_EQ(last.x, 3);
    const uint8_t* screens = dialogs + 401 * kXciDialogTemplateSize;
    // Screen 0 was never declared; its padding record has a black backdrop.
    EXPECT_EQ(DecodeXciScreen(screens).kind, kBackdropBlack);
    const XciScreenRecord ninth = DecodeXciScreen(screens + 9 * kXciScreenSize);
    EXPECT_EQ(ninth.kind, kBackdropColour);
    EXPECT_EQ(ninth.colours[0][2], 3);
}
