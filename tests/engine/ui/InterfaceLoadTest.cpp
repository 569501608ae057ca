/*
 * Tests how InterfaceManager reads a definition file and its strings file: lookups after a good
 * load, error codes after a bad one, limits on extreme values, and the timer and quit request.
 * Most damaged inputs start as a copy of the fixture's bytes; Layout finds the record to change,
 * Put32 overwrites a field, and Reload loads the result into a new manager. The field offsets are
 * written out as numbers, so they must follow any change of the format. The last test compiles the
 * shipped interface sources instead.
 */
#include "engine/ui/XciFormat.h"
#include "tests/engine/ui/InterfaceTestFixture.h"

#include "platform/fs/PlatformFileSystem.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

using uitest::FixtureInterface;
using uitest::InterfaceTest;

// Writes the low byte first: -1 becomes FF FF FF FF. The cast to unsigned comes before the shift
// so that negative values shift in zeros. Nothing checks the range, so at + 3 must lie inside the
// bytes.
void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

// Where each table of a definition file starts.
struct Layout {
    // The header holds the four counts at 36, 40, 44 and 48, in the order of the tables.
    explicit Layout(const std::vector<uint8_t>& bytes)
        : templates(Get32(bytes, 36)), dialogs(Get32(bytes, 40)), screens(Get32(bytes, 44)),
          lists(Get32(bytes, 48)) {}
    // Each table starts where the one before it ends, so each function builds on the previous one
    // with that table's count. n may equal the count, which gives the end of the table.
    size_t Template(int32_t n) const { return kXciHeaderSize + n * kXciControlTemplateSize; }
    size_t Dialog(int32_t n) const { return Template(templates) + n * kXciDialogTemplateSize; }
    size_t Screen(int32_t n) const { return Dialog(dialogs) + n * kXciScreenSize; }
    size_t List(int32_t n) const { return Screen(screens) + n * kXciStringListSize; }
    int32_t templates;
    int32_t dialogs;
    int32_t screens;
    int32_t lists;
};

class InterfaceLoad : public InterfaceTest {
protected:
    // Writes a definition file and strings file, and loads them into a fresh manager.
    bool Reload(const std::vector<uint8_t>& definition, const std::vector<uint8_t>& strings) {
        // The old manager is destroyed before its files are replaced and the new one is made, so
        // the two never overlap. The device, window and queue stay those of SetUp.
        mManager.reset();
        InterfaceFiles files;
        files.definition = definition;
        files.strings = strings;
        WriteInterface(files);
        mManager = std::make_unique<InterfaceManager>();
        (void)mManager->SetLanguageFolder("English\\");
        // On failure the manager stays in mManager, so the caller can read its error through Ui().
        return mManager->Load("Vel4Int.xci", mDevice.get(), uitest::RecordOwnerDraw);
    }
    // Takes messages off the queue until one of that number for that window comes.
    bool TakeMessage(uint32_t number, WindowHandle window, uintptr_t wParam) {
        WindowMessage message{};
        // Messages that do not match are removed and lost, so expected messages must be asked for
        // in the order they arrive.
        while (mQueue.Peek(&message, true)) {
            if (message.message == number && message.window == window && message.wParam == wParam) return true;
        }
        return false;
    }
    void ExpectEmptyTables() {
        EXPECT_EQ(Ui().GetTemplateCount(), 0);
        EXPECT_EQ(Ui().GetDialogCount(), 0);
        EXPECT_EQ(Ui().GetScreenCount(), 0);
        EXPECT_EQ(Ui().GetStringListCount(), 0);
        EXPECT_EQ(Ui().GetDialog(0), nullptr);
        EXPECT_FALSE(Ui().IsLoaded());
    }
};

}  // namespace

TEST_F(InterfaceLoad, TheFixtureLoadsWithItsTextsResolved) {
    EXPECT_TRUE(Ui().IsLoaded());
    EXPECT_GE(Ui().GetDialogCount(), kMinimumDialogs);
    EXPECT_GE(Ui().GetScreenCount(), kMinimumScreens);
    EXPECT_GE(Ui().GetStringListCount(), kMinimumStringLists);

    const ControlTemplate* button = Ui().FindControlTemplate(103);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->text, nullptr);
    EXPECT_STREQ(button->text, "AAAAAAA");
    EXPECT_EQ(Ui().FindControlTemplate(102)->text, nullptr);
    EXPECT_STREQ(Ui().FindControlTemplate(201)->labelText, "Zero");
    EXPECT_STREQ(Ui().GetXciString(0, 1), "  padded  ");
    EXPECT_STREQ(Ui().GetXciString(1, 0), "Tip one");

    const DialogControl* tooltipped = Ui().FindControl(1, 106, 1);
    ASSERT_NE(tooltipped, nullptr);
    // A control keeps its tooltip as a list and line number, while its template is already
    // resolved to a pointer, as the next check shows.
    EXPECT_STREQ(Ui().GetXciString(tooltipped->tooltipList, tooltipped->tooltipLine), "Second");
    EXPECT_EQ(tooltipped->controlTemplate, Ui().FindControlTemplate(106));
}

// Texts answer a bad index with an empty string, so the result can be printed unchecked, while
// records answer with null.
TEST_F(InterfaceLoad, LookupsOutsideTheTablesFindNothing) {
    EXPECT_STREQ(Ui().GetXciString(-1, 0), "");
    EXPECT_STREQ(Ui().GetXciString(0, 2), "");
    EXPECT_STREQ(Ui().GetXciString(0, -1), "");
    EXPECT_STREQ(Ui().GetXciString(Ui().GetStringListCount(), 0), "");
    EXPECT_EQ(Ui().GetDialog(-1), nullptr);
    EXPECT_EQ(Ui().GetDialog(Ui().GetDialogCount()), nullptr);
    EXPECT_EQ(Ui().GetScreenTemplate(Ui().GetScreenCount()), nullptr);
    EXPECT_EQ(Ui().GetStringList(-3), nullptr);
    EXPECT_EQ(Ui().FindControl(Ui().GetDialogCount(), 100, 0), nullptr);
    EXPECT_EQ(Ui().FindControl(1, 100, 9), nullptr);
    EXPECT_EQ(Ui().FindControlTemplate(4242), nullptr);
    // A dialog need not be open for its controls to be found.
    EXPECT_NE(Ui().FindControl(1, 100, 2), nullptr);
}

TEST_F(InterfaceLoad, AHeaderWithNoRecordsLoadsWithoutTheStringsFile) {
    std::vector<uint8_t> header(kXciHeaderSize);
    EncodeXciHeader(MakeXciHeader(0, 0, 0, 0), header.data());
    // With the strings file gone, the load below can succeed only if it does not need that file
    // when the header counts no lists.
    ASSERT_TRUE(PlatformDeleteFile("English\\XCIStrings.txt"));
    mManager.reset();
    mFolder.Write("Vel4Int.xci", std::string(header.begin(), header.end()));
    mManager = std::make_unique<InterfaceManager>();
    (void)mManager->SetLanguageFolder("English\\");
    EXPECT_TRUE(mManager->Load("Vel4Int.xci", mDevice.get(), nullptr));
    EXPECT_EQ(Ui().GetDialogCount(), 0);
    EXPECT_FALSE(Ui().OpenDialog(0, 0, 0, 0, nullptr));
}

TEST_F(InterfaceLoad, DamagedFilesFailWithTheirCodeAndDetail) {
    const std::vector<uint8_t>& good = FixtureInterface().definition;
    const std::vector<uint8_t>& strings = FixtureInterface().strings;
    const Layout layout(good);
    auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    auto patched = [&](size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        Put32(bytes, at, value);
        return bytes;
    };
    std::vector<uint8_t> extraSignature = good;
    extraSignature[13] = '!';
    std::vector<uint8_t> nineLines = patched(layout.List(0) + 36, 9);
    // 513 lists of 8 lines: one line more than the game reads.
    std::vector<uint8_t> tooManyLines(kXciHeaderSize + 513 * kXciStringListSize);
    EncodeXciHeader(MakeXciHeader(0, 0, 0, 513), tooManyLines.data());
    // 512 lists of 8 lines make exactly 4096 lines; the 513th brings the total to 4104.
    for (int32_t n = 0; n < 513; ++n) {
        EncodeXciStringList(MakeXciStringListRecord(8), tooManyLines.data() + kXciHeaderSize + n * kXciStringListSize);
    }

    struct Case {
        const char* what;
        std::vector<uint8_t> definition;
        std::vector<uint8_t> strings;
        int32_t error;
        int32_t detail;
    };
    // Error 6005 is damage in the definition and 6007 in the strings file. The detail tells the
    // part that failed: 0 header, 1 signature, 2 templates, 3 dialogs, 5 screens, 6 string lists
    // or texts. A negative count is refused with the header, but a huge one is charged to its
    // table. Offset 48 of a dialog is its control count, where 65 is already too many. The screens
    // are cut exactly between two records, so only the count shows that some are missing.
    const std::vector<Case> cases = {
        {"header cut short", cut(300), strings, 6005, 0},
        {"extra signature character", extraSignature, strings, 6005, 1},
        {"negative count", patched(40, -1), strings, 6005, 0},
        {"templates cut short", cut(layout.Template(1) + 10), strings, 6005, 2},
        {"template count beyond the file", patched(36, 0x7FFFFFFF), strings, 6005, 2},
        {"dialogs cut short", cut(layout.Dialog(3) + 100), strings, 6005, 3},
        {"dialog of 65 controls", patched(layout.Dialog(2) + 48, 65), strings, 6005, 3},
        {"dialog of negative controls", patched(layout.Dialog(2) + 48, -1), strings, 6005, 3},
        {"screens cut short", cut(layout.Screen(2)), strings, 6005, 5},
        {"string lists cut short", cut(layout.List(5) + 3), strings, 6005, 6},
        {"a list of nine lines", nineLines, strings, 6005, 6},
        {"more than 4096 lines", tooManyLines, strings, 6005, 6},
        {"strings file ends early", good, std::vector<uint8_t>(strings.begin(), strings.begin() + 30), 6007, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Reload(c.definition, c.strings));
        EXPECT_EQ(Ui().GetError(), c.error);
        EXPECT_EQ(Ui().GetErrorDetail(), c.detail);
        ExpectEmptyTables();
    }
}

TEST_F(InterfaceLoad, MissingFilesAndArguments) {
    mManager.reset();
    // One manager takes all the failing loads in turn, so a later code must replace an earlier
    // one.
    mManager = std::make_unique<InterfaceManager>();
    EXPECT_FALSE(Ui().Load("Vel4Int.xci", nullptr, nullptr));
    EXPECT_EQ(Ui().GetError(), 6003);
    EXPECT_FALSE(Ui().Load("", mDevice.get(), nullptr));
    EXPECT_EQ(Ui().GetError(), 6004);
    EXPECT_FALSE(Ui().Load(nullptr, mDevice.get(), nullptr));
    EXPECT_EQ(Ui().GetError(), 6004);
    EXPECT_FALSE(Ui().Load("Missing.xci", mDevice.get(), nullptr));
    EXPECT_EQ(Ui().GetError(), 6001);

    // The strings file is looked for in the language folder given.
    (void)Ui().SetLanguageFolder("German\\");
    // The definition itself is there, but the fixture wrote the texts only under English, so the
    // load fails at the strings.
    EXPECT_FALSE(Ui().Load("Vel4Int.xci", mDevice.get(), nullptr));
    EXPECT_EQ(Ui().GetError(), 6007);
    EXPECT_EQ(Ui().GetErrorDetail(), 6);
}

TEST_F(InterfaceLoad, TwoTemplatesWithOneIdResolveToTheFirst) {
    std::vector<uint8_t> bytes = FixtureInterface().definition;
    const Layout layout(bytes);
    int32_t first = -1;
    int32_t second = -1;
    for (int32_t n = 0; n < layout.templates; ++n) {
        if (Get32(bytes, layout.Template(n)) == 100) first = n;
        if (Get32(bytes, layout.Template(n)) == 101) second = n;
    }
    ASSERT_LT(first, second);
    Put32(bytes, layout.Template(second), 100);
    ASSERT_TRUE(Reload(bytes, FixtureInterface().strings));
    const ControlTemplate* found = Ui().FindControlTemplate(100);
    EXPECT_EQ(found->style, kStyleRadioButton);
    // Dialog 1's check box now names id 101, which nothing has; its radio buttons get the first.
    EXPECT_EQ(Ui().FindControl(1, 100, 0)->controlTemplate, found);
    // An unknown template id does not fail the load: the control gets a null template, and
    // OpenDialog then refuses the whole dialog.
    EXPECT_EQ(Ui().FindControl(1, 101, 0)->controlTemplate, nullptr);
    EXPECT_FALSE(Ui().OpenDialog(1, 0, 0, 0, nullptr));
}

TEST_F(InterfaceLoad, SizesAndPlacesBeyondAnyScreenAreCut) {
    std::vector<uint8_t> bytes = FixtureInterface().definition;
    const Layout layout(bytes);
    int32_t strip = -1;
    for (int32_t n = 0; n < layout.templates; ++n) {
        if (Get32(bytes, layout.Template(n)) == 102) strip = n;
    }
    // Had 102 not been found, strip would be -1 and the writes would land before the first
    // template.
    ASSERT_GE(strip, 0);
    // Offsets 44 and 48 are the width and the height: the width is cut to 32767 and -5 becomes 0.
    Put32(bytes, layout.Template(strip) + 44, 0x7FFFFFFF);
    Put32(bytes, layout.Template(strip) + 48, -5);
    Put32(bytes, layout.Template(strip) + 280, 0x7FFFFFF0);
    // The controls start at 52 in a dialog's record, and 40 further is the x of the first one; it
    // is cut to -(1 << 24), which is -16777216.
    Put32(bytes, layout.Dialog(1) + 52 + 40, INT32_MIN);
    ASSERT_TRUE(Reload(bytes, FixtureInterface().strings));
    EXPECT_EQ(Ui().FindControlTemplate(102)->width, 32767);
    EXPECT_EQ(Ui().FindControlTemplate(102)->height, 0);
    EXPECT_EQ(Ui().FindControl(1, 100, 0)->x, -(1 << 24));
    ASSERT_TRUE(Ui().OpenDialog(1, 0, 0, 0, nullptr));
    EXPECT_TRUE(Ui().SetButtonState(1, 102, 0, 3));
    (void)Ui().OnLeftButtonDown(5, 5, 0);
    Present();
}

TEST_F(InterfaceLoad, NarrowFontsAndLanguageFolder) {
    EXPECT_EQ(Ui().GetNarrowFont(1), 1);
    for (int32_t font = 1; font <= 16; ++font) Ui().SetNarrowFont(font, font + 100);
    // Only 1 to 16 can be set, so 17 is ignored and still answers 17.
    Ui().SetNarrowFont(17, 5);
    EXPECT_EQ(Ui().GetNarrowFont(16), 116);
    EXPECT_EQ(Ui().GetNarrowFont(17), 17);

    // The result counts the terminator: the 7 characters of the French folder give 8. The folder
    // holds at most 79 characters and the terminator, so 100 are cut and give 80.
    EXPECT_EQ(Ui().SetLanguageFolder("French\\"), 8);
    EXPECT_STREQ(Ui().GetLanguageFolder(), "French\\");
    EXPECT_EQ(Ui().SetLanguageFolder(std::string(100, 'f').c_str()), 80);
    EXPECT_EQ(std::string(Ui().GetLanguageFolder()), std::string(79, 'f'));
}

TEST_F(InterfaceLoad, TheWindowTimerRunsFromLoadUntilTheManagerGoes) {
    const WindowHandle window = Device().GetWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(Ui().GetTimerId(), static_cast<uintptr_t>(kInterfaceTimerId));
    int calls = 0;
    // The lambda captures nothing, so it reaches the counter through a static pointer. That is
    // assigned separately because a static's initialiser runs only once, while each run of the
    // test has its own counter.
    static int* sCalls = nullptr;
    sCalls = &calls;
    Ui().SetTimerCallback([](InterfaceManager*) { ++*sCalls; });
    Ui().RunTimerCallback();
    EXPECT_EQ(calls, 1);
    mClock.Advance(60);
    EXPECT_TRUE(TakeMessage(kWmTimer, window, kInterfaceTimerId));
    mManager.reset();
    // KillTimer finds nothing to stop because destroying the manager already ended the timer.
    EXPECT_FALSE(mQueue.KillTimer(window, kInterfaceTimerId));
}

TEST_F(InterfaceLoad, RequestQuitClosesTheWindowThroughItsMessages) {
    std::atomic<uint8_t> closing{0};
    Ui().SetQuitFlag(&closing);
    // Sets the flag at once and leaves a close message in the queue for the window to act on.
    Ui().RequestQuit();
    EXPECT_EQ(closing.load(), 1);
    EXPECT_TRUE(TakeMessage(kWmClose, Device().GetWindow(), 0));
}

TEST(ShippedInterface, HasTheMinimumRecordsEachInItsPlace) {
    InterfaceFiles files;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileInterfaceFolder(SourceFolder() + "/content/interface", files, errors))
        << (errors.empty() ? "" : errors.front());
    XciHeaderRecord header = DecodeXciHeader(files.definition.data());
    EXPECT_TRUE(XciSignatureMatches(header));
    EXPECT_GE(header.dialogCount, 305);
    EXPECT_GE(header.screenCount, 7);
    EXPECT_GE(header.stringListCount, 238);
    // The file is the header and the four tables with nothing between or after them, so its size
    // follows from the counts alone.
    const size_t expected = kXciHeaderSize + header.templateCount * kXciControlTemplateSize +
                            header.dialogCount * kXciDialogTemplateSize + header.screenCount * kXciScreenSize +
                            header.stringListCount * kXciStringListSize;
    EXPECT_EQ(files.definition.size(), expected);
}
