#pragma once
// The kit of parts buildings are assembled from. Every part knows the building's state and draws
// itself accordingly (see BuildingModel.h): a block is a foundation outline, a half-built wall
// in scaffolding, a whole wall or a broken one; a roof is there, bare rafters or gone. Positions
// are in model pixels from the middle of the footprint; y is depth (negative toward the viewer,
// where the fronts and doors are), z height.

#include "content/kit/BuildingModel.h"

#include <cstdint>
#include <string>
#include <vector>

class BuildingParts {
public:
    BuildingParts(SpriteModel& model, const BuildingArt& art, const BuildingSite& site, BuildState state, int32_t phase);

    SpriteModel& Model() { return mModel; }
    const BuildingArt& Art() const { return mArt; }
    bool Has(const std::string& prop) const { return mArt.Has(prop); }
    const BuildingSite& Site() const { return mSite; }
    BuildState State() const { return mState; }
    int32_t Phase() const { return mPhase; }
    // Whole: standing, plundered, spent or awake; the building's roofs and props are there.
    bool Whole() const;
    bool Ruined() const { return mState == BuildState::kRuin; }
    double HalfWidth() const { return mSite.HalfWidth(); }
    double HalfDepth() const { return mSite.HalfDepth(); }

    ModelPaint Wall(int32_t bias = 0) const;
    ModelPaint Roof(int32_t bias = 0) const;
    ModelPaint Accent(int32_t bias = 0) const;
    ModelPaint WallTexture(ModelTexture texture, int32_t bias = 0) const;

    // A walled block standing on (x, y) with half extents hx, hy and height h.
    void Block(double x, double y, double hx, double hy, double h, const ModelPaint& wall, const ModelPaint& top,
               bool battlements = false);
    // A gabled roof over the block, its ridge along x (or along y), from the eaves at z up by rise.
    void GableRoof(double x, double y, double hx, double hy, double eaves, double rise, bool alongX = true);
    // A pointed roof of n sides (a cone for many) on a round or square body.
    void PointedRoof(double x, double y, double radius, double eaves, double rise, int32_t sides, const ModelPaint& paint);
    // A dome of teal, bronze or the roof's colour.
    void Dome(double x, double y, double radius, double z, const ModelPaint& paint);
    // A round tower with battlements, or a pointed roof when roofed.
    void Tower(double x, double y, double radius, double height, bool roofed, const ModelPaint& wall,
               const ModelPaint& roof);
    // A door in the face at depth y (a front, toward the viewer) and windows along it.
    void Door(double x, double y, double width, double height);
    void Windows(double x, double y, double halfSpan, double z, int32_t count, bool lit);
    // Team-coloured cloth hanging from z on the face at depth y; a flag on a pole from (x, y, z).
    void Banner(double x, double y, double z, double width, double length);
    void Flag(double x, double y, double z, double pole);
    // A tall pole with a crossbar and a long banner of the team's, for sites without walls to hang
    // one on.
    void BannerPole(double x, double y, double height);
    // A striped awning over the face at depth y, from z outward.
    void Awning(double x, double y, double halfWidth, double z, double reach);
    // A ridge or eaves trim in the team colour between two points.
    void Trim(Vec3 a, Vec3 b, double radius = 0.9);
    // A fence of posts and rails along the points.
    void Fence(const std::vector<Vec3>& points, double height, bool stakes = false);

    // Props, drawn only while the building is whole.
    void Barrel(double x, double y);
    void Crate(double x, double y, double size);
    void Hay(double x, double y, double size);
    void Stone(double x, double y, double width, double height, const ModelPaint& paint);
    void Glow(double x, double y, double z, double radius, SpriteRamp ramp);
    void Skull(double x, double y, double z);

    // A deterministic draw in [0, 1) for part number k of this building.
    double Random(int32_t k) const;

    // Site dressing for the state: stakes and cords, rubble, the torn banner.
    void Finish();

private:
    double StandingHeight(double x, double h) const;
    // The builders' materials in front of the site, more of them early on.
    void Materials(double amount);
    void Scaffold(double x, double y, double hx, double hy, double h);

    SpriteModel& mModel;
    const BuildingArt& mArt;
    BuildingSite mSite;
    BuildState mState;
    int32_t mPhase;
    uint32_t mSeed = 0;
    int32_t mBanners = 0;   // team cloth drawn so far
};

// Assembles the building of the kit's art row (BuildingKinds.cpp).
void AddBuildingKind(BuildingParts& kit);
