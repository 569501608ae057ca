// The aura pass, about once a second: the heroes' command radii and the units' fear-type auras are
// collected into the fixed node pool, disease and the condition countdowns move on, units standing
// in their own hero's radius are marked, and on the host the other players' fear-type auras take
// hold on units that fail a saving throw, which kConditionsMessage then carries to every machine.

#include "world/ObjectManager.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "map/MapSprite.h"
#include "net/NetSession.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "world/GameObject.h"
#include "world/OrderQueue.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>

int32_t gAuraTickCounter = 0;
GAME_STATE(gAuraTickCounter);

namespace {

constexpr int kCommandList = 0;
constexpr int kFearList = 1;
constexpr uint8_t kCommandRadiusKind = 0;
constexpr uint8_t kFirstFearKind = 1;
constexpr uint8_t kLastFearKind = 4;
// A unit whose own aura is of this kind is spared by every fear-type aura.
constexpr uint8_t kSparingKind = 2;
constexpr int32_t kCommandRadiusCut = kDistanceTableSide - 1;
constexpr uint16_t kConditionBits = 0xF;
constexpr uint16_t kResistedMark = 0x10;
constexpr uint8_t kResistedPasses = 30;
// Fear alone: the unit drops what it was doing when it ends.
constexpr uint16_t kFearOnly = 2;
constexpr uint8_t kDiseasePenaltyCap = 10;
constexpr int32_t kDiseaseBaseTicks = 5;
// The race's answer to a condition class that spares the unit.
constexpr int32_t kAnswerImmune = 1;

bool TakesPart(int player) { return gSides[player].active != 0 && gPlayerRemoved[player] == 0; }

Unit* LivingUnit(GameObject* object) {
    Unit* unit = ObjectCast<Unit>(object);
    return unit != nullptr && unit->GetState() != kObjectStateDead ? unit : nullptr;
}

void Invalidate(Unit& unit) {
    if (unit.GetSprite() != nullptr) unit.GetSprite()->Invalidate();
}

// The stop of a unit that fear leaves, as when it took hold: orders dropped, idle, no last target.
void StopFeared(Unit& unit) {
    if (OrderNode* head = unit.Orders().Head()) (void)unit.FinishOrder(head);
    unit.Orders().Clear();
    unit.SetState(kObjectStateIdle);
    UnitTargeting& targeting = unit.Targeting();
    targeting.lastTargetPlayer = kNoTargetPlayer;
    targeting.lastTargetId = -1;
    targeting.lastTargetKind = 0;
}

void StepDisease(Unit& unit) {
    UnitConditions& c = unit.Conditions();
    if (c.diseased == 0) return;
    if (c.diseaseTicks < UINT8_MAX) ++c.diseaseTicks;
    if (c.diseaseTicks < 2 * unit.GetResistance(kCurrentValue) + kDiseaseBaseTicks) return;
    c.diseasePenalty = std::min<uint8_t>(static_cast<uint8_t>(c.diseasePenalty + 1), kDiseasePenaltyCap);
    unit.SetAuraTouched(1);
    c.diseaseTicks = 0;
}

void StepCountdowns(Unit& unit) {
    UnitConditions& c = unit.Conditions();
    if (c.auraCountdown > 0 && --c.auraCountdown == 0) {
        if (unit.Stats().conditionFlags == kFearOnly && unit.GetState() != kObjectStateDead) StopFeared(unit);
        unit.Stats().conditionFlags = 0;
        unit.SetAuraTouched(1);
        Invalidate(unit);
    }
    if (c.auraCountdown2 > 0 && --c.auraCountdown2 == 0) {
        c.inCommandRadius = 0;
        unit.SetAuraTouched(1);
        Invalidate(unit);
    }
}

// The passes a unit keeps its hero's bonus after leaving the radius; at least one, so that the
// countdown always ends it, and within the byte that holds it.
uint8_t LeavingPasses(const Unit& hero) {
    const int32_t passes = (hero.GetCommandRadius(kCurrentValue) >> 1) + 1;
    return static_cast<uint8_t>(std::clamp<int32_t>(passes, 1, UINT8_MAX));
}

}  // namespace

const AuraNode* ObjectManager::GetAuraList(int player, int list) const {
    if (!IsValidSide(player) || list < kCommandList || list > kFearList) return nullptr;
    return mAuraLists[player][list];
}

void ObjectManager::CollectAuras() {
    // Every player's nodes go back, not only the active ones': a player removed since the last
    // pass would otherwise hold its nodes out of the pool for the rest of the game.
    for (auto& lists : mAuraLists) {
        for (AuraNode*& head : lists) {
            for (AuraNode* node = head; node != nullptr; node = node->next) FreeAuraNode(node);
            head = nullptr;
        }
    }
    for (int p = 0; p < kSideCount; ++p) {
        if (!TakesPart(p)) continue;
        for (GameObject* o = mPlayerLists[p]; o != nullptr; o = o->mNextInPlayer) {
            const Unit* unit = LivingUnit(o);
            if (unit == nullptr || unit->GetSprite() == nullptr) continue;
            const UnitStats& stats = unit->Stats();
            const bool hero = unit->IsHero();
            if (!hero && (stats.specialAttackKind < kFirstFearKind || stats.specialAttackKind > kLastFearKind)) continue;
            AuraNode* node = AllocAuraNode();
            if (node == nullptr) break;
            const int list = hero ? kCommandList : kFearList;
            if (hero) {
                const auto radius = static_cast<uint8_t>(unit->GetCommandRadius(kCurrentValue));
                node->kind = kCommandRadiusKind;
                node->radius = static_cast<uint8_t>(std::min<int32_t>(radius, kCommandRadiusCut));
                node->strength = 0;
            } else {
                node->kind = stats.specialAttackKind;
                node->radius = static_cast<uint8_t>(stats.specialAttackReserve & 0xFF);
                node->strength = stats.specialAttackStrength;
            }
            node->x = static_cast<int16_t>(unit->GetSprite()->tileX);
            node->y = static_cast<int16_t>(unit->GetSprite()->tileY);
            node->next = mAuraLists[p][list];
            mAuraLists[p][list] = node;
        }
    }
}

void ObjectManager::ApplyAuras() {
    if (gGameRunState < kGameRunRunning || gGameSpeed <= 0) return;
    if (++gAuraTickCounter < kAuraPassPeriod) return;
    gAuraTickCounter = 0;
    CollectAuras();

    // Both tests of a node: the table covers differences below 20 only, and a unit at the radius
    // itself is outside.
    const auto inside = [this](const AuraNode& node, int32_t x, int32_t y) {
        const int32_t dx = std::abs(x - node.x);
        const int32_t dy = std::abs(y - node.y);
        return dx < kDistanceTableSide && dy < kDistanceTableSide && Distance(dx, dy) < node.radius;
    };
    const bool host = IsHostMachine();

    for (int i = 0; i < kSideCount; ++i) {
        if (!TakesPart(i)) continue;
        for (GameObject* o = mPlayerLists[i]; o != nullptr;) {
            GameObject* next = o->mNextInPlayer;
            Unit* unit = LivingUnit(o);
            o = next;
            if (unit == nullptr) continue;
            StepDisease(*unit);
            StepCountdowns(*unit);
            if (unit->GetSprite() == nullptr) continue;
            const int32_t x = unit->GetSprite()->tileX;
            const int32_t y = unit->GetSprite()->tileY;
            UnitConditions& c = unit->Conditions();
            UnitStats& stats = unit->Stats();

            for (int j = 0; j < kSideCount; ++j) {
                if (!TakesPart(j)) continue;
                if (j == i) {
                    const bool wasIn = c.inCommandRadius != 0 && c.auraCountdown2 == 0;
                    bool isIn = false;
                    if (!unit->IsHero() && (static_cast<uint16_t>(stats.conditionFlags) & kConditionBits) == 0) {
                        for (const AuraNode* node = mAuraLists[i][kCommandList]; node != nullptr; node = node->next) {
                            if (inside(*node, x, y)) isIn = true;
                        }
                    }
                    if (isIn) {
                        c.inCommandRadius = 1;
                        if (!wasIn) {
                            c.auraCountdown2 = 0;
                            unit->SetAuraTouched(1);
                            Invalidate(*unit);
                        }
                    } else if (wasIn) {
                        const Unit* hero = gPlayerHeroes[i] != nullptr ? gPlayerHeroes[i] : unit;
                        c.auraCountdown2 = LeavingPasses(*hero);
                    }
                    continue;
                }
                // Saving throws are the host's alone; the others learn the outcome from 518.
                if (!host || unit->IsHero()) continue;
                for (const AuraNode* node = mAuraLists[j][kFearList]; node != nullptr; node = node->next) {
                    if (!inside(*node, x, y) || node->kind < kFirstFearKind || node->kind > kLastFearKind) continue;
                    const uint8_t own = stats.specialAttackKind;
                    if (stats.conditionFlags != 0 || own == kSparingKind || own == node->kind) continue;
                    if ((unit->HasAbility(node->kind) & kAnswerImmune) != 0) continue;
                    const int32_t resistance = unit->GetConditionResistance(node->kind);
                    const int32_t chance = std::max(1, (node->strength - resistance + 10) * 5);
                    if (RollDice(1, 100, 0) > chance) {
                        stats.conditionFlags = static_cast<int16_t>(static_cast<uint16_t>(stats.conditionFlags) | kResistedMark);
                        c.auraCountdown = kResistedPasses;
                        Invalidate(*unit);
                    } else {
                        // The condition of the node's kind for as long as the race's answer gives;
                        // fear also stops the unit.
                        (void)unit->ApplyCondition(static_cast<int16_t>(1 << (node->kind - 1)));
                    }
                    unit->SendConditions();
                }
            }
        }
    }
}
