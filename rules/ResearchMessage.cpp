#include "rules/ResearchMessage.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "net/GameMessage.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "rules/ResearchState.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TechTree.h"
#include "scenario/GameWorldState.h"

namespace {

constexpr uint32_t kSpellResearchCode = MakeFourCharCode("PSPR");
constexpr uint32_t kAdvancedSpellResearchCode = MakeFourCharCode("PARR");
constexpr uint32_t kPrimeResearchCode = MakeFourCharCode("PTHA");

bool IsSpellResearch(uint32_t code) { return code == kSpellResearchCode || code == kAdvancedSpellResearchCode; }

bool IsResearchCode(uint32_t code) {
    const char first = FourCharCodeChar(code, 0);
    return (first == 'P' || first == 'R') && FindTechEntry(code) != nullptr;
}

}  // namespace

GameMessageExecutor gResearchMessageExecutor = ApplyResearchDone;

int16_t DrawResearchSpell(bool advanced) {
    const auto& pool = advanced ? gAdvancedSpellResearchPool : gSpellResearchPool;
    for (;;) {
        const int32_t spell = RollDice(1, kGrantedSpellSlots, -1);
        if (spell >= 0 && spell < kGrantedSpellSlots && pool[static_cast<size_t>(spell)] != 0) {
            return static_cast<int16_t>(spell);
        }
    }
}

ResearchRandomChoice ChooseResearchRandom(int16_t side, uint32_t code) {
    ResearchRandomChoice choice{kNoResearchSpell, 0};
    if (IsSpellResearch(code)) {
        choice.spell = DrawResearchSpell(code == kAdvancedSpellResearchCode);
    } else if (code == kPrimeResearchCode && IsValidSide(side) && gComputerPlayer[side] != 0) {
        choice.seed = NextRandom();
    }
    return choice;
}

bool IsValidResearchRecord(const ResearchDoneRecord& record) {
    if (!IsValidSide(record.side) || !IsResearchCode(record.code)) return false;
    if (!IsSpellResearch(record.code)) return true;
    if (record.spell < 0 || record.spell >= kGrantedSpellSlots) return false;
    const auto& pool = record.code == kAdvancedSpellResearchCode ? gAdvancedSpellResearchPool : gSpellResearchPool;
    return pool[static_cast<size_t>(record.spell)] != 0;
}

bool SendResearchDone(int16_t side, uint32_t code) {
    if (!IsValidSide(side) || !IsResearchCode(code)) return false;
    const ResearchRandomChoice choice = ChooseResearchRandom(side, code);
    SendToAllThrough(ResearchDoneRecord{side, code, choice.spell, choice.seed}, gResearchMessageExecutor);
    return true;
}

void ApplyResearchDone(GameMessage* message) {
    if (message == nullptr || message->header.type != kResearchDoneMessage) return;
    const ResearchDoneRecord record = ResearchDoneRecord::Decode(message->payload);
    // The side and code come from another machine: check them before they index anything.
    if (!IsValidResearchRecord(record)) return;
    Side::ApplyResearch(static_cast<int16_t>(record.side), record.code,
                        ResearchRandomChoice{record.spell, record.seed});
}
