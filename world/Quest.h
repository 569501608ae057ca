#pragma once
// Quests of the map's quest sites. Only the visit hook so far; quests are built with the group
// behaviour.

#include <cstdint>

class GameObject;
class Unit;

class Quest {
public:
    // A hero reached the building its visit order named; the least form gives nothing.
    static void Visit(Unit* hero, GameObject* building);
    // Counts an event (0 a kill, 1 a building damaged, 2 a building captured) for the player's
    // held quest; the least form counts nothing until quests are built.
    static void CheckGoal(int16_t event, int16_t player, GameObject* object);
};
