/*
 * Turns the listed units to stone and then pays the attacker's player. The whole record is checked
 * before the first unit is touched, so a rejected message changes nothing.
 */
#include "net/PetrifyListMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "world/Unit.h"

namespace {

constexpr int kRewardResource = 3;

}  // namespace

void ApplyPetrifyList(GameMessage* message) {
    const auto record = ReadRecord<PetrifyListRecord>(message);
    if (!record.units.IsWellFormed() || !IsValidSide(record.attackerPlayer) || record.reward < 0) {
        CountDroppedMessage();
        return;
    }
    for (int i = 0; i < record.units.count; ++i) {
        if (Unit* unit = record.units.FindUnit(i)) unit->Petrify(record.attackerPlayer, record.attackerId);
    }
    // The reward doesn't depend on how many listed units were found, so a machine lacking some of
    // them still adds the same amount.
    if (record.reward != 0) {
        ResourceAmounts amounts{};
        amounts.amounts[kRewardResource] = record.reward;
        AddResources(record.attackerPlayer, amounts);
    }
}
