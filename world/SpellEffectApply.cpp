#include "net/SpellEffectMessage.h"

void ApplySpellEffectRecord(const SpellCastRecord&) {}
