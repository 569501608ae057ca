#pragma once
// "English\RazurAdErov.cmp", the campaign definition the hero roster reads in campaign mode. So
// far its least form: the campaign's title, six chapters of one scenario each, no computer heroes
// and the race of a new campaign hero; the chapters' scenarios, briefings and rewards arrive with
// the campaign.

#include <cstdint>
#include <vector>

class ContentBuild;

// The 58,848-byte image.
std::vector<uint8_t> BuildCampaignDefinition();

[[nodiscard]] bool WriteCampaignDefinition(ContentBuild& build);
