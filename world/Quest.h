#pragma once
// Quests of the map's special sites: the visit that offers one, accepting it, counting its goal,
// and its completion, which the host arbitrates (kQuestCompletionRequestMessage and
// kQuestCompletionGrantMessage) so that a quest held by several players is rewarded once.

#include <cstdint>

class Building;
class GameObject;
class Unit;
struct QuestCompletionRecord;
struct QuestRecord;

inline constexpr int16_t kQuestEventUnitKilled = 0;
inline constexpr int16_t kQuestEventBuildingDestroyed = 1;
inline constexpr int16_t kQuestEventBuildingCaptured = 2;
inline constexpr int16_t kQuestEventBuildingFinished = 3;

class Quest {
public:
    // A hero's visit order reached the site: offers a quest, or shows the held one. False when
    // nothing opens.
    static bool Visit(Unit* hero, GameObject* site);
    // The offer panel's accept: the hero's owner takes the quest and the site's offer restarts.
    static bool Accept(Unit* hero, Building* site, const QuestRecord& quest, bool playCue);
    // The holder asks to complete its quest; on the host (and alone) it is decided at once.
    static void Complete(Unit* hero);
    // Counts an event (kQuestEvent...) for the player's held quest.
    static void CheckGoal(int16_t event, int16_t player, GameObject* object);
    static bool IsGoalMet(int16_t player, const QuestRecord& quest);
    // Whether the quest may be offered to the player.
    static bool IsAvailable(int16_t player, const QuestRecord& quest);

    // The host's decision on a completion request: granted (543 to everyone) unless the giver
    // rests already, which means another holder completed it first.
    static bool DecideCompletion(const QuestCompletionRecord& request);
    // A granted completion on every machine: the other holders' slots are cleared, the site
    // rests, and the requesting machine sends the rewards.
    static void ApplyCompletion(const QuestCompletionRecord& grant);
};
