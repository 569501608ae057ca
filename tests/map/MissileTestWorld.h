#pragma once
// Missiles between real unit sprites on a small open map: shooters whose current blow carries
// the roll, targets of either side, and missiles the fixture owns and frees before the scene goes.
// Used by the missile flight and hit tests.

#include "engine/core/FourCharCode.h"
#include "map/MissileSprite.h"
#include "net/NetSession.h"
#include "rules/ResearchState.h"
#include "tests/world/UnitWalkWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace missiletest {

inline constexpr int16_t kShooterSide = walktest::kLocalOwner;
inline constexpr int16_t kEnemySide = walktest::kRemoteOwner;
inline constexpr int16_t kAllySide = 2;
inline constexpr uint32_t kTall = 1u << 30;

inline uint32_t Code(const char* text) { return MakeFourCharCode(text); }

class MissileWorld : public walktest::UnitWalkWorld {
protected:
    void SetUp() override {
        UnitWalkWorld::SetUp();
        BuildWorld(std::vector<std::string>(24, std::string(32, '.')));
        gAlliances[kShooterSide][kAllySide] = 1;
        gAlliances[kAllySide][kShooterSide] = 1;
        gAlliances[kAllySide][kAllySide] = 1;
        for (auto& row : gResearchFlags) {
            for (uint8_t& flag : row) flag = 0;
        }
        gBreathSoundTime = 0;
        gBreathSoundToggle = 0;
    }

    void TearDown() override {
        mMissiles.clear();
        UnitWalkWorld::TearDown();
    }

    // A unit with 100 hit points and no armour, standing on (x, y).
    Unit* Soldier(int16_t owner, int32_t x, int32_t y) {
        Unit* unit = AddWalker(owner, x, y);
        unit->Stats().hitPoints = 100;
        unit->Stats().maxHitPoints = 100;
        unit->Stats().defense = DefenseRows{};
        return unit;
    }

    // A shooter whose blow carries the roll.
    Unit* Shooter(int32_t x, int32_t y, int32_t roll = 0) {
        Unit* unit = Soldier(kShooterSide, x, y);
        unit->SpriteActions()[0].extraValue = static_cast<int16_t>(roll);
        return unit;
    }

    MissileSprite* Fire(const char* code, Unit* shooter, Unit* target, int32_t maxRange = 0, int16_t damage = 0,
                        int16_t kind = 0) {
        auto missile = std::make_unique<MissileSprite>(Code(code), shooter->GetSprite(), target->GetSprite(), 0,
                                                       maxRange, -1);
        missile->Launch();
        missile->SetDamage(kind, damage);
        mMissiles.push_back(std::move(missile));
        return mMissiles.back().get();
    }

    // Steps the missile on the game clock until it ends; returns the steps it took.
    int32_t Fly(MissileSprite* missile, int32_t limit = 400) {
        for (int32_t i = 0; i < limit; ++i) {
            SetGameTime(gGameTimeMs + 25);
            mClock.Advance(25);
            if (!missile->Animate(gGameTimeMs)) return i + 1;
        }
        return limit;
    }

    std::vector<std::unique_ptr<MissileSprite>> mMissiles;
};

}  // namespace missiletest
