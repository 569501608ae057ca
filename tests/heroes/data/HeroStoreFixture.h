#pragma once
// A working folder of its own with hero archives made by the real archive writer, and gArchives
// pointed at a fresh manager.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/archive/XcrFormat.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/HeroRoster.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/GameMode.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

class HeroStoreFixture : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ASSERT_TRUE(mArchives.Init());
        mSavedArchives = gArchives;
        gArchives = &mArchives;
        gGameMode = 0;
    }
    void TearDown() override {
        HeroRoster::FreeHeroList();
        gArchives = mSavedArchives;
    }

    static HeroRecord MakeHero(const char* name, int32_t gamesWon = 0) {
        HeroRecord hero = {};
        hero.recordMark = 1;
        std::strncpy(hero.name, name, kHeroNameSize - 1);
        hero.gamesWon = gamesWon;
        hero.level = 1;
        hero.ruleSet = 1;
        return hero;
    }
    static std::vector<uint8_t> HeroImage(const HeroRecord& hero) {
        std::vector<uint8_t> image(kHeroRecordSize);
        hero.Encode(image.data());
        return image;
    }
    // A roster index listing the lines; count defaults to the number of lines.
    static std::vector<uint8_t> IndexImage(const std::vector<std::string>& lines,
                                           std::optional<int32_t> count = std::nullopt) {
        HeroRosterIndex index = {};
        index.count = count.value_or(static_cast<int32_t>(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            std::memcpy(index.lines[i], lines[i].data(), std::min<size_t>(lines[i].size(), kHeroRosterLineSize));
        }
        std::vector<uint8_t> image(kHeroRosterIndexSize);
        index.Encode(image.data());
        return image;
    }

    // Stores entries as the hero store puts them: data kind, checksummed, scrambled.
    static void AddStoreEntry(ArchiveBuilder& builder, const std::string& name, std::vector<uint8_t> bytes) {
        builder.AddEntry(name, std::string(kGameRoot) + "\\HERODATA\\" + name, std::move(bytes), kXcrKindData, true,
                         true);
    }
    // An archive holding each hero as "<name>.hro" and the index listing them in the given order.
    static void WriteStore(const char* archive, const std::vector<HeroRecord>& heroes) {
        ArchiveBuilder builder;
        std::vector<std::string> lines;
        for (const HeroRecord& hero : heroes) {
            AddStoreEntry(builder, std::string(hero.name) + ".hro", HeroImage(hero));
            lines.push_back(std::string(hero.name) + ".hro");
        }
        AddStoreEntry(builder, kHeroRosterIndexEntry, IndexImage(lines));
        ASSERT_TRUE(builder.WriteTo(archive));
    }

    static std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        for (const HeroListNode* node = gHeroList; node; node = node->next) names.emplace_back(node->hero.name);
        return names;
    }
    bool AnyArchiveOpen() const {
        for (int32_t slot = 0; slot < kArchiveSlotCount; ++slot) {
            if (mArchives.GetSlot(slot)) return true;
        }
        return false;
    }

    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
    ArchiveManager mArchives;
    ArchiveManager* mSavedArchives = nullptr;
};
