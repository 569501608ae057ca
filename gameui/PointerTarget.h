#pragma once
// What lies under the pointer on the map, as the mouse commands and the cursor choice see it: the
// tile and its fog state, the objects the scene's point query finds, and the command an own
// object under the pointer offers the selection.

#include <cstdint>

class GameObject;
class Unit;

// Scene filter words: the low bits pick units (1) and buildings (2); bit 8 own, 9 allied, 10
// other players; bits 11 and 15 seen only, 12 alive only, 16 the scene's extra unit test.
inline constexpr uint32_t kOwnLiveUnits = 0x1101;
inline constexpr uint32_t kOwnLiveBuildings = 0x1102;
inline constexpr uint32_t kOwnLiveObjects = 0x1103;
inline constexpr uint32_t kOthersLiveObjects = 0x1603;
inline constexpr uint32_t kAnyLiveObject = 0x1703;
inline constexpr uint32_t kOthersSeenBuildings = 0x1c02;
inline constexpr uint32_t kOthersSeenSites = 0x9c02;
inline constexpr uint32_t kOthersSeenBuildingsTested = 0x19c02;
inline constexpr uint32_t kOthersLiveTested = 0x11403;
inline constexpr uint32_t kHoverFogged = 0x19502;
inline constexpr uint32_t kHoverVisible = 0x19503;

struct PointerTile {
    int32_t x = 0;
    int32_t y = 0;
    bool unexplored = false;
    bool fogged = false;
};

// The tile under a screen point on the map and what the shroud and fog let the player see of it.
PointerTile LocatePointer(int32_t x, int32_t y);
// The first object of the scene's point query with the filter; null when none (or no scene).
GameObject* FirstObjectAt(int32_t x, int32_t y, uint32_t filter);
// Nothing on an unexplored tile; a seen building of another player, else an own object, on a
// fogged one; any live unit or building on a visible one.
GameObject* ObjectUnderPointer(int32_t x, int32_t y, const PointerTile& tile);

GameObject* FirstSelectedObject();
bool IsLocalPlayers(const GameObject* object);
// The first selected object is a unit of the local player.
bool SelectionIsOwnUnits();
bool IsAlliedWithLocal(const GameObject* object);

// The special command an own object offers the selection led by the unit: repair or
// construction work (29), the work crew (36), the garrison (42), eating livestock (3), boarding a
// transport (39); 0 when none applies.
int16_t OwnObjectCommand(const Unit& first, const GameObject& object);
// Construction or repair work waits on the building and no worker holds it.
bool TakesConstructionWork(const GameObject& object);
