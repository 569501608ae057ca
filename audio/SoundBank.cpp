/*
 * Hands out sound ids from a fixed slot table, loading on demand and evicting by age. GetBankSound
 * turns a request into a slot, returns the id if the slot is loaded, and otherwise frees the
 * oldest sound when the bank is full and calls LoadBankSound. Each loaded slot and its list entry
 * point at each other by index, so the two must change together. BuildSoundBank has to run first,
 * and AgeBankSounds supplies the ages that eviction and throttling compare.
 */
#include "audio/SoundBank.h"

#include "audio/SoundSystem.h"
#include "engine/core/HeroNames.h"

#include <cstring>

SoundBankState gSoundBank{};
LocalHeroCodeQuery gLocalHeroCodeQuery = nullptr;
BankTypeCodes gBankTypeCodes{};

namespace {

// Ages stop here. One more increment would not fit int16_t, and a negative age would make the
// oldest sound look like the newest.
constexpr int16_t kMaxAge = 0x7FFF;

// The kinds that may speak with a named character's voice set; for other kinds a given name is
// ignored.
bool IsReplyKind(int16_t kind) {
    return kind == kBankUnitSelect || kind == kBankUnitOrder || kind == kBankUnitDeathblow;
}

// The kinds whose hero types speak with the voice of the local hero's sprite.
bool UsesHeroSprite(int16_t kind) {
    return kind == kBankUnitSelect || kind == kBankUnitOrder || kind == kBankUnitReady || kind == kBankUnitAmbience;
}

// A result of 0 makes BuildBankFileName refuse the kinds that need a code, so without installed
// tables those sounds simply fail to load.
uint32_t TypeCode(BankTypeTable table, int16_t type) {
    return gBankTypeCodes.codeOf ? gBankTypeCodes.codeOf(table, type) : 0;
}

// With no counter installed this is 0, so every type of a hero-sprite kind is treated as a hero
// type.
int16_t LoadedUnitTypes() { return gBankTypeCodes.unitTypeCount ? gBankTypeCodes.unitTypeCount() : 0; }

bool HasName(const char* name) { return name && name[0] != '\0'; }

// The name as a voice set keeps it: at most 19 characters, as many as a hero's voice folder.
static_assert(kBankVoiceSetName - 1 == kHeroVoiceFolderNameMax);
void VoiceSetName(const char* name, char (&out)[kBankVoiceSetName]) {
    // strncpy pads short names with zeros but adds no terminator to one that fills the space,
    // hence the explicit one.
    std::strncpy(out, name, kBankVoiceSetName - 1);
    out[kBankVoiceSetName - 1] = '\0';
}

// A character's name becomes part of an entry name: no separators, drive letters or controls.
bool IsUsableName(const char* name) {
    // Only the characters that VoiceSetName keeps are checked; the rest never reach a file name.
    for (int i = 0; i < kBankVoiceSetName - 1 && name[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == '\\' || c == '/' || c == ':') return false;
    }
    return true;
}

// The set holding the name, else the first free set, which takes it; -1 when all are taken.
int ChooseVoiceSet(const char* name) {
    if (!IsUsableName(name)) return -1;
    char wanted[kBankVoiceSetName];
    VoiceSetName(name, wanted);
    for (int set = 0; set < kBankVoiceSets; ++set) {
        // The cut name is compared, so two names alike in their first 19 characters share one set.
        if (std::strcmp(gSoundBank.voiceSetNames[set], wanted) == 0) return set;
    }
    for (int set = 0; set < kBankVoiceSets; ++set) {
        if (gSoundBank.voiceSetNames[set][0] == '\0') {
            // The claim outlasts a failed load; names are wiped when BuildSoundBank next sets up
            // an unbuilt bank.
            std::memcpy(gSoundBank.voiceSetNames[set], wanted, sizeof wanted);
            return set;
        }
    }
    return -1;
}

// The codes a tuple's file name is made from; false when the local hero is needed and absent.
bool ResolveCodes(int16_t kind, int16_t type, BankNameCodes& codes) {
    // Tested before the type, which these two kinds ignore: their file name comes from the local
    // hero alone.
    if (kind == kBankHeroSpell || kind == kBankHeroMana) {
        uint32_t sprite = 0;
        return gLocalHeroCodeQuery && gLocalHeroCodeQuery(&sprite, &codes.hero) && codes.hero != 0;
    }
    if (type < 0) return false;
    if (kind == kBankBuilding || kind == kBankBuildingAmbience) {
        if (type >= kBankBuildingTypeSlots) return false;
        codes.building = TypeCode(BankTypeTable::kBuildings, type);
        return true;
    }
    if (kind == kBankFeatureAmbience) {
        if (type >= kBankFeatureTypeSlots) return false;
        codes.feature = TypeCode(BankTypeTable::kFeatures, type);
        return true;
    }
    // No unit code is looked up past the unit table. BuildBankFileName still checks the type
    // against its kind's own limit.
    if (type >= kBankUnitTypeSlots) return true;
    // With 60 unit types loaded, a select reply for type 59 uses that type's own code, while type
    // 60 takes the local hero's sprite code.
    if (UsesHeroSprite(kind) && type >= LoadedUnitTypes()) {
        uint32_t heroType = 0;
        return gLocalHeroCodeQuery && gLocalHeroCodeQuery(&codes.unit, &heroType) && codes.unit != 0;
    }
    codes.unit = TypeCode(BankTypeTable::kUnits, type);
    return true;
}

bool BuildFileName(int16_t kind, int16_t type, int16_t variant, const char* name, char* out, size_t outSize) {
    BankNameCodes codes;
    char setName[kBankVoiceSetName];
    // A named reply skips ResolveCodes, so it needs neither a type code nor a local hero.
    // codes.name points into setName, which therefore has to live until the file name is built.
    if (HasName(name) && IsReplyKind(kind)) {
        VoiceSetName(name, setName);
        codes.name = setName;
    }
    if (!codes.name && !ResolveCodes(kind, type, codes)) return false;
    return BuildBankFileName(kind, type, variant, codes, out, outSize);
}

// Bounded by the capacity in force, not by the array's full size.
bool IsListIndex(int32_t index) { return index >= 0 && index < gSoundBank.capacity; }

void ClearSlot(BankSlot& slot) {
    slot.loaded = 0;
    slot.soundId = -1;
    slot.listIndex = -1;
}

void ClearListEntry(BankListEntry& entry) {
    entry.slot = -1;
    entry.age = 0;
}

// The used entry with the greatest age (the first of equal ages), or -1.
int16_t OldestListEntry() {
    int16_t oldest = -1;
    for (int16_t i = 0; i < gSoundBank.capacity; ++i) {
        const BankListEntry& entry = gSoundBank.loaded[i];
        if (entry.slot < 0) continue;
        if (oldest < 0 || entry.age > gSoundBank.loaded[oldest].age) oldest = i;
    }
    return oldest;
}

}  // namespace

bool BuildSoundBank(int16_t capacity) {
    if (gSoundBank.built) return true;
    for (BankSlot& slot : gSoundBank.slots) ClearSlot(slot);
    for (auto& name : gSoundBank.voiceSetNames) std::memset(name, 0, sizeof name);
    // Needed even for fresh static storage: a zeroed entry would read as in use by slot 0, since
    // -1 marks a free one.
    for (BankListEntry& entry : gSoundBank.loaded) ClearListEntry(entry);
    gSoundBank.loadedCount = 0;
    if (capacity < 0) capacity = 0;
    // A request for 80 gives 50 and one for -5 gives 0. At capacity 0 GetBankSound finds nothing
    // to evict and fails.
    gSoundBank.capacity = capacity > kBankMaxCapacity ? kBankMaxCapacity : capacity;
    gSoundBank.built = 1;
    return true;
}

bool FreeSoundBank() {
    if (!gSoundBank.built) return true;
    // Must come before the built flag is cleared, because FreeBankSound refuses to work on an
    // unbuilt bank.
    for (int32_t slot = 0; slot < kBankSlotCount; ++slot) {
        if (gSoundBank.slots[slot].loaded) (void)FreeBankSound(slot);
    }
    for (BankSlot& slot : gSoundBank.slots) ClearSlot(slot);
    for (BankListEntry& entry : gSoundBank.loaded) ClearListEntry(entry);
    gSoundBank.capacity = 0;
    gSoundBank.loadedCount = 0;
    gSoundBank.built = 0;
    return true;
}

bool FreeBankSound(int32_t slot) {
    if (!gSoundBank.built || slot < 0 || slot >= kBankSlotCount) return false;
    BankSlot& record = gSoundBank.slots[slot];
    if (!record.loaded) return true;
    if (gSoundSystem) (void)gSoundSystem->UnregisterSound(record.soundId, 1);
    if (gSoundBank.loadedCount > 0) --gSoundBank.loadedCount;
    // Goes before ClearSlot, which wipes the listIndex used here.
    if (IsListIndex(record.listIndex)) ClearListEntry(gSoundBank.loaded[record.listIndex]);
    ClearSlot(record);
    return true;
}

int32_t LoadBankSound(int16_t kind, int16_t type, int16_t variant, int32_t slot, int16_t listIndex, const char* name) {
    if (!gSoundBank.built || slot < 0 || slot >= kBankSlotCount) return kBankFailed;
    BankSlot& record = gSoundBank.slots[slot];
    if (record.loaded) return record.soundId;
    char fileName[kBankFileNameSize];
    const bool named = BuildFileName(kind, type, variant, name, fileName, sizeof fileName);
    const int32_t id = slot + kBankIdBase;
    const bool registered =
        named && gSoundSystem && gSoundSystem->RegisterSound(fileName, id, BankSoundSource(kind)) >= 0;
    if (!registered) {
        // The entry a caller passed in is left free, so a failed load does not hold on to list
        // space.
        if (IsListIndex(listIndex)) ClearListEntry(gSoundBank.loaded[listIndex]);
        ClearSlot(record);
        return kBankFailed;
    }
    if (!IsListIndex(listIndex)) {
        listIndex = -1;
        for (int16_t i = 0; i < gSoundBank.capacity; ++i) {
            // The loop runs to the end, so the last free entry is the one taken.
            if (gSoundBank.loaded[i].slot < 0) listIndex = i;
        }
        // With no entry left the registration is undone; otherwise the sound would stay loaded
        // with nothing to age or evict it.
        if (listIndex < 0) {
            (void)gSoundSystem->UnregisterSound(id, 1);
            ClearSlot(record);
            return kBankFailed;
        }
    }
    record.loaded = 1;
    record.soundId = id;
    record.listIndex = listIndex;
    gSoundBank.loaded[listIndex].slot = slot;
    gSoundBank.loaded[listIndex].age = 0;
    ++gSoundBank.loadedCount;
    return id;
}

int32_t GetBankSound(int16_t kind, int16_t type, int16_t variant, uint8_t throttle, const char* name) {
    if (!gSoundBank.built) return kBankFailed;
    if (kind < 0 || kind >= kBankKindCount) return kBankFailed;
    const bool named = HasName(name) && IsReplyKind(kind);
    int voiceSet = -1;
    if (named) {
        voiceSet = ChooseVoiceSet(name);
        if (voiceSet < 0) return kBankFailed;
    }
    const int32_t slot = BankSlotFor(kind, type, variant, voiceSet);
    if (slot < 0) return kBankFailed;
    const char* fileNameSource = named ? name : nullptr;

    BankSlot& record = gSoundBank.slots[slot];
    if (record.loaded) {
        BankListEntry* entry = IsListIndex(record.listIndex) ? &gSoundBank.loaded[record.listIndex] : nullptr;
        // At age 20 the sound is still refused, at 21 it is handed out. A refusal leaves the age
        // alone, so repeated requests do not prolong the wait.
        if (throttle && entry && entry->age <= kBankThrottleAge) return kBankThrottled;
        if (entry) entry->age = 0;
        return record.soundId;
    }

    // Checked before anything is evicted for it.
    char fileName[kBankFileNameSize];
    if (!BuildFileName(kind, type, variant, fileNameSource, fileName, sizeof fileName)) return kBankFailed;

    if (gSoundBank.loadedCount >= gSoundBank.capacity) {
        const int16_t oldest = OldestListEntry();
        // FreeBankSound clears this list entry, and its index is then passed on so the new sound
        // takes the same place.
        if (oldest < 0 || !FreeBankSound(gSoundBank.loaded[oldest].slot)) return kBankFailed;
        return LoadBankSound(kind, type, variant, slot, oldest, fileNameSource);
    }
    return LoadBankSound(kind, type, variant, slot, -1, fileNameSource);
}

void AgeBankSounds() {
    if (!gSoundBank.built) return;
    for (int16_t i = 0; i < gSoundBank.capacity; ++i) {
        BankListEntry& entry = gSoundBank.loaded[i];
        // Skips free entries and those whose slot is not loaded, so only sounds that can be handed
        // out grow older.
        if (entry.slot < 0 || entry.slot >= kBankSlotCount || !gSoundBank.slots[entry.slot].loaded) continue;
        if (entry.age < kMaxAge) ++entry.age;
    }
}
