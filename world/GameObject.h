#pragma once
// The base of every world object: unit, building, map feature, map item. It holds what the four
// share (id, owners, the links of its player's list and of the selection, its sprite, kind and
// state words, the wait state of a blocked unit) and the operations through which the rest of
// the world acts on any object without knowing its class. Never built on its own.

#include "rules/AttackValues.h"
#include "rules/DefenseRows.h"

#include <cstdint>
#include <cstdio>

class MapSprite;
class ObjectManager;
struct BuildOption;

inline constexpr int16_t kObjectKindUnit = 0;
inline constexpr int16_t kObjectKindBuilding = 1;
inline constexpr int16_t kObjectKindFeature = 2;
inline constexpr int16_t kObjectKindItem = 3;

inline constexpr int16_t kObjectStateIdle = 3;
inline constexpr int16_t kObjectStateBusy = 5;
inline constexpr int16_t kObjectStateInactive = 6;
inline constexpr int16_t kObjectStateDead = 8;

// The owner of objects that belong to nobody, and of objects taken out of their owner's list.
inline constexpr int16_t kNeutralOwner = 6;
// An id of -1 at construction takes the next value of gObjectSerial.
inline constexpr int32_t kTakeSerialId = -1;
// Bit 0 of Destroy's flags: free the memory as well.
inline constexpr uint32_t kDestroyFree = 1;

// Another object an object keeps note of: its id and owner.
struct ObjectNode {
    int32_t id;
    int16_t owner;
    ObjectNode* next;
};

// The running serial that map features (and objects built without an id) take their ids from.
extern int32_t gObjectSerial;

class GameObject {
public:
    // id: kTakeSerialId takes gObjectSerial and advances it; any other value is kept.
    GameObject(int16_t player, MapSprite* sprite, int32_t id);
    virtual ~GameObject() = default;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Runs the destructor; kDestroyFree also frees the memory (the object came from new).
    void Destroy(uint32_t flags);

    // --- virtual operations, in slot order (the destructor stands for slot 0) ---
    virtual bool Select(bool playVoice) { return false; }
    // Rectangle in map pixels.
    virtual bool SelectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return false; }
    virtual bool ToggleSelect(bool playVoice) { return false; }
    virtual bool Deselect() { return false; }
    virtual bool MoveTo(int32_t x, int32_t y, int32_t unused) { return false; }
    virtual bool Attack(GameObject* target) { return false; }
    virtual bool DealDamage(GameObject* target, int16_t amount, int16_t attackType, int32_t value) { return false; }
    virtual bool DeselectIfSelected() { return false; }
    virtual int16_t GetKind() const { return mKind; }
    // now: game time in ms. False asks the caller to drop the object.
    virtual bool Update(int32_t now) { return true; }
    // Marks the path cells the object stands on; the argument is not used.
    virtual void OccupyCells(int32_t unused) {}
    // rates and caps hold four amounts each; atLimit four flags in the order resource 0, 1, 3, 2.
    virtual void ProduceResources(int16_t* rates, int16_t* caps, bool apply, int16_t multiplier,
                                  const uint8_t* atLimit) {}
    virtual void SetHitPoints(int16_t hitPoints, GameObject* attacker, int32_t flag) {}
    virtual int16_t GetHitPoints() const { return 0; }
    virtual bool ReservedQuery(int32_t value) { return true; }
    // Fills list with the build or product options of the asked categories; returns the count.
    virtual int16_t GetCommands(int16_t categories, BuildOption* list, int32_t check) { return 0; }
    // mode 0 the object's own values, 1 with every modifier.
    virtual void GetDefense(DefenseRows& out, int16_t mode) const { out = DefenseRows{}; }
    virtual void GetAttackValues(AttackValues& out, int16_t mode) const { out = AttackValues{}; }
    // Leaves the selection and its owner's list; the owner becomes the neutral player. Derived
    // classes clean up their own part first and end with this.
    virtual void Remove();
    virtual bool IsTargetable(int16_t viewingPlayer) const { return false; }
    // mode 0 the type's base value, 1 the current maximum, 2 the bonus over the base.
    virtual int16_t GetMaxHitPoints(int16_t mode) const { return 0; }
    virtual void DoAction(int32_t actionCode) {}
    virtual bool Think() { return true; }
    // The base ignores the cell: only units come out somewhere.
    virtual void LeaveContainer(int32_t x, int32_t y) { mHidden = 0; }
    virtual void EnterContainer() { mHidden = 1; }
    // The object's own saved-game chunk; the base writes nothing.
    virtual bool Save(FILE* file) { return true; }
    // Pushes {other's id, other's owner} at the head of the node list.
    virtual void AddNode(const GameObject& other);
    virtual void FreeNodes();

    // --- plain operations ---
    void LinkToPlayerList();
    void UnlinkFromPlayerList();

    MapSprite* GetSprite() const { return mSprite; }
    void SetSprite(MapSprite* sprite) { mSprite = sprite; }
    int32_t GetId() const { return mId; }
    int16_t GetOwner() const { return mOwner; }
    void SetOwner(int16_t owner) { mOwner = owner; }
    int16_t GetSeenOwner() const { return mSeenOwner; }
    void SetSeenOwner(int16_t owner) { mSeenOwner = owner; }
    int16_t GetInitialOwner() const { return mInitialOwner; }
    void SetInitialOwner(int16_t owner) { mInitialOwner = owner; }
    int16_t GetState() const { return mState; }
    void SetState(int16_t state) { mState = state; }
    bool IsSelected() const { return mSelected != 0; }
    void SetSelected(bool selected) { mSelected = selected ? 1 : 0; }
    bool IsInPlayerList() const { return mInPlayerList != 0; }
    // Inside a building or a transport: not on the map, skipped by box selection and searches.
    bool IsHidden() const { return mHidden != 0; }
    void SetHidden(bool hidden) { mHidden = hidden ? 1 : 0; }
    int16_t GetWaitTicks() const { return mWaitTicks; }
    void SetWaitTicks(int16_t ticks) { mWaitTicks = ticks; }
    bool IsWaiting() const { return mWaiting != 0; }
    void SetWaiting(bool waiting) { mWaiting = waiting ? 1 : 0; }
    uint8_t GetMark() const { return mMark; }
    void SetMark(uint8_t mark) { mMark = mark; }
    uint8_t GetAuraTouched() const { return mAuraTouched; }
    void SetAuraTouched(uint8_t touched) { mAuraTouched = touched; }
    uint8_t GetSpecialFlag() const { return mSpecialFlag; }
    void SetSpecialFlag(uint8_t flag) { mSpecialFlag = flag; }
    const ObjectNode* GetNodes() const { return mNodes; }

    // The list links; the object manager keeps them.
    GameObject* GetNextOfPlayer() const { return mNextInPlayer; }
    GameObject* GetPrevOfPlayer() const { return mPrevInPlayer; }
    GameObject* GetNextSelected() const { return mNextSelected; }
    GameObject* GetPrevSelected() const { return mPrevSelected; }

protected:
    uint8_t mMark = 0;
    int32_t mId;
    int16_t mOwner;
    int16_t mSeenOwner;
    int16_t mInitialOwner;
    uint8_t mSelected = 0;
    uint8_t mInPlayerList = 0;
    MapSprite* mSprite;
    int16_t mKind = kObjectKindUnit;
    int16_t mState = kObjectStateIdle;
    int16_t mWaitTicks = 0;
    uint8_t mWaiting = 0;
    uint8_t mAuraTouched = 0;
    uint8_t mHidden = 0;
    uint8_t mSpecialFlag = 0;
    ObjectNode* mNodes = nullptr;

private:
    friend class ObjectManager;
    // The list the links lead into, which the owner may have left (-1 none).
    int8_t mListPlayer = -1;
    GameObject* mNextInPlayer = nullptr;
    GameObject* mPrevInPlayer = nullptr;
    GameObject* mNextSelected = nullptr;
    GameObject* mPrevSelected = nullptr;
};

// The object as T (Unit, Building, MapFeature, MapItem) when it is of T's kind, else null; a
// null object gives null. Replaces a kind check followed by a cast.
template <typename T>
T* ObjectCast(GameObject* object) {
    return object != nullptr && object->GetKind() == T::kKind ? static_cast<T*>(object) : nullptr;
}
template <typename T>
const T* ObjectCast(const GameObject* object) {
    return object != nullptr && object->GetKind() == T::kKind ? static_cast<const T*>(object) : nullptr;
}
