/*
 * Converts a hero record to and from its stored byte image, and holds the local player's hero. A
 * writer and a reader each keep a running position, so the order of the calls is itself the file
 * layout: there are no offsets to look up. Encode and Decode hand the same writer or reader to the
 * helpers for retinue and fallen units, which go on from where the last field ended. A field
 * added, dropped or moved on one side alone shifts everything after it.
 */
#include "heroes/data/HeroRecord.h"

#include "engine/core/GameState.h"

#include <cstring>

HeroRecord gCurrentHero = {};
PROGRAM_STATE(gCurrentHero);

namespace {

// Walks the stored image field by field; Encode and Decode list the fields in the same order.
class ImageWriter {
public:
    // The buffer is borrowed and must have room for all that is written; the position starts at 0
    // and only moves forward.
    explicit ImageWriter(uint8_t* out) : mOut(out) {}

    void U8(uint8_t value) { mOut[mAt++] = value; }
    void I16(int16_t value) {
        // The shifts work on the unsigned form, so negative values split into plain bytes: -2 is
        // 0xFFFE and is stored as FE FF.
        const uint16_t bits = static_cast<uint16_t>(value);
        U8(static_cast<uint8_t>(bits));
        U8(static_cast<uint8_t>(bits >> 8));
    }
    void I32(int32_t value) {
        const uint32_t bits = static_cast<uint32_t>(value);
        // Lowest byte first, whatever the host's own order: 0x01020304 is stored as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>(bits >> shift));
    }
    // Copies raw bytes with no change of byte order, so it suits only text, flags, padding and
    // data already in stored form.
    void Bytes(const void* bytes, int size) {
        std::memcpy(mOut + mAt, bytes, static_cast<size_t>(size));
        mAt += size;
    }
    void Item(const ItemRecord& item) {
        item.Encode(mOut + mAt);
        mAt += kItemRecordSize;
    }

private:
    uint8_t* mOut;
    int mAt = 0;
};

// The mirror of ImageWriter: each call returns the value at the position and steps past it, so a
// call can't be repeated or left out without misplacing the later fields.
class ImageReader {
public:
    explicit ImageReader(const uint8_t* in) : mIn(in) {}

    uint8_t U8() { return mIn[mAt++]; }
    int16_t I16() {
        // Two statements fix which byte is read first; in a single expression the order of the two
        // U8 calls would be unspecified.
        const uint16_t low = U8();
        const uint16_t high = U8();
        // The shift binds tighter than the or: bytes 34 12 give 0x34 | 0x1200 = 0x1234. The final
        // cast brings the sign back.
        return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    }
    int32_t I32() {
        uint32_t bits = 0;
        // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more doesn't
        // shift into the sign bit of an int.
        for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(U8()) << shift;
        return static_cast<int32_t>(bits);
    }
    void Bytes(void* bytes, int size) {
        std::memcpy(bytes, mIn + mAt, static_cast<size_t>(size));
        mAt += size;
    }
    ItemRecord Item() {
        const ItemRecord item = ItemRecord::Decode(mIn + mAt);
        mAt += kItemRecordSize;
        return item;
    }

private:
    const uint8_t* mIn;
    int mAt = 0;
};

// Writes 132 bytes: 16 of fields and padding, then the 116-byte unit state.
void EncodeRetinueEntry(ImageWriter& w, const RetinueEntry& e) {
    w.U8(e.used);
    w.U8(e.fell);
    w.I16(e.battles);
    w.I32(e.killerType);
    w.I16(e.killerPlayer);
    // Padding is carried rather than cleared, so an entry that is read and stored again keeps
    // these bytes.
    w.Bytes(e.padding10, sizeof e.padding10);
    w.I32(e.unitCode);
    w.Bytes(e.unitState, kHeroUnitStateSize);
}

RetinueEntry DecodeRetinueEntry(ImageReader& r) {
    RetinueEntry e = {};
    e.used = r.U8();
    e.fell = r.U8();
    e.battles = r.I16();
    e.killerType = r.I32();
    e.killerPlayer = r.I16();
    r.Bytes(e.padding10, sizeof e.padding10);
    e.unitCode = r.I32();
    r.Bytes(e.unitState, kHeroUnitStateSize);
    return e;
}

// Writes 172 bytes. Unlike a retinue entry it has two text fields before the unit code, which puts
// the unit state at 52 and the age after it at 168.
void EncodeFallenUnitEntry(ImageWriter& w, const FallenUnitEntry& e) {
    w.U8(e.used);
    w.U8(e.padding1);
    w.I16(e.battles);
    w.I32(e.killerType);
    w.Bytes(e.scenario, kFallenUnitTextSize);
    w.Bytes(e.opponent, kFallenUnitTextSize);
    w.I32(e.unitCode);
    // The state is an opaque block here; its inner fields get no byte order conversion.
    w.Bytes(e.unitState, kHeroUnitStateSize);
    w.I16(e.age);
    w.Bytes(e.padding170, sizeof e.padding170);
}

FallenUnitEntry DecodeFallenUnitEntry(ImageReader& r) {
    FallenUnitEntry e = {};
    e.used = r.U8();
    e.padding1 = r.U8();
    e.battles = r.I16();
    e.killerType = r.I32();
    r.Bytes(e.scenario, kFallenUnitTextSize);
    r.Bytes(e.opponent, kFallenUnitTextSize);
    e.unitCode = r.I32();
    r.Bytes(e.unitState, kHeroUnitStateSize);
    e.age = r.I16();
    r.Bytes(e.padding170, sizeof e.padding170);
    return e;
}

}  // namespace

// Writes the fields in the order the struct declares them, reserved and padding ones included.
// Leaving out one that looks unused would pull all later fields forward.
void HeroRecord::Encode(uint8_t out[kHeroRecordSize]) const {
    ImageWriter w(out);
    w.I32(recordMark);
    w.U8(reserved4);
    w.U8(padding5);
    w.I16(reserved6);
    // The whole 20-byte field goes out, including whatever follows the terminator.
    w.Bytes(name, kHeroNameSize);
    w.I32(gamesPlayed);
    w.I32(gamesWon);
    w.I16(race);
    w.I16(raceGroup);
    w.I16(reserved40);
    w.I16(profession);
    w.I16(heroClass);
    w.I16(level);
    w.I16(experience);
    // Triples are stored together, all three values of one attribute before the next; the skills
    // and schools follow the same pattern.
    for (int i = 0; i < kHeroAttributeCount; ++i)
        for (int k = 0; k < kHeroTripleSize; ++k) w.I16(attributes[i][k]);
    for (int i = 0; i < kHeroRecordSkillCount; ++i)
        for (int k = 0; k < kHeroTripleSize; ++k) w.I16(skills[i][k]);
    for (int i = 0; i < kHeroSchoolCount; ++i)
        for (int k = 0; k < kHeroTripleSize; ++k) w.I16(schoolSkills[i][k]);
    for (int k = 0; k < kHeroTripleSize; ++k) w.I16(spellPower[k]);
    for (const ItemRecord& item : items) w.Item(item);
    w.I16(reserved1992);
    w.Bytes(retinueName, kHeroRetinueNameSize);
    // All 8 retinue and 11 fallen entries are written, used or not, which keeps the record's size
    // constant.
    for (const RetinueEntry& entry : retinue) EncodeRetinueEntry(w, entry);
    for (const FallenUnitEntry& entry : fallen) EncodeFallenUnitEntry(w, entry);
    w.I16(portrait);
    w.Bytes(abilityHeld, kHeroAbilitySlotCount);
    for (int i = 0; i < kHeroAbilitySlotCount; ++i) w.I16(abilityRows[i]);
    w.I16(unspentPoints);
    w.Bytes(password, kHeroPasswordSize);
    w.Bytes(spellFlags, kHeroSpellFlagCount);
    w.Bytes(campaignName, kHeroCampaignNameSize);
    w.U8(campaignHero);
    w.U8(padding5139);
    for (int i = 0; i < kHeroQuickSpellCount; ++i) w.I16(quickSpells[i]);
    w.I32(heroRule);
    w.I32(ruleSet);
    w.Bytes(reserved5164, kHeroReservedTailSize);
}

// Accepts any bytes: values are not range-checked, so callers that index tables with them have to
// do so. The input must hold a full record, as the reader doesn't know its length.
HeroRecord HeroRecord::Decode(const uint8_t in[kHeroRecordSize]) {
    HeroRecord hero = {};
    ImageReader r(in);
    hero.recordMark = r.I32();
    hero.reserved4 = r.U8();
    hero.padding5 = r.U8();
    hero.reserved6 = r.I16();
    // Copied as stored, with no terminator added; ReadHeroNode in the roster sets the last byte
    // itself.
    r.Bytes(hero.name, kHeroNameSize);
    hero.gamesPlayed = r.I32();
    hero.gamesWon = r.I32();
    hero.race = r.I16();
    hero.raceGroup = r.I16();
    hero.reserved40 = r.I16();
    hero.profession = r.I16();
    hero.heroClass = r.I16();
    hero.level = r.I16();
    hero.experience = r.I16();
    for (int i = 0; i < kHeroAttributeCount; ++i)
        for (int k = 0; k < kHeroTripleSize; ++k) hero.attributes[i][k] = r.I16();
    for (int i = 0; i < kHeroRecordSkillCount; ++i)
        for (int k = 0; k < kHeroTripleSize; ++k) hero.skills[i][k] = r.I16();
    for (int i = 0; i < kHeroSchoolCount; ++i)
        for (int k = 0; k < kHeroTripleSize; ++k) hero.schoolSkills[i][k] = r.I16();
    for (int k = 0; k < kHeroTripleSize; ++k) hero.spellPower[k] = r.I16();
    for (ItemRecord& item : hero.items) item = r.Item();
    hero.reserved1992 = r.I16();
    r.Bytes(hero.retinueName, kHeroRetinueNameSize);
    for (RetinueEntry& entry : hero.retinue) entry = DecodeRetinueEntry(r);
    for (FallenUnitEntry& entry : hero.fallen) entry = DecodeFallenUnitEntry(r);
    hero.portrait = r.I16();
    r.Bytes(hero.abilityHeld, kHeroAbilitySlotCount);
    for (int i = 0; i < kHeroAbilitySlotCount; ++i) hero.abilityRows[i] = r.I16();
    hero.unspentPoints = r.I16();
    r.Bytes(hero.password, kHeroPasswordSize);
    r.Bytes(hero.spellFlags, kHeroSpellFlagCount);
    r.Bytes(hero.campaignName, kHeroCampaignNameSize);
    hero.campaignHero = r.U8();
    hero.padding5139 = r.U8();
    for (int i = 0; i < kHeroQuickSpellCount; ++i) hero.quickSpells[i] = r.I16();
    hero.heroRule = r.I32();
    hero.ruleSet = r.I32();
    r.Bytes(hero.reserved5164, kHeroReservedTailSize);
    return hero;
}
