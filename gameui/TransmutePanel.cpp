/*
 * Hands the base panel its kind and sprite code, then stores the exchange settings.
 */
#include "gameui/TransmutePanel.h"

#include "engine/sprites/SpriteSet.h"

TransmutePanel::TransmutePanel(const char*, int16_t rate, int16_t closeAfter)
    : BarePanel(kPanelKind, MakeSpriteCode("EMDX")), mRate(rate), mCloseAfter(closeAfter != 0) {}
