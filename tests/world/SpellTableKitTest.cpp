// The content kit's "Spells.txt" through the spell table: every text the game shows is there, and
// every description fits its four lines in the real parchment font without losing a word.

#include "world/SpellTable.h"

#include "engine/core/GameText.h"
#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Runs on the base fixture's graphics device. Load overwrites the global spell tables in place, so
// they are saved before each test and put back afterwards for the tests that expect the built-in
// texts.
class SpellTableKitTest : public gfxtest::DeviceTest {
protected:
    void SetUp() override {
        gfxtest::DeviceTest::SetUp();
        // The byte counts come from the globals, so the members that receive them must keep the
        // same dimensions.
        std::memcpy(&mSpells, gSpellTable, sizeof gSpellTable);
        std::memcpy(&mSchools, gSpellSchoolNames, sizeof gSpellSchoolNames);
        std::memcpy(&mDialog, gSpellDialogTexts, sizeof gSpellDialogTexts);
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder(), mFolder.Path());
    }
    void TearDown() override {
        // gGraphics may point at this fixture's device, so it and the measure are cleared before
        // the base class tears down.
        SetTextWidthMeasure(nullptr);
        gGraphics = nullptr;
        std::memcpy(gSpellTable, &mSpells, sizeof gSpellTable);
        std::memcpy(gSpellSchoolNames, &mSchools, sizeof gSpellSchoolNames);
        std::memcpy(gSpellDialogTexts, &mDialog, sizeof gSpellDialogTexts);
        gfxtest::DeviceTest::TearDown();
    }

    SpellInfo mSpells[kSpellCount];
    char mSchools[2][kSpellSchoolCount][kSpellSchoolNameSize];
    char mDialog[kSpellDialogTextCount][kSpellDialogTextSize];
};

// The words of a text joined by single blanks.
std::string Words(const std::string& text) {
    // Extraction skips whole runs of whitespace, so "  a   b " becomes "a b" and a blank text
    // becomes "".
    std::istringstream in(text);
    std::string word;
    std::string joined;
    while (in >> word) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

TEST_F(SpellTableKitTest, EveryTextIsThere) {
    SpellTable::Load();
    for (int school = 0; school < kSpellSchoolCount; ++school) {
        EXPECT_STRNE(SpellSchoolPluralName(school), "") << school;
        EXPECT_STRNE(SpellSchoolSingularName(school), "") << school;
    }
    for (int spell = 0; spell < kSpellCount; ++spell) {
        EXPECT_STRNE(gSpellTable[spell].name, "") << spell;
        // Only the first line has to hold text, as a short description leaves the later ones
        // empty.
        EXPECT_STRNE(gSpellTable[spell].description[0], "") << spell;
    }
    for (int i = 0; i < kSpellDialogTextCount; ++i) EXPECT_STRNE(SpellDialogText(i), "") << i;
    char line[32];
    SpellTable::FormatDialogText(kSpellTextSuccess, 75, line, sizeof line);
    EXPECT_STREQ(line, "Success: 75%");
}

TEST_F(SpellTableKitTest, EveryDescriptionFitsItsFourLinesInTheParchmentFont) {
    ASSERT_NO_FATAL_FAILURE(StartOn("Vel4Gfx.xcg", 565, 14000000));
    ASSERT_GE(mArchives->OpenArchive("GlobalPict.xcr", false, false), 0);
    ASSERT_GE(Device().GetFontCount(), kSpellDescriptionFont);
    // Load wraps with whatever measure is installed at that moment, so the real font has to be in
    // place first.
    gGraphics = &Device();
    GraphicsDevice::InstallTextWidthMeasure();
    SpellTable::Load();
    for (int spell = 0; spell < kSpellCount; ++spell) {
        char key[kSpellTextKeySize];
        std::snprintf(key, sizeof key, "SPELL_DESC_%02d", spell);
        char text[kSpellDescriptionBufferSize];
        // The unwrapped text is read again under the same key, as the reference for the wrapped
        // lines.
        LookupTabbedText("Spells.txt", key, text, kSpellDescriptionBufferSize - 1);
        std::string wrapped;
        for (const char* line : gSpellTable[spell].description) {
            EXPECT_LE(Device().GetTextWidth(kSpellDescriptionFont, line), kSpellDescriptionWidth)
                << spell << ": " << line;
            wrapped += std::string(" ") + line;
        }
        // Where the lines break does not matter here. Text beyond the fourth line, or a word cut
        // to a line's room, would make the two sides differ.
        EXPECT_EQ(Words(wrapped), Words(text)) << spell;
    }
}

}  // namespace
