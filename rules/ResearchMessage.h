#pragma once
// kResearchDoneMessage, research done: sent by a building that finishes a research, by a quest reward
// and by the computer players; executed at once on the sending machine and in order on every
// other. A research that needs random choices gets them from the sender inside the message, so
// every machine applies the same spell and the same primed units.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kResearchDoneMessage = 251;
inline constexpr int kResearchDoneRecordSize = 12;
inline constexpr int16_t kNoResearchSpell = -1;

struct ResearchRandomChoice {
    int16_t spell;    // PSPR, PARR: the spell to grant, 0-82; kNoResearchSpell for other codes
    uint16_t seed;    // PTHA: seeds the draws that prime the side's AMIX units
};

struct ResearchDoneRecord {
    static constexpr uint16_t kType = kResearchDoneMessage;
    static constexpr bool kUrgent = false;

    int32_t side;     // 0-6
    uint32_t code;
    int16_t spell;
    uint16_t seed;

    using Layout = RecordLayout<ResearchDoneRecord, kResearchDoneRecordSize, Field<&ResearchDoneRecord::side, 0>,
                                Field<&ResearchDoneRecord::code, 4>, Field<&ResearchDoneRecord::spell, 8>,
                                Field<&ResearchDoneRecord::seed, 10>>;
    void Encode(uint8_t out[kResearchDoneRecordSize]) const { Layout::Encode(*this, out); }
    static ResearchDoneRecord Decode(const uint8_t in[kResearchDoneRecordSize]) { return Layout::Decode(in); }
};

// Draws what the research will need: a spell of the matching pool for PSPR and PARR, a seed for
// PTHA on a computer side. Nothing is drawn for other codes.
ResearchRandomChoice ChooseResearchRandom(int16_t side, uint32_t code);
// Repeats RollDice(1, 83, -1) until the spell lies in the pool.
int16_t DrawResearchSpell(bool advanced);

// Runs the research messages on this machine; the session sends them to the others, whose
// executor hands kResearchDoneMessage to ApplyResearchDone as well.
extern GameMessageExecutor gResearchMessageExecutor;

// Makes the random choices and sends kResearchDoneMessage to every player. False when the side or the
// code would be refused by the handler.
bool SendResearchDone(int16_t side, uint32_t code);

// Whether a record may be applied: a side 0-6, a research code of the technology tree, and for
// PSPR and PARR a spell of the matching pool.
bool IsValidResearchRecord(const ResearchDoneRecord& record);

// Handler of kResearchDoneMessage: Side::ApplyResearch, unless the record is not valid.
void ApplyResearchDone(GameMessage* message);
