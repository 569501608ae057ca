/*
 * Assembles one building into a sprite model. A BuildingParts kit is set up for the site and its
 * state, AddBuildingKind builds with it, the props named in the art go around the front corners,
 * and Finish closes the job. Finish comes last because its spare flag depends on the banners
 * already drawn.
 */
#include "content/kit/BuildingModel.h"

#include "content/kit/BuildingParts.h"

bool IsQuestSite(const std::string& code) { return code == "BZMA" || code == "BMSH" || code == "BZPY"; }

bool IsResourceSite(const std::string& code) { return code.size() == 4 && code[0] == 'B' && code[1] == 'R'; }

void AddBuilding(SpriteModel& model, const BuildingArt& art, const BuildingSite& site, BuildState state, int32_t phase) {
    BuildingParts kit(model, art, site, state, phase);
    AddBuildingKind(kit);
    // Props the table sets beside any building, at its front corners.
    const double hx = site.HalfWidth();
    const double hy = site.HalfDepth();
    if (art.Has("hay")) {
        kit.Hay(-hx * 0.85, -hy * 0.85, 3);
        kit.Hay(-hx * 0.7, -hy * 0.9, 2.5);
    }
    if (art.Has("crates")) {
        kit.Crate(hx * 0.85, -hy * 0.85, 2.5);
        kit.Barrel(hx * 0.7, -hy * 0.9);
    }
    if (art.Has("skulls")) {
        kit.Skull(-hx * 0.92, -hy * 0.95, 12);
        kit.Skull(hx * 0.92, -hy * 0.95, 12);
    }
    // The poles go straight to the model, so the state is checked here; Glow makes that check
    // itself.
    if (art.Has("torches") && kit.Whole()) {
        for (double side : {-1.0, 1.0}) {
            model.Capsule({side * hx * 0.9, -hy * 0.95, 0}, {side * hx * 0.9, -hy * 0.95, 11}, 0.7, 0.6, Paint(SpriteRamp::kWood, 0));
            kit.Glow(side * hx * 0.9, -hy * 0.95, 12.5, 1.8, SpriteRamp::kFire);
        }
    }
    if (art.Has("pennants")) {
        kit.Flag(-hx * 0.95, -hy * 0.6, 0, 20);
        kit.Flag(hx * 0.95, -hy * 0.6, 0, 20);
    }
    kit.Finish();
}
