/*
 * Hands out the path cell by cell and decides what happens when the next cell is taken. NextStep
 * plans a new leg when the current one is used up, cuts corners, and on a blocked cell waits,
 * plans again, detours or gives up, depending on the walk state and two counters kept between
 * calls. Detour splices a way round into the stored path at the current index, and AfterDetour
 * then tests the new next cell before it is handed out.
 */
#include "world/PathSearch.h"

#include "map/UnitSoundEvents.h"
#include "platform/win/PlatformClock.h"
#include "rules/TypeCodeTables.h"
#include "rules/UnitType.h"
#include "world/PathSearchStorage.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// These limits count NextStep calls, not time, and are tested after the increment: with 10, nine
// calls wait and the tenth acts.
constexpr uint8_t kBlockedTicksBeforeReplan = 10;
constexpr uint8_t kBlockedTicksBeforeDetour = 5;
constexpr uint8_t kDetourFailuresBeforeGivingUp = 100;
constexpr int32_t kShortcutLookahead = 5;
constexpr int32_t kDetourCandidateSkip = 8;
constexpr int16_t kWalkWalking = 1;
constexpr int16_t kWalkBlocked = 2;

bool Adjacent(uint32_t a, uint32_t b) {
    return std::abs(CellX(a) - CellX(b)) <= 1 && std::abs(CellY(a) - CellY(b)) <= 1;
}

// Livestock wander without a walking sound.
bool IsLivestockType(const UnitType* type) { return type != nullptr && IsLivestockCode(type->code); }

}  // namespace

void PathSearch::StopWalkingSound() const {
    if (mMover != nullptr) PostUnitSoundEvent(mMover->GetSprite(), 0, -1);
}

void PathSearch::StartWalkingSound() const {
    if (mMover != nullptr && !IsLivestockType(mMoverType)) PostUnitSoundEvent(mMover->GetSprite(), 1, 1);
}

std::optional<uint32_t> PathSearch::NextStep(bool advance) {
    uint32_t current = CurrentCell();
    const int16_t owner = mMover != nullptr ? mMover->GetOwner() : -1;

    // 1. The leg is used up: arrive, wait, or plan the next leg.
    if (mPathIndex >= mPathLength) {
        if (mLegsLeft == 0) return std::nullopt;
        // A walk that was not blocked plans at once; after a failure, nine calls wait before the
        // next try.
        if (mWalkState == kWalkBlocked && ++mBlockedTicks < kBlockedTicksBeforeReplan) return current;
        if (!PlanNextLeg()) {
            mWalkState = kWalkBlocked;
            mBlockedTicks = 0;
            return current;
        }
        if (mPathLength == 0) return std::nullopt;
        // The new leg replaced the path, so the cell read at the top may be out of date.
        current = CurrentCell();
    }

    // 2. A later cell of the next few that touches the current one cuts the corner.
    const int32_t lookahead = std::min<int32_t>(mPathLength - mPathIndex, kShortcutLookahead);
    for (int32_t i = 1; i < lookahead; ++i) {
        if (Adjacent(mPathCells[static_cast<size_t>(mPathIndex + i)], current)) {
            mPathIndex = static_cast<int16_t>(mPathIndex + i);
            break;
        }
    }

    // 3. Does the mover fit at the next cell?
    uint32_t next = mPathCells[static_cast<size_t>(mPathIndex)];
    // The blocker tests below read mOccupantList as this call leaves it, so no other test may
    // reuse the list in between.
    const bool fits = gPathGrid->CanStandAt(CellX(next), CellY(next), mFootprintSize, mMovementKind, mOccupantList,
                                            mMover, nullptr);
    const bool lastOfLeg = mPathIndex == mPathLength - 1;

    std::optional<uint32_t> result = next;
    bool hold = false;
    if (!fits) {
        // 4. The target itself in the way, or the end of a leg that others follow.
        mBlocker = PathGrid::FindHostileBlocker(mOccupantList, mTargetObject, owner);
        if (mBlocker != nullptr && mBlocker == mTargetObject) return kTargetInTheWay;
        if (lastOfLeg && mLegsLeft > 0) {
            // The last cell of a leg is only a stopover, so a new leg is planned instead of a
            // detour. The mover still holds for this call, whatever the planning gives.
            if (mWalkState == kWalkBlocked && ++mBlockedTicks < kBlockedTicksBeforeReplan) return current;
            (void)PlanNextLeg();
            mWalkState = kWalkBlocked;
            mBlockedTicks = 0;
            StopWalkingSound();
            return current;
        }
        // 6. Wait for moving blockers; detour round standing ones.
        OccupantList stationary;
        PathGrid::KeepStationaryBlockers(stationary, mOccupantList, owner);
        if (mWalkState == kWalkBlocked) {
            if (++mBlockedTicks < kBlockedTicksBeforeDetour) return current;
            if (!Detour(current)) {
                // A refusal by the shared throttle counts as a failure too. At one try per five
                // blocked calls, giving up on the last leg takes about 500 calls.
                if (++mDetourFailures >= kDetourFailuresBeforeGivingUp) {
                    if (mLegsLeft == 0) return std::nullopt;
                    (void)PlanNextLeg();
                    mDetourFailures = 0;
                }
                mBlockedTicks = 0;
                return current;
            }
            mDetourFailures = 0;
            result = AfterDetour(current, hold);
        } else {
            mDetourFailures = 0;
            mBlockedTicks = 0;
            if (stationary.count > 0) {
                // On the final cell of the whole walk a standing blocker ends the walk here,
                // without a detour.
                if (lastOfLeg && mLegsLeft == 0) return std::nullopt;
                if (Detour(current)) {
                    result = AfterDetour(current, hold);
                } else {
                    mWalkState = kWalkBlocked;
                    StopWalkingSound();
                    return current;
                }
            } else {
                mWalkState = kWalkBlocked;
                StopWalkingSound();
                return current;
            }
        }
    }

    // 7. Walk on.
    if (hold || !result.has_value() || *result == kTargetInTheWay) return result;
    // Without advance the cell is only reported, but the steps above may already have changed the
    // path, the index and the counters.
    if (advance) {
        mPathIndex = static_cast<int16_t>(mPathIndex + 1);
        mBlockedTicks = 0;
        mWalkState = kWalkWalking;
    }
    return result;
}

// Detour splices its cells in at mPathIndex, so the index is left unchanged for this test.
std::optional<uint32_t> PathSearch::AfterDetour(uint32_t current, bool& hold) {
    mBlockedTicks = 0;
    const int16_t owner = mMover != nullptr ? mMover->GetOwner() : -1;
    const uint32_t next = mPathCells[static_cast<size_t>(mPathIndex)];
    if (gPathGrid->CanStandAt(CellX(next), CellY(next), mFootprintSize, mMovementKind, mOccupantList, mMover, nullptr)) {
        mWalkState = kWalkWalking;
        StartWalkingSound();
        return next;
    }
    mBlocker = PathGrid::FindHostileBlocker(mOccupantList, mTargetObject, owner);
    // Any blocker found gives this answer here, not just the order's target; mBlocker tells which
    // one it is.
    if (mBlocker != nullptr) return kTargetInTheWay;
    // Without hold, NextStep would take the returned current cell for a step and move the index
    // past a cell not yet walked.
    hold = true;
    mWalkState = kWalkBlocked;
    StopWalkingSound();
    return current;
}

bool PathSearch::Detour(uint32_t current) {
    PathSearchStorage& storage = SearchStorage();
    const uint32_t now = PlatformTimeMs();
    // The signed difference survives the clock's wrap: now 0xFFFFFFF0 against a next time of 0x10
    // gives -32, still too early. The interval is used up even if no detour is found.
    if (storage.detourTimeSet && static_cast<int32_t>(now - storage.nextDetourTime) < 0) return false;
    storage.detourTimeSet = true;
    storage.nextDetourTime = now + kDetourIntervalMs;

    std::vector<int32_t> candidates;
    OccupantList list;
    for (int32_t i = mPathIndex + 1; i <= mPathLength - 1; ++i) {
        const uint32_t cell = mPathCells[static_cast<size_t>(i)];
        if (gPathGrid->CanStandAt(CellX(cell), CellY(cell), mFootprintSize, mMovementKind, list, mMover, mTargetObject)) {
            candidates.push_back(i);
            // The skip stops short of the end, so the last cell is still tested: with 30 cells, a
            // hit at 5 goes on at 14 and a hit at 25 at 29.
            i += std::min(kDetourCandidateSkip, std::max(0, mPathLength - i - 2));
        }
    }
    if (candidates.empty()) {
        if (mLegsLeft > 0) return false;
        // The last cell is tried although the mover cannot stand there now, because the grid
        // search exempts its goal from the passability test.
        candidates.push_back(mPathLength - 1);
    }
    std::vector<uint32_t> detour;
    for (int32_t index : candidates) {
        int16_t length = 0;
        if (!FindPath(current, mPathCells[static_cast<size_t>(index)], &detour, &length, true, kDetourFLimit)) continue;
        // The detour ends on the candidate itself, so the old path resumes one cell later. With 10
        // cells, index 3, candidate 6 and a detour of 5, the new path has 3 + 5 + 3 = 11 cells.
        std::vector<uint32_t> cells(mPathCells.begin(), mPathCells.begin() + mPathIndex);
        cells.insert(cells.end(), detour.begin(), detour.begin() + length);
        cells.insert(cells.end(), mPathCells.begin() + index + 1, mPathCells.begin() + mPathLength);
        mPathCells.swap(cells);
        mPathLength = static_cast<int16_t>(mPathCells.size());
        return true;
    }
    return false;
}
