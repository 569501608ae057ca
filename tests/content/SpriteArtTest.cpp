// The kit's unit and building art as the game will read it: every frame decodes and stands on its
// hot spot, every building on its footprint with its fires over it, every type looks like itself
// (no two types share a frame), every frame drawn with a team shows the team colour, attacks and
// casts carry their event frame, the effect and shadow codes are never used as colours, and the
// art tables refuse what would break those. Contact sheets of every unit and every building are
// written to build/artifacts for people to look at.

#include "content/kit/BmpWriter.h"
#include "content/kit/BuildingModel.h"
#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GameDataWriter.h"
#include "content/kit/GeneratedArtCanvas.h"
#include "content/kit/SpriteArtTables.h"
#include "content/kit/SpritePalette.h"
#include "content/kit/SpriteWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/sprites/RleCodec.h"
#include "engine/sprites/SpriteSet.h"
#include "rules/BuildingType.h"
#include "rules/TypeCodeTables.h"
#include "rules/UnitType.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct DecodedSprite {
    std::string code;
    int32_t category = 0;
    AniRecord record{};
    std::array<SpriteSheetImage, kSpriteActionCount> sheets;
};

bool IsTeamIndex(uint8_t v) { return v >= 224 && v <= 238; }

// The pixels of one frame of an action, rows top-down.
std::vector<uint8_t> FramePixels(const DecodedSprite& s, int16_t action, int32_t frame, int32_t facing) {
    const AniAction& a = s.record.actions[action];
    const SpriteSheetImage& sheet = s.sheets[action];
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(a.frameWidth) * a.frameHeight);
    for (int32_t y = 0; y < a.frameHeight; ++y) {
        for (int32_t x = 0; x < a.frameWidth; ++x) {
            const int32_t sx = frame * a.frameWidth + x;
            const int32_t sy = facing * a.frameHeight + y;
            out.push_back(sx < sheet.width && sy < sheet.height ? sheet.pixels[static_cast<size_t>(sy) * sheet.width + sx]
                                                                : kSheetTransparent);
        }
    }
    return out;
}

bool Drawn(uint8_t v, bool shadows) { return v != kSheetTransparent && !(shadows && v == kSheetShadow); }

// The actions the game shows on the map for each category, each with the team's colours.
std::vector<int16_t> MapActions(const DecodedSprite& s) {
    std::vector<int16_t> actions;
    for (int16_t a = 0; a < kSpriteInterfaceAction; ++a) {
        if (s.record.actions[a].present != 0) actions.push_back(a);
    }
    return actions;
}

// The kit's building types, footprints and fire anchors as the game data will hold them.
void ReadKitBuildingTypes(std::vector<BuildingType>& types) {
    std::string table;
    {
        ContentBuild build(ContentSourceFolder());
        ASSERT_TRUE(build.ReadSource(kBuildingTableSource, table));
    }
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseBuildingTable(table, kBuildingTableSource, types, errors)) << ::testing::PrintToString(errors);
}

constexpr int32_t kCellWidth = 32;
constexpr int32_t kCellHeight = 24;

class KitArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TempFolder folder;
        ScopedFileRoots roots(folder.Path());
        ContentBuild build(ContentSourceFolder());
        build.Archives().Declare(kSpriteRecordArchive);
        build.Archives().Declare(kSpritePictureArchive);
        ASSERT_TRUE(WriteSprites(build) && build.WriteArchives());
        std::vector<std::string> errors;
        ASSERT_TRUE(ReadSpriteArtTables(build, sBook, errors)) << (errors.empty() ? "" : errors[0]);

        ArchiveManager archives;
        ASSERT_TRUE(archives.Init());
        ASSERT_GE(archives.OpenArchive(kSpriteRecordArchive, false, false), 0);
        ASSERT_GE(archives.OpenArchive(kSpritePictureArchive, false, true), 0);
        auto read = [&](const char* archive, const std::string& name, std::vector<uint8_t>& bytes) {
            const int32_t handle = archives.OpenEntry(archive, name.c_str());
            if (handle < 0) return false;
            bytes.resize(static_cast<size_t>(archives.GetEntrySize(handle)));
            const bool ok = archives.ReadEntry(handle, bytes.data(), static_cast<int32_t>(bytes.size())) ==
                            static_cast<int32_t>(bytes.size());
            archives.CloseEntry(handle);
            return ok;
        };
        auto load = [&](uint32_t code, int32_t category, std::vector<DecodedSprite>& into = sSprites) {
            DecodedSprite s;
            s.code = FourCharCodeText(code).c_str();
            s.category = category;
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(read("GameData.xcr", s.code + ".ANI", bytes)) << s.code;
            ASSERT_EQ(bytes.size(), sizeof(AniRecord)) << s.code;
            std::memcpy(&s.record, bytes.data(), sizeof(AniRecord));
            for (int16_t a = 0; a < kSpriteActionCount; ++a) {
                if (s.record.actions[a].present == 0) continue;
                ASSERT_TRUE(read("GamePicts.xcr", s.code + kSpriteRunLengthEndings[a], bytes)) << s.code << " " << a;
                ASSERT_TRUE(RleCodec::DecodeFile(bytes.data(), bytes.size(), s.sheets[a])) << s.code << " action " << a;
            }
            into.push_back(std::move(s));
        };
        for (uint32_t code : kStandardUnitCodes) load(code, 0);
        for (uint32_t code : kHeroSpriteCodes) load(code, 0);
        for (uint32_t code : kBuildingCodes) load(code, 1);
        for (const char* code : {"EZDW", "EZDV", "EZDD"}) load(MakeFourCharCode(code), 4, sBanners);
    }
    static void TearDownTestSuite() {
        sSprites.clear();
        sBanners.clear();
        // Read again by the next run of the suite (--gtest_repeat), which appends to it.
        sBook = SpriteArtBook{};
    }

    static std::vector<DecodedSprite> sSprites;
    // The waiting, victory and defeat banners.
    static std::vector<DecodedSprite> sBanners;
    static SpriteArtBook sBook;
};

std::vector<DecodedSprite> KitArt::sSprites;
std::vector<DecodedSprite> KitArt::sBanners;
SpriteArtBook KitArt::sBook;

}  // namespace

TEST_F(KitArt, EveryFrameIsDrawnAndStandsOnItsHotSpot) {
    ASSERT_EQ(sSprites.size(), 94u + 80u);
    for (const DecodedSprite& s : sSprites) {
        const AniAction& stand = s.record.actions[0];
        const UnitArt* unit = sBook.Unit(s.code);
        // Figures stand on their hot spot; bodies that reach toward the viewer (mounts, beasts,
        // engines) stand on it or in front of it, lower on the screen.
        const bool figure = unit != nullptr && unit->body == "figure" && unit->species != "ghost" &&
                            unit->species != "sprite" && unit->species != "avatar";
        const bool grounded = unit != nullptr && (unit->body == "rider" || unit->body == "beast" || unit->body == "engine");
        for (int16_t a : MapActions(s)) {
            const AniAction& action = s.record.actions[a];
            // One hot spot for every action, inside the frame.
            EXPECT_EQ(action.hotSpotX, stand.hotSpotX) << s.code << " action " << a;
            EXPECT_EQ(action.hotSpotY, stand.hotSpotY) << s.code << " action " << a;
            EXPECT_GT(action.hotSpotY, 0) << s.code;
            EXPECT_LT(action.hotSpotY, action.frameHeight) << s.code;
            const int32_t facings = s.sheets[a].height / action.frameHeight;
            for (int32_t facing = 0; facing < facings; ++facing) {
                for (int32_t frame = 0; frame < action.frameCount; ++frame) {
                    const std::vector<uint8_t> pixels = FramePixels(s, a, frame, facing);
                    int32_t drawn = 0;
                    int32_t lowest = -1;
                    for (size_t i = 0; i < pixels.size(); ++i) {
                        if (!Drawn(pixels[i], s.sheets[a].shadows)) continue;
                        ++drawn;
                        lowest = std::max(lowest, static_cast<int32_t>(i / action.frameWidth));
                    }
                    EXPECT_GE(drawn, 40) << s.code << " action " << a << " facing " << facing << " frame " << frame;
                    // The feet stand apart across the ground, so the nearer sole lies a little lower.
                    if (figure && a == 0) {
                        EXPECT_NEAR(lowest, action.hotSpotY, 2 + action.frameHeight / 14) << s.code << " facing " << facing;
                    }
                    if (grounded && a == 0) {
                        EXPECT_GE(lowest, action.hotSpotY - 3) << s.code << " facing " << facing;
                        EXPECT_LE(lowest, action.hotSpotY + action.frameHeight / 5) << s.code << " facing " << facing;
                    }
                    if (s.category == 1) {
                        EXPECT_GE(lowest, action.hotSpotY) << s.code << " action " << a;
                    }
                }
            }
        }
    }
}

// The game puts a building's hot spot on the centre of its anchor cell and the building on the
// cells from the anchor row down, centred on the anchor's column. Every picture of every kit
// building, drawn there, stands on those cells: its foot (the lowest rows drawn, shadows apart)
// lies within the footprint's rows and columns; a construction site's foundation covers the
// footprint to its front edge and both sides.
TEST_F(KitArt, EveryBuildingPictureStandsOnItsFootprint) {
    std::vector<BuildingType> types;
    ASSERT_NO_FATAL_FAILURE(ReadKitBuildingTypes(types));
    // Any anchor will do; one away from the map's corner keeps every coordinate positive.
    constexpr int32_t kAnchorX = 10;
    constexpr int32_t kAnchorY = 8;
    // The rows from the lowest up that make the foot.
    constexpr int32_t kFootRows = 4;
    // Outlines and scaffold poles of parts standing on the footprint's edge may reach past it.
    constexpr int32_t kEdge = 3;
    for (const DecodedSprite& s : sSprites) {
        if (s.category != 1) continue;
        const auto type = std::find_if(types.begin(), types.end(), [&](const BuildingType& t) {
            return t.code == MakeFourCharCode(s.code.c_str());
        });
        ASSERT_NE(type, types.end()) << s.code;
        const int32_t left = (kAnchorX - (type->footprintWidth - 1) / 2) * kCellWidth;
        const int32_t right = left + type->footprintWidth * kCellWidth;
        const int32_t top = kAnchorY * kCellHeight;
        const int32_t bottom = top + type->footprintHeight * kCellHeight;
        const int32_t hotX = kAnchorX * kCellWidth + kCellWidth / 2;
        const int32_t hotY = kAnchorY * kCellHeight + kCellHeight / 2;
        for (int16_t a : MapActions(s)) {
            const AniAction& action = s.record.actions[a];
            for (int32_t frame = 0; frame < action.frameCount; ++frame) {
                SCOPED_TRACE(s.code + " action " + std::to_string(a) + " frame " + std::to_string(frame));
                // The frame's drawn pixels in map pixels, as the drawer puts the frame at the anchor.
                const std::vector<uint8_t> pixels = FramePixels(s, a, frame, 0);
                std::vector<std::pair<int32_t, int32_t>> drawn;
                int32_t lowest = -1;
                for (size_t i = 0; i < pixels.size(); ++i) {
                    if (!Drawn(pixels[i], s.sheets[a].shadows)) continue;
                    const int32_t x = hotX - action.hotSpotX + static_cast<int32_t>(i) % action.frameWidth;
                    const int32_t y = hotY - action.hotSpotY + static_cast<int32_t>(i) / action.frameWidth;
                    drawn.emplace_back(x, y);
                    lowest = std::max(lowest, y);
                }
                ASSERT_FALSE(drawn.empty());
                int32_t footLeft = INT32_MAX;
                int32_t footRight = INT32_MIN;
                for (const auto& [x, y] : drawn) {
                    if (y <= lowest - kFootRows) continue;
                    footLeft = std::min(footLeft, x);
                    footRight = std::max(footRight, x + 1);
                }
                EXPECT_GE(lowest, top) << "the foot stands above the footprint";
                EXPECT_LT(lowest, bottom + kEdge) << "the foot stands below the footprint";
                EXPECT_GE(footLeft, left - kEdge) << "the foot stands left of the footprint";
                EXPECT_LE(footRight, right + kEdge) << "the foot stands right of the footprint";
                if (a == 5 && frame == 0 && !IsQuestSite(s.code)) {
                    EXPECT_NEAR(lowest + 1, bottom, kEdge) << "the foundation ends before the footprint's front edge";
                    EXPECT_NEAR(footLeft, left, kEdge) << "the foundation misses the footprint's left side";
                    EXPECT_NEAR(footRight, right, kEdge) << "the foundation misses the footprint's right side";
                }
            }
        }
    }
}

// A damaged building's three fires are placed from its position, the centre of its anchor cell;
// each burns over a cell of the footprint, and no two on the same spot.
TEST_F(KitArt, EveryBuildingsFiresBurnOverItsFootprint) {
    std::vector<BuildingType> types;
    ASSERT_NO_FATAL_FAILURE(ReadKitBuildingTypes(types));
    for (const BuildingType& type : types) {
        const int32_t left = -kCellWidth / 2 - (type.footprintWidth - 1) / 2 * kCellWidth;
        const int32_t top = -kCellHeight / 2;
        std::set<std::pair<int32_t, int32_t>> spots;
        for (int32_t i = 0; i < kBuildingEffectCount; ++i) {
            SCOPED_TRACE(std::string(FourCharCodeText(type.code).c_str()) + " fire " + std::to_string(i));
            const FacingPoint at = type.effectOffsets[i];
            spots.emplace(at.x, at.y);
            EXPECT_GE(at.x, left);
            EXPECT_LT(at.x, left + type.footprintWidth * kCellWidth);
            EXPECT_GE(at.y, top);
            EXPECT_LT(at.y, top + type.footprintHeight * kCellHeight);
        }
        EXPECT_EQ(spots.size(), static_cast<size_t>(kBuildingEffectCount)) << FourCharCodeText(type.code).c_str();
    }
}

TEST_F(KitArt, TeamColourOnEveryFrameDrawnWithATeam) {
    for (const DecodedSprite& s : sSprites) {
        for (int16_t a : MapActions(s)) {
            const AniAction& action = s.record.actions[a];
            const int32_t facings = s.sheets[a].height / action.frameHeight;
            for (int32_t facing = 0; facing < facings; ++facing) {
                for (int32_t frame = 0; frame < action.frameCount; ++frame) {
                    const std::vector<uint8_t> pixels = FramePixels(s, a, frame, facing);
                    const int32_t team = static_cast<int32_t>(std::count_if(pixels.begin(), pixels.end(), IsTeamIndex));
                    EXPECT_GE(team, 3) << s.code << " action " << a << " facing " << facing << " frame " << frame;
                }
            }
        }
        // Portraits and icons are drawn without a team, so they carry none of its colours.
        const SpriteSheetImage& icons = s.sheets[kSpriteInterfaceAction];
        EXPECT_TRUE(std::none_of(icons.pixels.begin(), icons.pixels.end(), IsTeamIndex)) << s.code << " interface pictures";
        if (s.category != 1) continue;
        // A standing building shows its side clearly: banners, trims, awnings, flags.
        const std::vector<uint8_t> pixels = FramePixels(s, 0, 0, 0);
        const int32_t drawn = static_cast<int32_t>(std::count_if(pixels.begin(), pixels.end(), [&](uint8_t v) { return Drawn(v, true); }));
        const int32_t team = static_cast<int32_t>(std::count_if(pixels.begin(), pixels.end(), IsTeamIndex));
        EXPECT_GE(team * 100, drawn * 3) << s.code << ": " << team << " of " << drawn << " pixels in the team colour";
    }
}

TEST_F(KitArt, NoTwoTypesShareTheirFrames) {
    // Every frame of every map action, keyed by its slot, must belong to one code only.
    std::map<std::pair<int32_t, std::vector<uint8_t>>, std::string> owners;
    for (const DecodedSprite& s : sSprites) {
        for (int16_t a : MapActions(s)) {
            const AniAction& action = s.record.actions[a];
            const int32_t facings = s.sheets[a].height / action.frameHeight;
            std::set<std::vector<uint8_t>> own;
            for (int32_t facing = 0; facing < facings; ++facing) {
                for (int32_t frame = 0; frame < action.frameCount; ++frame) {
                    std::vector<uint8_t> pixels = FramePixels(s, a, frame, facing);
                    if (!own.insert(pixels).second) continue;   // a code may repeat itself (single facings)
                    const auto [it, fresh] = owners.emplace(std::make_pair(s.category * 16 + a, std::move(pixels)), s.code);
                    EXPECT_TRUE(fresh) << s.code << " shares action " << a << " facing " << facing << " frame " << frame
                                       << " with " << it->second;
                }
            }
        }
        if (s.category != 1) continue;
        // Construction stages differ from the finished building and from each other; so does the ruin.
        const std::vector<uint8_t> finished = FramePixels(s, 0, 0, 0);
        std::set<std::vector<uint8_t>> looks = {finished, FramePixels(s, 3, 0, 0)};
        for (int32_t stage = 0; stage < 3; ++stage) looks.insert(FramePixels(s, 5, stage, 0));
        EXPECT_EQ(looks.size(), 5u) << s.code;
    }
}

TEST_F(KitArt, UnitActionsKeepTheirFrameCountsAndEventFrames) {
    const std::map<int16_t, int32_t> counts = {{0, 2}, {1, 6}, {2, 4}, {3, 6}, {4, 3}, {6, 4}, {7, 4}};
    for (const DecodedSprite& s : sSprites) {
        if (s.category != 0) continue;
        for (const auto& [a, count] : counts) {
            const AniAction& action = s.record.actions[a];
            ASSERT_EQ(action.present, 1) << s.code << " action " << a;
            EXPECT_EQ(action.frameCount, count) << s.code << " action " << a;
            if (a == 2 || a == 7) {
                // The blow lands, the missile leaves, the spell goes off on this frame.
                EXPECT_GE(action.frameTimeMs, 1) << s.code << " action " << a;
                EXPECT_LE(action.frameTimeMs, action.frameCount) << s.code << " action " << a;
            } else {
                EXPECT_EQ(action.frameTimeMs, 0) << s.code << " action " << a << " would report an event";
            }
        }
        EXPECT_EQ(s.record.actions[5].present, 0) << s.code;
    }
}

// Each type's walk data, turn flags and idle flags against its pictures: a walk step has keyframes
// to show and nothing divides by 0; the longest turn plus a step, an attack, a cast and a death each
// fit the sprite's 45-keyframe schedule; turns and idle turns have the frames they draw.
TEST_F(KitArt, UnitTypesFitTheirAnimationSchedules) {
    constexpr int32_t kScheduleKeyframes = 45;
    constexpr int32_t kLongestTurn = 7;   // to the opposite facing: four facing steps, two keyframes each less one
    std::string table;
    {
        ContentBuild build(ContentSourceFolder());
        ASSERT_TRUE(build.ReadSource(kUnitTableSource, table));
    }
    std::vector<UnitType> types;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseUnitTable(table, kUnitTableSource, types, errors)) << ::testing::PrintToString(errors);
    std::map<std::string, const DecodedSprite*> sprites;
    for (const DecodedSprite& s : sSprites) sprites[s.code] = &s;
    ASSERT_EQ(types.size(), kStandardUnitCodes.size() + kHeroSpriteCodes.size());

    for (const UnitType& t : types) {
        const std::string code = FourCharCodeText(t.code).c_str();
        const auto found = sprites.find(code);
        ASSERT_NE(found, sprites.end()) << code;
        const AniRecord& record = found->second->record;
        const auto frames = [&](int16_t action) { return int32_t{record.actions[action].frameCount}; };
        const bool single = (t.spriteFlags & kSpriteFlagOneFacing) != 0;
        const int32_t walkFrames = frames(1) == 0 && single ? 16 : frames(1);
        const bool turns = (t.spriteFlags & (kSpriteFlagTurnBeforeFirstStep | kSpriteFlagTurnBetweenSteps)) != 0;
        for (const int16_t* factor : {t.walkFactor, t.otherWalkFactor}) {
            ASSERT_GT(factor[1], 0) << code;
            const int32_t steps = walkFrames * factor[0] / factor[1];
            EXPECT_GE(steps, 1) << code << " would jump a whole cell at once";
            EXPECT_LE((turns ? kLongestTurn : 0) + steps + 1, kScheduleKeyframes) << code;
        }
        if (!single) {
            EXPECT_GE(frames(2), 1) << code << " has no fight frames: its attacks would start nothing";
        }
        for (int16_t a : {2, 4, 6, 7}) EXPECT_LE(frames(a) + 1, kScheduleKeyframes) << code << " action " << a;
        EXPECT_LE(frames(3), kScheduleKeyframes - 2) << code << ": the body stays down on the keyframes after it";
        const bool idleTurns = (t.spriteFlags & kSpriteFlagMoreIdleActions) != 0;
        if (turns || idleTurns) {
            EXPECT_GE(frames(0), 2) << code << " turns on stand frame 1";
        }
        if (idleTurns && (t.spriteFlags & kSpriteFlagTimedTurning) != 0) {
            EXPECT_GE(frames(1), 2) << code << " turns on walk frame 1";
        }
        if ((t.spriteFlags & kSpriteFlagIdleChance) != 0) {
            EXPECT_GE(frames(4), 1) << code << " has idle acts without pictures";
            EXPECT_TRUE(t.idleChance >= 0 && t.idleChance <= 100) << code;
        }
    }
}

TEST_F(KitArt, EffectAndShadowCodesAreNotColours) {
    for (const DecodedSprite& s : sSprites) {
        for (int16_t a = 0; a < kSpriteActionCount; ++a) {
            if (s.record.actions[a].present == 0) continue;
            const SpriteSheetImage& sheet = s.sheets[a];
            const bool misused = std::any_of(sheet.pixels.begin(), sheet.pixels.end(), [&](uint8_t v) {
                return v >= kSecondaryEffectFirst && v < kSheetTransparent && !(sheet.shadows && v == kSheetShadow);
            });
            EXPECT_FALSE(misused) << s.code << " action " << a;
        }
    }
}

namespace {

// A 3 x 5 alphabet for the sheets' labels, one bit per pixel, bit 2 the left column.
const std::map<char, std::array<uint8_t, 5>>& LabelGlyphs() {
    static const std::map<char, std::array<uint8_t, 5>> kGlyphs = {
        {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
        {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
        {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
        {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
        {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
        {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
        {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
        {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
        {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}};
    return kGlyphs;
}

void Label(GeneratedArtCanvas& canvas, int32_t x, int32_t y, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto it = LabelGlyphs().find(text[i]);
        if (it == LabelGlyphs().end()) continue;
        for (int32_t row = 0; row < 5; ++row) {
            for (int32_t col = 0; col < 3; ++col) {
                if ((it->second[row] & (4 >> col)) != 0) canvas.Set(x + static_cast<int32_t>(i) * 4 + col, y + row, {240, 240, 220});
            }
        }
    }
}

// Team colour ramp 0 as the map builds it, so the team's areas show as they will in play.
ArtColour TeamShade(uint8_t v) {
    const int32_t k = v - 224;
    return {static_cast<uint8_t>(40 + 7 * k), static_cast<uint8_t>(3 * k), static_cast<uint8_t>(3 * k)};
}

ArtColour Colour(const SpriteSheetImage& sheet, uint8_t v, ArtColour ground) {
    if (sheet.shadows && v == kSheetShadow) return MixArtColour(ground, {0, 0, 0}, 1, 2);
    if (IsTeamIndex(v)) return TeamShade(v);
    const uint16_t c = sheet.palettes[0][v];
    return {static_cast<uint8_t>(((c >> 11) & 31) * 255 / 31), static_cast<uint8_t>(((c >> 5) & 63) * 255 / 63),
            static_cast<uint8_t>((c & 31) * 255 / 31)};
}

// Writes a sheet of cells, each one or more frames of a code side by side with its code below.
void WriteContactSheet(const std::vector<const DecodedSprite*>& sprites,
                       const std::vector<std::pair<int16_t, int32_t>>& views, const std::string& file) {
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    for (const DecodedSprite* s : sprites) {
        int32_t width = 0;
        for (const auto& [action, facing] : views) width += s->record.actions[action].frameWidth + 2;
        cellWidth = std::max(cellWidth, width);
        cellHeight = std::max<int32_t>(cellHeight, s->record.actions[0].frameHeight + 9);
    }
    constexpr int32_t kColumns = 10;
    const int32_t rows = (static_cast<int32_t>(sprites.size()) + kColumns - 1) / kColumns;
    const ArtColour ground{78, 112, 62};
    GeneratedArtCanvas canvas(kColumns * cellWidth, rows * cellHeight, ground);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const DecodedSprite& s = *sprites[i];
        int32_t x = static_cast<int32_t>(i % kColumns) * cellWidth;
        const int32_t y = static_cast<int32_t>(i / kColumns) * cellHeight;
        Label(canvas, x + 2, y + cellHeight - 7, s.code);
        for (const auto& [action, facing] : views) {
            const AniAction& a = s.record.actions[action];
            const int32_t row = std::min(facing, s.sheets[action].height / a.frameHeight - 1);
            const std::vector<uint8_t> pixels = FramePixels(s, action, 0, row);
            const int32_t top = y + cellHeight - 9 - a.frameHeight;   // frames stand on their label
            for (int32_t py = 0; py < a.frameHeight; ++py) {
                for (int32_t px = 0; px < a.frameWidth; ++px) {
                    const uint8_t v = pixels[static_cast<size_t>(py) * a.frameWidth + px];
                    if (v != kSheetTransparent) canvas.Set(x + px, top + py, Colour(s.sheets[action], v, ground));
                }
            }
            x += a.frameWidth + 2;
        }
    }
    std::vector<uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(EncodeBmp(canvas, 24, bytes, problem)) << problem;
    const std::filesystem::path folder = std::filesystem::path(ProgramFolder()).parent_path() / "artifacts";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream out(folder / file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << (folder / file).string();
}

}  // namespace

TEST_F(KitArt, WritesContactSheetsOfEveryUnitAndBuilding) {
    std::vector<const DecodedSprite*> units;
    std::vector<const DecodedSprite*> buildings;
    for (const DecodedSprite& s : sSprites) (s.category == 0 ? units : buildings).push_back(&s);
    // Units standing, facing the viewer and from the side; buildings finished.
    WriteContactSheet(units, {{0, 4}, {0, 2}}, "units-sheet.bmp");
    WriteContactSheet(buildings, {{0, 0}}, "buildings-sheet.bmp");
    const std::filesystem::path folder = std::filesystem::path(ProgramFolder()).parent_path() / "artifacts";
    EXPECT_GT(std::filesystem::file_size(folder / "units-sheet.bmp"), 100000u);
    EXPECT_GT(std::filesystem::file_size(folder / "buildings-sheet.bmp"), 100000u);
}

// The banners fill the panels that show them (the waiting banner 330x160, the result banners
// 368x410) edge to edge, with nothing see-through for the map to show through, and each looks
// unlike the others. A sheet of the three is written for people to read.
TEST_F(KitArt, BannersFillTheirPanels) {
    struct Case {
        const char* code;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {{"EZDW", 330, 160}, {"EZDV", 368, 410}, {"EZDD", 368, 410}};
    ASSERT_EQ(sBanners.size(), std::size(cases));
    std::vector<std::vector<uint8_t>> frames;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const DecodedSprite& s = sBanners[i];
        ASSERT_EQ(s.code, cases[i].code);
        const AniAction& a = s.record.actions[0];
        EXPECT_EQ(a.frameWidth, cases[i].width) << s.code;
        EXPECT_EQ(a.frameHeight, cases[i].height) << s.code;
        frames.push_back(FramePixels(s, 0, 0, 0));
        EXPECT_EQ(std::count(frames.back().begin(), frames.back().end(), kSheetTransparent), 0) << s.code;
        // Letters and pictures, not a plain plate: many colours.
        EXPECT_GE(std::set<uint8_t>(frames.back().begin(), frames.back().end()).size(), 8u) << s.code;
    }
    EXPECT_NE(frames[1], frames[2]) << "victory and defeat look alike";
    std::vector<const DecodedSprite*> sheet;
    for (const DecodedSprite& s : sBanners) sheet.push_back(&s);
    WriteContactSheet(sheet, {{0, 0}}, "banners-sheet.bmp");
}

TEST(KitArtTables, CoverEveryUnitAndBuildingCode) {
    ContentBuild build(ContentSourceFolder());
    SpriteArtBook book;
    std::vector<std::string> errors;
    ASSERT_TRUE(ReadSpriteArtTables(build, book, errors)) << (errors.empty() ? "" : errors[0]);
    std::set<std::string> units;
    for (uint32_t code : kStandardUnitCodes) units.insert(FourCharCodeText(code).c_str());
    for (uint32_t code : kHeroSpriteCodes) units.insert(FourCharCodeText(code).c_str());
    std::set<std::string> buildings;
    for (uint32_t code : kBuildingCodes) buildings.insert(FourCharCodeText(code).c_str());
    for (const std::string& code : units) EXPECT_NE(book.Unit(code), nullptr) << code;
    for (const std::string& code : buildings) EXPECT_NE(book.Building(code), nullptr) << code;
    for (const auto& [code, row] : book.units) EXPECT_EQ(units.count(code), 1u) << code << " is no unit code";
    for (const auto& [code, row] : book.buildings) EXPECT_EQ(buildings.count(code), 1u) << code << " is no building code";
    ASSERT_EQ(book.races.size(), 9u);
    for (const RaceArt& race : book.races) EXPECT_TRUE(IsRaceAccentRamp(race.accent)) << race.name;
}

TEST(KitArtTables, RefuseRowsThatWouldBreakTheArt) {
    const std::string races =
        "race\tname\theight\tbuild\tlegs\thead\tskin\thair\thairstyle\tbeard\tears\tface\tcloth\ttrim\tmetal\taccent\teyes\n";
    const std::string raceRow = "\thuman\t100\t100\t100\t100\tskin\tleather\tshort\tnone\tround\tplain\tlinen\tleather\tiron\t";
    std::string nine;
    for (int32_t r = 0; r < 9; ++r) nine += std::to_string(r) + raceRow + "orange\tdark\n";
    const std::string units = "code\trace\tbody\tspecies\theight\tbuild\thead\tweapon\toffhand\tarmour\tcloak\tcloth\textra\n";
    const std::string unitRow = "AHIX\t0\tfigure\thuman\t100\t100\thelm\tsword\tshield\tmail\tnone\t-\t-\n";
    const std::string buildings = "code\tkind\tlevel\twall\troof\taccent\tprops\n";
    const std::string buildingRow = "BABA\tbarracks\t1\tstone\tterracotta\torange\thay\n";
    struct Case {
        const char* what;
        std::string races;
        std::string units;
        std::string buildings;
        const char* message;
    };
    std::string redAccent = nine;
    redAccent.replace(redAccent.find("orange"), 6, "red");
    const std::vector<Case> cases = {
        {"a sound set", races + nine, units + unitRow, buildings + buildingRow, nullptr},
        {"an accent that reads as a team", races + redAccent, units + unitRow, buildings + buildingRow, "team colour"},
        {"a race missing", races + nine.substr(0, nine.rfind("8\t")), units + unitRow, buildings + buildingRow, "nine races"},
        {"an unknown weapon", races + nine, units + "AHIX\t0\tfigure\thuman\t100\t100\thelm\tbanana\tshield\tmail\tnone\t-\t-\n",
         buildings + buildingRow, "banana"},
        {"an unknown extra", races + nine, units + "AHIX\t0\tfigure\thuman\t100\t100\thelm\tsword\tshield\tmail\tnone\t-\twings2\n",
         buildings + buildingRow, "wings2"},
        {"a unit twice", races + nine, units + unitRow + unitRow, buildings + buildingRow, "twice"},
        {"a roof in a team's hue", races + nine, units + unitRow, buildings + "BABA\tbarracks\t1\tstone\tblue\torange\t-\n",
         "team colour"},
        {"an unknown prop", races + nine, units + unitRow, buildings + "BABA\tbarracks\t1\tstone\tthatch\torange\tmoatx\n", "moatx"},
        {"a prop its kind does not draw", races + nine, units + unitRow,
         buildings + "BABA\tbarracks\t1\tstone\tthatch\torange\tspires\n", "does not draw"},
        {"a column missing", races + nine, "code\trace\tbody\n", buildings + buildingRow, "header"},
    };
    for (const Case& c : cases) {
        SpriteArtBook book;
        std::vector<std::string> errors;
        const bool ok = ParseSpriteArtTables(c.races, c.units, c.buildings, book, errors);
        if (c.message == nullptr) {
            EXPECT_TRUE(ok) << c.what << ": " << (errors.empty() ? "" : errors[0]);
            continue;
        }
        EXPECT_FALSE(ok) << c.what;
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(c.message) != std::string::npos; });
        EXPECT_TRUE(named) << c.what << ": " << (errors.empty() ? "no message" : errors[0]);
    }
}

TEST(KitArtPalette, AccentsStayClearOfTeamRampsAndNoColourIsTheKey) {
    // The team ramps the map builds: a start colour and a step per shade.
    static constexpr int32_t kTeamRamps[8][6] = {{40, 0, 0, 7, 3, 3},  {0, 20, 50, 3, 4, 7}, {0, 40, 0, 2, 7, 3},
                                                 {40, 3, 40, 6, 3, 6}, {0, 0, 0, 5, 5, 5},  {50, 40, 0, 6, 5, 0},
                                                 {40, 40, 40, 4, 4, 4}, {60, 60, 0, 11, 11, 0}};
    for (int32_t r = 0; r < kSpriteRampCount; ++r) {
        const SpriteRamp ramp = static_cast<SpriteRamp>(r);
        if (!IsRaceAccentRamp(ramp)) continue;
        for (int32_t shade = 3; shade < kSpriteRampShades; ++shade) {
            const SpriteRgb c = RampColour(ramp, shade);
            for (const auto& t : kTeamRamps) {
                for (int32_t k = 0; k < 15; ++k) {
                    const int32_t dr = c.r - (t[0] + k * t[3]);
                    const int32_t dg = c.g - (t[1] + k * t[4]);
                    const int32_t db = c.b - (t[2] + k * t[5]);
                    EXPECT_GE(dr * dr + dg * dg + db * db, 40 * 40) << SpriteRampName(ramp) << " shade " << shade;
                }
            }
        }
    }
    uint16_t palettes[8][256];
    BuildSpritePalettes(palettes);
    for (int32_t p = 0; p < 8; ++p) {
        for (int32_t i = 0; i < 255; ++i) {
            const uint16_t c = palettes[p][i];
            EXPECT_NE(c, 0xF81F) << "palette " << p << " index " << i;
            EXPECT_NE(((c >> 1) & 0x7FE0) | (c & 0x1F), 0x7C1F) << "palette " << p << " index " << i;
        }
    }
}

// Buildings and features the side does not see now are drawn with palette 6: grey, as the fogged
// ground; the unshaded team ramp and glows stay as they are.
TEST(KitArtPalette, TheFoggedPaletteIsTheGreyOfTheDayPalette) {
    uint16_t palettes[8][256];
    BuildSpritePalettes(palettes);
    uint16_t derived[8][256];
    std::copy(&palettes[0][0], &palettes[0][0] + 256, &derived[0][0]);
    DeriveTimeOfDayPalettes(derived);
    const auto channels = [](uint16_t c) { return std::array<int, 3>{(c >> 11) & 31, ((c >> 5) & 63) >> 1, c & 31}; };
    const int colourful = RampIndex(SpriteRamp::kRed, 5);
    for (const auto* set : {&palettes, &derived}) {
        const std::array<int, 3> fogged = channels((*set)[6][colourful]);
        EXPECT_NEAR(fogged[0], fogged[1], 1);
        EXPECT_NEAR(fogged[1], fogged[2], 1);
        EXPECT_NE((*set)[6][colourful], (*set)[0][colourful]);
        EXPECT_EQ((*set)[6][TeamIndex(4)], (*set)[0][TeamIndex(4)]);
    }
}
