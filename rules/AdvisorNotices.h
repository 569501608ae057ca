#pragma once
// The two advisor notice flags: the technology tree announces newly available buildings and
// units only while both are set. Cleared when a game starts, set by the first availability checks.

#include <cstdint>

extern uint8_t gAdvisorBuildingNotices;
extern uint8_t gAdvisorUnitNotices;

void SetAdvisorBuildingNotices(uint8_t on);
void SetAdvisorUnitNotices(uint8_t on);

// The unit-limit notice: scene announcement 2 unless quiet is nonzero.
void PlayAdvisorNotice(int16_t quiet);
