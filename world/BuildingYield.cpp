// What a resource site yields and a keep allows: the income step's rates, the stocks they wear
// down, the crew's bonus, and the keep's resource caps by its level.

#include "world/Building.h"

#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "world/InterfaceHooks.h"

namespace {

// The at-limit flags come in the order resource 0, 1, 3, 2.
constexpr int kAtLimitSlot[kResourceCount] = {0, 1, 3, 2};
// Kind and stock queries look at the resources in this order.
constexpr int kQueryOrder[kResourceCount] = {0, 2, 3, 1};
constexpr int16_t kKeepCaps[] = {1000, 1500, 2000, 2500, 3000};
// The look of a site whose stocks are spent.
constexpr int32_t kSpentSiteAction = 4;

}  // namespace

int16_t Building::GetResourceKind() const {
    for (int r : kQueryOrder) {
        if (GetRate(r) != 0) return static_cast<int16_t>(r);
    }
    return -1;
}

int16_t Building::GetResourceStock() const {
    for (int r : kQueryOrder) {
        if (GetStock(r) > 0) return GetStock(r);
    }
    return 0;
}

void Building::SetResourceStock(int16_t value) {
    for (int r : kQueryOrder) {
        if (GetStock(r) > 0) {
            SetStock(r, value);
            return;
        }
    }
}

void Building::ProduceResources(int16_t* rates, int16_t* caps, bool apply, int16_t multiplier,
                                const uint8_t* atLimit) {
    if (mState == kObjectStateDead || mRegrowing != 0 || mSprite == nullptr) return;
    const uint32_t code = mSprite->GetCode();
    const char kind = FourCharCodeChar(code, 1);
    if (kind == 'R') {
        // The crew works only while something is left to dig.
        const int16_t crewBonus = mExhausted == 0 && mCrew > 0 ? mCrew : 0;
        int16_t bonus[kResourceCount] = {};
        for (int r = 0; r < kResourceCount; ++r) {
            rates[r] = static_cast<int16_t>(GetRate(r) * multiplier);
            if (rates[r] != 0) {
                bonus[r] = crewBonus;
                rates[r] = static_cast<int16_t>(rates[r] + crewBonus);
            }
        }
        if (!apply) return;
        bool changed = false;
        for (int r = 0; r < kResourceCount; ++r) {
            if (GetRate(r) == 0 || (atLimit != nullptr && atLimit[kAtLimitSlot[r]] != 0)) continue;
            int32_t left = GetStock(r) - (bonus[r] + multiplier * GetRate(r));
            if (left <= 0) {
                left = 0;
                // A spent stock still trickles.
                SetRate(r, 1);
            }
            SetStock(r, static_cast<int16_t>(left));
            changed = true;
        }
        if (mExhausted != 0 || !changed) return;
        gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
        for (int r = 0; r < kResourceCount; ++r) {
            if (GetStock(r) != 0) return;
        }
        mExhausted = 1;
        mSprite->action = kSpentSiteAction;
        mSprite->Invalidate();
        return;
    }
    if (kind == 'K') {
        const char level = FourCharCodeChar(code, 3);
        if (level < '0' || level > '4') return;
        for (int r = 0; r < kResourceCount; ++r) caps[r] = kKeepCaps[level - '0'];
    }
}
