#pragma once
// The computer players' reward routine for a quest their hero completes. It builds a quest
// record of random rewards and completes it for the hero; it comes with the quests and the
// computer players, so until then it grants nothing.

class GameObject;
class Unit;

// False when nothing was granted.
bool AiGrantRandomItem(Unit* hero, GameObject* object);
