#pragma once
// Buildings as models: every kind of building-art.tsv is assembled from a kit of parts (walls,
// roofs, towers, doors, banners, fences, props) on its footprint, seen from the south. The same
// parts answer to the building's state: under construction a part is a foundation, half-built
// walls in scaffolding or a roof of bare rafters; in ruin walls stand broken among rubble; a
// plundered resource site has its gear smashed and its ore strewn about; a spent one is boarded up
// and bare. Banners, roof trims, awnings and flags carry the team colour in every state.

#include "content/kit/SpriteArtTables.h"
#include "content/kit/SpriteModel.h"

#include <cstdint>

enum class BuildState : uint8_t {
    kStanding,
    kPlundered,   // resource sites, action 1
    kRuin,        // action 3
    kSpent,       // resource sites, action 4
    kFoundation,  // construction, action 5 frame 0
    kWalls,       // frame 1
    kRafters,     // frame 2
    kQuest,       // quest sites' action 5: the site awake (frame in the glow phase)
};

// The footprint in model pixels: x across, y in depth (a cell is 32 deep, shown 24 high).
struct BuildingSite {
    int32_t cellsWide = 1;
    int32_t cellsDeep = 1;
    double HalfWidth() const { return 16.0 * cellsWide; }
    double HalfDepth() const { return 16.0 * cellsDeep; }
};

// Adds the building standing on the model's origin (the middle of its footprint); phase animates
// quest glows and is 0 otherwise.
void AddBuilding(SpriteModel& model, const BuildingArt& art, const BuildingSite& site, BuildState state,
                 int32_t phase = 0);

// Quest sites show their quest look in action 5 instead of construction.
bool IsQuestSite(const std::string& code);
// Resource sites (second letter 'R') have plundered and spent looks too.
bool IsResourceSite(const std::string& code);
