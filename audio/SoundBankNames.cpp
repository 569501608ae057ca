/*
 * Maps a sound request to a slot number and to a file name, keeping no state of its own.
 * BankSlotFor decides what is valid: BuildBankFileName asks it first, so a request without a slot
 * never gets a name. Both bring the variant to the same form before using it. Named characters
 * leave the per-kind table and use voice sets placed after it.
 */
#include "audio/SoundBankNames.h"

#include "engine/core/FourCharCode.h"

#include <cstdio>

namespace {

// A kind's slots: first + stride x type + variant - firstVariant, for types below typeLimit and
// variants from firstVariant to lastVariant.
struct KindRange {
    int32_t first;
    // Exclusive: with a limit of 15, the attacks accept types 0 to 14.
    int32_t typeLimit;
    // Slots per type. 0 means the type is added as it stands, one slot each.
    int32_t stride;
    // Subtracted from the variant, so hero spells 1 to 3 land on slots 1903 to 1905 with no gap in
    // front.
    int32_t firstVariant;
    int32_t lastVariant;
};

// Select and Order replies count their variants from 1; a variant of 0 has no slot. Feature
// ambience lives in the gap between conversion replies and numbered effects.
constexpr KindRange kKindRanges[kBankKindCount] = {
    {0, kBankBuildingTypeSlots, 0, 0, 0},          // 0 building
    {80, kBankBuildingTypeSlots, 0, 0, 0},         // 1 building ambience
    {260, kBankUnitTypeSlots, 4, 1, 4},            // 2 select replies
    {660, kBankUnitTypeSlots, 4, 1, 4},            // 3 order replies
    {1560, kBankFeatureTypeSlots, 0, 0, 0},        // 4 feature ambience
    {160, kBankUnitTypeSlots, 0, 0, 0},            // 5 ready
    {1680, 83, 0, 0, 0},                       // 6 numbered effects
    {1763, 15, 6, 0, 5},                       // 7 attacks
    {1853, 20, 0, 0, 0},                       // 8 deaths
    {1060, kBankUnitTypeSlots, 0, 0, 0},           // 9 deathblow shouts
    {1873, 30, 0, 0, 0},                       // 10 announcements
    {1160, kBankUnitTypeSlots, 0, 0, 0},           // 11 unit ambience
    {1260, kBankUnitTypeSlots, 2, 0, 1},           // 12 build and cannot-build replies
    {1903, 1, 0, 1, 3},                        // 13 hero spells
    {1460, kBankUnitTypeSlots, 0, 0, 0},           // 14 conversion replies
    {1906, 1, 0, 0, 0},                        // 15 hero mana
    {1907, 36, 0, 0, 0},                       // 16 missiles
};

// Directly after the last missile slot, 1907 + 35 = 1942.
constexpr int32_t kVoiceSetFirstSlot = 1943;
// Within a set, offsets 0 to 3 are select replies, 4 to 7 order replies and 8 the deathblow, so a
// set needs at least nine slots.
constexpr int32_t kVoiceSetOrderOffset = 4;
constexpr int32_t kVoiceSetDeathblowOffset = 8;

// Keeps the last voice set inside the slot table; raising the number of sets may need more slots.
static_assert(kVoiceSetFirstSlot + kBankVoiceSets * kBankVoiceSetSlots <= kBankSlotCount);
static_assert(1560 + kBankFeatureTypeSlots <= 1680, "feature ambience must end before the numbered effects");
// At four slots per type the unit type limit can reach 100; one more would run into slot 1060.
static_assert(660 + 4 * kBankUnitTypeSlots <= 1060, "order replies must end before the deathblow shouts");
static_assert(260 + 4 * kBankUnitTypeSlots <= 660, "select replies must end before the order replies");

// These kinds belong to the local hero, so BankSlotFor neither checks their type nor adds it to
// the slot.
bool IsHeroKind(int16_t kind) { return kind == kBankHeroSpell || kind == kBankHeroMana; }

// Kinds without variants ignore the argument; build replies only tell "can" from "cannot".
int16_t NormalisedVariant(int16_t kind, int16_t variant) {
    if (kind == kBankUnitBuildReply) return variant != 0 ? 1 : 0;
    // Indexes the table unchecked, so callers must have the kind in range already. BankSlotFor
    // checks it itself, and BuildBankFileName gets here only after BankSlotFor has accepted the
    // kind.
    const KindRange& range = kKindRanges[kind];
    return range.firstVariant == 0 && range.lastVariant == 0 ? 0 : variant;
}

// A building code whose fourth character is a level digit names the whole family by 'X'.
FourCharText BuildingFamilyCode(uint32_t code, bool keepWallLevels) {
    FourCharText text = FourCharCodeText(code);
    // Code text "ABC2" becomes "ABCX", while "ABC7" stays, as only 0 to 4 count as levels. With
    // keepWallLevels set, "AWC2" keeps its digit because the second character is 'W'.
    const bool level = text.text[3] >= '0' && text.text[3] <= '4';
    if (level && !(keepWallLevels && text.text[1] == 'W')) text.text[3] = 'X';
    return text;
}

// The type code a kind's file name is made from; 1 for the kinds named by number alone.
uint32_t NeededCode(int16_t kind, const BankNameCodes& codes) {
    // A result of 0 means the code is missing and the name is refused; the default of 1 lets kinds
    // without a code pass that test.
    switch (kind) {
    case kBankBuilding:
    case kBankBuildingAmbience:
        return codes.building;
    case kBankFeatureAmbience:
        return codes.feature;
    case kBankHeroSpell:
    case kBankHeroMana:
        return codes.hero;
    case kBankUnitSelect:
    case kBankUnitOrder:
    case kBankUnitReady:
    case kBankUnitDeathblow:
    case kBankUnitAmbience:
    case kBankUnitBuildReply:
    case kBankUnitConversion:
        return codes.unit;
    default:
        return 1;
    }
}

}  // namespace

// Order reply 2 of type 10 gives 660 + 4 x 10 + (2 - 1) = 701. Order reply 3 in voice set 0 gives
// 1943 + 4 + 3 - 1 = 1949, whatever the type. The result is -1 when the kind, type, variant or set
// is out of range.
int32_t BankSlotFor(int16_t kind, int16_t type, int16_t variant, int voiceSet) {
    if (kind < 0 || kind >= kBankKindCount) return -1;
    variant = NormalisedVariant(kind, variant);
    // A voice set passed with another kind is ignored and the ordinary slot is used.
    const bool named = voiceSet >= 0 &&
                       (kind == kBankUnitSelect || kind == kBankUnitOrder || kind == kBankUnitDeathblow);
    if (named) {
        if (voiceSet >= kBankVoiceSets) return -1;
        const int32_t base = kVoiceSetFirstSlot + kBankVoiceSetSlots * voiceSet;
        if (kind == kBankUnitDeathblow) return base + kVoiceSetDeathblowOffset;
        // Without this bound, select variant 5 would land on the set's first order reply.
        if (variant < 1 || variant > 4) return -1;
        return base + (kind == kBankUnitOrder ? kVoiceSetOrderOffset : 0) + variant - 1;
    }
    const KindRange& range = kKindRanges[kind];
    if (!IsHeroKind(kind) && (type < 0 || type >= range.typeLimit)) return -1;
    if (variant < range.firstVariant || variant > range.lastVariant) return -1;
    // Attack type 3 with variant 2 gives 1763 + 6 x 3 + 2 = 1783. The highest, type 14 with
    // variant 5, ends at 1852, just before the deaths.
    const int32_t typeTerm = IsHeroKind(kind) ? 0 : (range.stride == 0 ? type : range.stride * type);
    return range.first + typeTerm + (variant - range.firstVariant);
}

SoundSource BankSoundSource(int16_t kind) {
    switch (kind) {
    case kBankBuilding:
    case kBankBuildingAmbience:
    case kBankFeatureAmbience:
    case kBankNumberedEffect:
    case kBankAttack:
    case kBankDeath:
    case kBankMissile:
        return kSoundSourceEffects;
    // Unit replies, announcements, hero sounds and unknown kinds all count as speech.
    default:
        return kSoundSourceGameSpeech;
    }
}

bool BuildBankFileName(int16_t kind, int16_t type, int16_t variant, const BankNameCodes& codes, char* out,
                       size_t outSize) {
    if (!out || outSize == 0) return false;
    // Emptied up front, so the refusals below leave an empty string and not stale text.
    out[0] = '\0';
    const bool named = codes.name && codes.name[0] != '\0' &&
                       (kind == kBankUnitSelect || kind == kBankUnitOrder || kind == kBankUnitDeathblow);
    // Set 0 stands for whichever set the name holds. Only validity matters here, and the variant
    // rules are the same for each set.
    if (BankSlotFor(kind, type, variant, named ? 0 : -1) < 0) return false;
    variant = NormalisedVariant(kind, variant);

    // A named reply takes its prefix from the name and so needs no type code.
    if (!named && NeededCode(kind, codes) == 0) return false;
    const FourCharText unit = FourCharCodeText(codes.unit);
    const char* prefix = named ? codes.name : unit.c_str();
    int written = -1;
    switch (kind) {
    case kBankBuilding:
        // The building's own sound keeps wall levels apart; the ambience below merges them, so
        // "AWC2" gives "AWC2.wav" here but "AWCXAmbient.wav" there.
        written = std::snprintf(out, outSize, "%s.wav", BuildingFamilyCode(codes.building, true).c_str());
        break;
    case kBankBuildingAmbience:
        written = std::snprintf(out, outSize, "%sAmbient.wav", BuildingFamilyCode(codes.building, false).c_str());
        break;
    case kBankUnitSelect:
        written = std::snprintf(out, outSize, "%sSelect%d.wav", prefix, variant);
        break;
    case kBankUnitOrder:
        written = std::snprintf(out, outSize, "%sOrder%d.wav", prefix, variant);
        break;
    case kBankFeatureAmbience:
        written = std::snprintf(out, outSize, "%sAmbient.wav", FourCharCodeText(codes.feature).c_str());
        break;
    case kBankUnitReady:
        written = std::snprintf(out, outSize, "%sReady.wav", unit.c_str());
        break;
    case kBankNumberedEffect:
        // Padded to two digits: type 5 gives "LS05.wav".
        written = std::snprintf(out, outSize, "LS%02d.wav", type);
        break;
    case kBankAttack:
        // The variant is a single digit from 0 to 5, so the joined numbers stay distinct: type 12
        // with variant 0 gives "Attack120.wav".
        written = std::snprintf(out, outSize, "Attack%d%d.wav", type, variant);
        break;
    case kBankDeath:
        written = std::snprintf(out, outSize, "Death%d.wav", type);
        break;
    case kBankUnitDeathblow:
        written = std::snprintf(out, outSize, "%sDeathblow.wav", prefix);
        break;
    case kBankAnnouncement:
        written = std::snprintf(out, outSize, "System%d.wav", type);
        break;
    case kBankUnitAmbience:
        written = std::snprintf(out, outSize, "%sAmbient.wav", unit.c_str());
        break;
    case kBankUnitBuildReply:
        // The variant is 0 or 1 by now, so a request with variant 7 also gets the "CantBuild"
        // name.
        written = std::snprintf(out, outSize, variant == 0 ? "%sBuild.wav" : "%sCantBuild.wav", unit.c_str());
        break;
    case kBankHeroSpell:
        written = std::snprintf(out, outSize, "%sSpell%d.wav", FourCharCodeText(codes.hero).c_str(), variant);
        break;
    case kBankUnitConversion:
        written = std::snprintf(out, outSize, "%sConversion.wav", unit.c_str());
        break;
    case kBankHeroMana:
        written = std::snprintf(out, outSize, "%sMana.wav", FourCharCodeText(codes.hero).c_str());
        break;
    case kBankMissile:
        written = std::snprintf(out, outSize, "Missile%d.wav", type);
        break;
    default:
        break;
    }
    // snprintf returns the length it wanted to write. "Death12.wav" needs 11 characters plus the
    // terminator, so a buffer of 11 is refused, since a cut name could point to the wrong file.
    // The initial -1 makes an unhandled kind fail here as well.
    if (written < 0 || static_cast<size_t>(written) >= outSize) {
        out[0] = '\0';
        return false;
    }
    return true;
}
