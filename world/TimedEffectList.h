#pragma once
// The timed effects a unit is under, in order of arrival (the head is the oldest). Effects of one
// kind do not add up: the stat getters ask for the strongest. The list owns its nodes.

#include "world/TimedEffect.h"

#include <cstdint>
#include <cstdio>

class TimedEffectList {
public:
    TimedEffectList() = default;
    ~TimedEffectList() { Clear(); }
    TimedEffectList(const TimedEffectList&) = delete;
    TimedEffectList& operator=(const TimedEffectList&) = delete;

    // Forgets the nodes without freeing them (for a record being set up).
    void Init();
    // Links a node from new at the tail; the list owns it from here on. Always true.
    bool Append(TimedEffect* node);
    // A new node with these values, appended.
    TimedEffect* Add(const TimedEffectData& data, int32_t expiry, GameObject* owner, TimedAnimationSprite* sprite,
                     int16_t key);
    // Unlinks the node, tells its sprite to finish and frees it; a node of another list is left alone.
    void Remove(TimedEffect* node);
    void Clear();
    // Drops every node whose expiry is not later than now; the looping sound moves to the new head.
    bool ExpireDue(int32_t now);

    // The strongest node of that kind (kinds compared as 16-bit values); of equals the oldest.
    const TimedEffectData* FindStrongest(int16_t kind) const;
    // The first node given by that spell.
    TimedEffect* FindByKey(int16_t key) const;
    // The spell of the head, -1 for an empty list.
    int16_t FirstSpell() const { return mHead != nullptr ? mHead->key : int16_t{-1}; }
    TimedEffect* Head() const { return mHead; }
    TimedEffect* Tail() const { return mTail; }
    bool IsEmpty() const { return mHead == nullptr; }
    int32_t Count() const;

    // One "SSPC" chunk per node in list order; false at the first failed write.
    [[nodiscard]] bool Save(FILE* file) const;
    // Reads the "SSPC" chunks that follow in the file and appends them for that owner, each with
    // the scene's sprite of its serial (none when no sprite has it). Every chunk is read and
    // checked before any is appended; a damaged one fails the load and leaves the list as it
    // was. The file is left at the first byte after the last chunk.
    [[nodiscard]] bool Load(FILE* file, GameObject* owner);
    // The same over bytes in memory (chunks back to back, nothing else); false when any is damaged.
    [[nodiscard]] bool LoadFromBytes(const uint8_t* bytes, size_t size, GameObject* owner);

    // Hides or shows every node's sprite (the unit went into or left a container).
    void HideSprites();
    void ShowSprites();

private:
    void AppendRecords(const TimedEffectRecord* records, size_t count, GameObject* owner);

    TimedEffect* mHead = nullptr;
    TimedEffect* mTail = nullptr;
};
