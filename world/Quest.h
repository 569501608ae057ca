#pragma once
// Quests of the map's quest sites. Only the visit hook so far; quests are built with the group
// behaviour.

class GameObject;
class Unit;

class Quest {
public:
    // A hero reached the building its visit order named; the least form gives nothing.
    static void Visit(Unit* hero, GameObject* building);
};
