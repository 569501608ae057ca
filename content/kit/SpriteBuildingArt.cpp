// Buildings: a model per building type (building-art.tsv), drawn standing (action 0), in ruin
// (action 3), through its three construction stages or, for quest sites, its awakened look
// (action 5), and for resource sites also plundered (action 1) and spent (action 4); its icons
// and portraits (action 8) are the same model framed close.

#include "content/kit/BuildingModel.h"
#include "content/kit/SpriteArt.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMarkerWidths[7] = {44, 65, 97, 141, 197, 300, 396};
constexpr int32_t kMarkerHeights[7] = {33, 49, 73, 105, 147, 228, 301};

// The footprint a frame holds: a cell is 32 pixels wide and 24 high on the screen, with 16 pixels
// on either side and 8 below.
BuildingSite SiteOf(int32_t frameWidth, int32_t frameHeight) {
    BuildingSite site;
    site.cellsWide = std::max(1, (frameWidth - 32) / 32);
    site.cellsDeep = std::max(1, (frameHeight - 56) / 24);
    return site;
}

// Where in the frame the middle of the footprint lies, on which the model stands.
int32_t SiteCentreX(int32_t frameWidth) { return frameWidth / 2; }
int32_t SiteCentreY(const BuildingSite& site, int32_t frameHeight) { return frameHeight - 8 - 12 * site.cellsDeep; }

// The game places a building's hot spot on the centre of its anchor cell, and the footprint runs
// from the anchor row down and from (width - 1) / 2 columns left of the anchor: so the hot spot
// lies half a cell below the footprint's back edge, and half a cell left of its middle when the
// footprint is an even number of cells wide.
int32_t SiteOffsetX(const BuildingSite& site) { return site.cellsWide % 2 == 0 ? 16 : 0; }
int32_t SiteOffsetY(const BuildingSite& site) { return 12 * (site.cellsDeep - 1); }
int32_t HotSpotX(const BuildingSite& site, int32_t frameWidth) { return SiteCentreX(frameWidth) - SiteOffsetX(site); }
int32_t HotSpotY(const BuildingSite& site, int32_t frameHeight) {
    return SiteCentreY(site, frameHeight) - SiteOffsetY(site);
}

void DrawBuildingFrame(SpriteCanvas& canvas, const BuildingArt& art, const BuildingSite& site, BuildState state,
                       int32_t phase, int32_t frameHeight) {
    SpriteModel model;
    AddBuilding(model, art, site, state, phase);
    ModelView view;
    view.originX = SiteCentreX(canvas.Width());
    view.originY = SiteCentreY(site, frameHeight);
    model.Render(canvas, view);
    canvas.Outline(GreyIndex(1));
    // The shadow falls to the right, away from the light.
    canvas.DropShadow(5, 2);
}

void DrawBuildingPicture(SpriteCanvas& canvas, const BuildingArt& art, const BuildingSite& site, int32_t frame) {
    DrawInterfaceFace(canvas, frame, SpriteRamp::kMoss);
    SpriteModel model;
    AddBuilding(model, art, site, BuildState::kStanding);
    ModelView view;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    if (!model.Bounds(view, left, top, right, bottom)) return;
    FitModelView(view, left, top, right, bottom, canvas.Width(), canvas.Height(), frame == 0 ? 1 : 3);
    model.Render(canvas, view);
    canvas.Outline(GreyIndex(1));
    DrawInterfaceFaceEdges(canvas, frame);
}

}  // namespace

bool GenerateBuildingSprite(const SpriteSource& source, const SpriteArtBook& book, GeneratedSprite& sprite,
                            std::string& problem) {
    const BuildingArt* art = book.Building(source.code);
    if (art == nullptr) {
        problem = source.code + " has no row in building-art.tsv";
        return false;
    }
    const int32_t w = source.frameWidth;
    const int32_t h = source.frameHeight;
    const BuildingSite site = SiteOf(w, h);
    const int32_t kind = std::clamp(std::max(site.cellsWide, site.cellsDeep), 2, 6);
    auto setUp = [&](int16_t action, int32_t frames) {
        BeginSpriteAction(sprite, action, w, h, frames, 1, true);
        AniAction& a = sprite.record.actions[action];
        a.hotSpotX = static_cast<int16_t>(HotSpotX(site, w));
        a.hotSpotY = static_cast<int16_t>(HotSpotY(site, h));
        // The base point (explosions, rubble, missiles) and the selection frame keep to the
        // middle of the building, wherever its hot spot lies on it.
        a.effectOffsetX = static_cast<int16_t>(-SiteOffsetX(site));
        a.effectOffsetY = static_cast<int16_t>(12 * site.cellsDeep + 10 - SiteOffsetY(site));
        a.markerKind = static_cast<uint16_t>(kind);
        a.markerOffsetX = static_cast<int16_t>(kMarkerWidths[kind] / 2 - SiteOffsetX(site));
        a.markerOffsetY = static_cast<int16_t>(kMarkerHeights[kind] / 2 - SiteOffsetY(site));
        a.extraValue = 3;
    };
    auto draw = [&](int16_t action, int32_t frame, BuildState state, int32_t phase) {
        SpriteCanvas canvas = FrameCanvas(sprite, action, frame, 0);
        DrawBuildingFrame(canvas, *art, site, state, phase, h);
    };
    setUp(0, 1);
    draw(0, 0, BuildState::kStanding, 0);
    setUp(3, 1);
    draw(3, 0, BuildState::kRuin, 0);
    if (IsResourceSite(source.code)) {
        setUp(1, 1);
        draw(1, 0, BuildState::kPlundered, 0);
        setUp(4, 1);
        draw(4, 0, BuildState::kSpent, 0);
    }
    setUp(5, 3);
    if (IsQuestSite(source.code)) {
        // The quest look: the site awake, its glow pulsing through the three frames.
        sprite.record.actions[5].frameTimeMs = 220;
        for (int32_t frame = 0; frame < 3; ++frame) draw(5, frame, BuildState::kQuest, frame);
    } else {
        draw(5, 0, BuildState::kFoundation, 0);
        draw(5, 1, BuildState::kWalls, 0);
        draw(5, 2, BuildState::kRafters, 0);
    }
    DrawInterfacePictures(sprite, [&](SpriteCanvas& canvas, int32_t frame) { DrawBuildingPicture(canvas, *art, site, frame); });
    KeepTeamColourOffInterface(sprite, art->accent);
    return true;
}
