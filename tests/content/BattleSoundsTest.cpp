// The sounds a fight plays: every unit type's death cry names a death sound the kit makes, and
// every missile impact number (a unit's and a building's) has its own sound in "SoundFX.xcr".

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GameDataWriter.h"
#include "content/kit/SoundTable.h"
#include "content/kit/SoundWriter.h"
#include "engine/core/FourCharCode.h"
#include "rules/UnitType.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Every "SoundFX.xcr" name of the kit's tables with the generator and parameters that make it.
std::map<std::string, std::string> EffectSounds() {
    ContentBuild build(ContentSourceFolder());
    std::map<std::string, std::string> sounds;
    for (const char* source : kSoundTableSources) {
        std::string text;
        EXPECT_TRUE(build.ReadSource(source, text)) << source;
        std::vector<SoundTableRow> rows;
        std::vector<std::string> errors;
        EXPECT_TRUE(ParseSoundTable(text, source, rows, errors)) << ::testing::PrintToString(errors);
        for (const SoundTableRow& row : rows) {
            if (row.archive != "SoundFX.xcr") continue;
            std::vector<ExpandedSoundName> names;
            std::string problem;
            // The type patterns need the type tables; the numbered families here do not.
            if (!ExpandSoundName(row.name, SoundTypeCodes{}, names, problem)) continue;
            for (const ExpandedSoundName& n : names) sounds[n.name] = row.generator + " " + row.parameters;
        }
    }
    return sounds;
}

TEST(BattleSoundsTest, EveryUnitTypeCriesWithADeathSoundTheKitMakes) {
    std::string table;
    ContentBuild build(ContentSourceFolder());
    ASSERT_TRUE(build.ReadSource(kUnitTableSource, table));
    std::vector<UnitType> types;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseUnitTable(table, kUnitTableSource, types, errors)) << ::testing::PrintToString(errors);
    const std::map<std::string, std::string> sounds = EffectSounds();
    std::map<int, int> kinds;
    for (const UnitType& t : types) {
        const std::string code = FourCharCodeText(t.code).c_str();
        // The death bank holds 20 types; 0 would be silent.
        EXPECT_GE(t.deathSound, 1) << code;
        EXPECT_LE(t.deathSound, 19) << code;
        EXPECT_EQ(sounds.count("Death" + std::to_string(t.deathSound) + ".wav"), 1u) << code;
        ++kinds[t.deathSound];
    }
    EXPECT_GE(kinds.size(), 10u) << "units of different bodies cry differently";
    for (int n = 0; n < 20; ++n) EXPECT_EQ(sounds.count("Death" + std::to_string(n) + ".wav"), 1u) << n;
}

TEST(BattleSoundsTest, MissileImpactsHaveSoundsOfTheirOwnOnUnitsAndBuildings) {
    const std::map<std::string, std::string> sounds = EffectSounds();
    // The whole missile bank (36 types) exists.
    for (int n = 0; n < 36; ++n) EXPECT_EQ(sounds.count("Missile" + std::to_string(n) + ".wav"), 1u) << n;
    // Arrows, stones, fire, magic bolts, a thrown sheep and a thrown cow: on a unit and on a building.
    const int impacts[][2] = {{0, 18}, {4, 22}, {6, 24}, {7, 25}, {15, 33}, {16, 34}};
    const std::string plain = sounds.at("Missile1.wav");
    for (const auto& pair : impacts) {
        const std::string onUnit = sounds.at("Missile" + std::to_string(pair[0]) + ".wav");
        const std::string onBuilding = sounds.at("Missile" + std::to_string(pair[1]) + ".wav");
        EXPECT_NE(onUnit, plain) << pair[0];
        EXPECT_NE(onBuilding, plain) << pair[1];
        EXPECT_NE(onUnit, onBuilding) << pair[0];
    }
}

}  // namespace
