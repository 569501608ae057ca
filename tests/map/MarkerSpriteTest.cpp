// Editor markers: the picture found through the editor's marker code table, drawn under fog and
// with a hidden parent alike, and nothing stored.

#include "tests/map/MapFixture.h"

#include "map/MarkerSprite.h"
#include "scenario/Editor.h"

namespace maptest {
namespace {

// Checks that a marker sprite finds its picture by looking up its code in the editor's table and
// using that position as the entry in the marker category. The setup fills the table and the
// category in the same order, which the lookup depends on. Drawing is compared with the picture's
// own palette colour, and saving must leave a file empty.
class MarkerSpriteTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        AddSprite("EOSR", 1, 16, 16, 30);
        AddSprite("EOSB", 1, 16, 16, 50);
        BuildMap(64, 64);
        BuildSpriteSet({}, {});
        mSprites->ReserveCategory(kSpriteCategoryEditorMarkers, 2);
        mSprites->LoadAni(kSpriteCategoryEditorMarkers, 0, MakeSpriteCode("EOSR"));
        // Slot 1 has to hold the picture of the second code in the table below; swapping either
        // order would show the wrong marker.
        mSprites->LoadAni(kSpriteCategoryEditorMarkers, 1, MakeSpriteCode("EOSB"));
        const uint32_t codes[] = {MakeSpriteCode("EOSR"), MakeSpriteCode("EOSB")};
        Editor::SetMarkerCodes(codes, 2);
    }
    void TearDown() override {
        // The table is static to Editor and would otherwise carry its codes into later tests.
        Editor::SetMarkerCodes(nullptr, 0);
        MapFixture::TearDown();
    }
};

TEST_F(MarkerSpriteTest, AMarkerTakesItsPictureFromItsPlaceInTheEditorsTable) {
    MarkerSprite blue(MakeSpriteCode("EOSB"), 0, 0, 0, -1);
    EXPECT_EQ(blue.kind, kSpriteKindMarker);
    EXPECT_EQ(blue.spriteCategory, kSpriteCategoryEditorMarkers);
    EXPECT_EQ(blue.typeIndex, 1);
    EXPECT_EQ(blue.spriteIndex, mSprites->GetCategoryIndex(kSpriteCategoryEditorMarkers, 1));
    EXPECT_EQ(blue.GetOwner(), nullptr);
    EXPECT_EQ(blue.seen, 1);
    EXPECT_TRUE(blue.Animate(5000));
    EXPECT_FALSE(blue.PlayRandomIdle());

    MarkerSprite unknown(MakeSpriteCode("EOSQ"), 0, 0, 0, -1);
    EXPECT_EQ(unknown.typeIndex, -1);
    EXPECT_EQ(unknown.spriteIndex, kSpriteNoIndex);

    // The table keeps its slots; codes past them are not listed.
    std::vector<uint32_t> many(Editor::kMarkerCodeSlots + 4, MakeSpriteCode("EOSR"));
    // The blue code stands in the last entry alone, past the table's slots, so finding it would
    // mean the limit was ignored.
    many.back() = MakeSpriteCode("EOSB");
    Editor::SetMarkerCodes(many.data(), static_cast<int16_t>(many.size()));
    EXPECT_EQ(Editor::FindMarkerCode(MakeSpriteCode("EOSB")), -1);
}

TEST_F(MarkerSpriteTest, MarkersAreDrawnUnderFogAndWithAHiddenParentAndStoreNothing) {
    StartDevice();
    PatchyFog fog;
    gFogOfWar = &fog;
    auto* red = new MarkerSprite(MakeSpriteCode("EOSR"), 0, 0, 0, -1);
    red->PlaceAtTile(4, 4, nullptr);
    red->hiddenWithParent = 1;
    const int16_t index = red->spriteIndex;
    // The picture must be loaded before its palette can be read, hence an assertion that ends the
    // test on failure.
    ASSERT_TRUE(mSprites->EnsurePicture(index, 0));
    const uint16_t colour = mSprites->GetPicture(index, 0)->palettes[0][30];
    FillBack(0);
    red->Draw(nullptr);
    EXPECT_EQ(BackPixel(4 * 32 + 16, 4 * 24 + 6), colour) << "no fog darkening, no parent test";

    FILE* file = std::tmpfile();
    // Save reports success although nothing is written: the file position is still 0 after both
    // calls.
    EXPECT_TRUE(red->Save(file));
    red->WriteRecord(file);
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
}

}  // namespace
}  // namespace maptest
