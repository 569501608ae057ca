#include "net/SpellEffectMessage.h"

void SpellCastRecord::Encode(uint8_t*) const {}
SpellCastRecord SpellCastRecord::Decode(const uint8_t*) { return SpellCastRecord{}; }
bool SpellCastRecord::IsWellFormed() const { return false; }
void SpellCastRecord::TargetCaster(const Unit&) {}
void SendSpellEffect(const SpellCastRecord&) {}
void ApplySpellEffect(GameMessage*) {}
bool RunSpellEffectHostPart(SpellCastRecord&) { return false; }
