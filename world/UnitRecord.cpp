#include "world/UnitRecord.h"

#include "engine/core/LittleEndian.h"

void EncodeSpriteAction(const SpriteAction& a, uint8_t* out) {
    out[0] = a.kind;
    StoreI16(out + 2, a.damage);
    StoreI16(out + 4, a.attackStyle);
    StoreI16(out + 6, a.missileParameter);
    StoreI16(out + 8, a.extraValue);
    StoreI16(out + 10, a.targetId);
    StoreI16(out + 12, a.targetOwner);
    StoreI16(out + 14, a.x);
    StoreI16(out + 16, a.y);
    StoreI16(out + 18, a.speed);
    StoreI16(out + 20, a.attackValue);
    out[22] = a.facing;
    out[23] = a.specialType;
    out[24] = a.specialValue;
    StoreI16(out + 26, a.pointX);
    StoreI16(out + 28, a.pointY);
}

SpriteAction DecodeSpriteAction(const uint8_t* in) {
    SpriteAction a;
    a.kind = in[0];
    a.damage = LoadI16(in + 2);
    a.attackStyle = LoadI16(in + 4);
    a.missileParameter = LoadI16(in + 6);
    a.extraValue = LoadI16(in + 8);
    a.targetId = LoadI16(in + 10);
    a.targetOwner = LoadI16(in + 12);
    a.x = LoadI16(in + 14);
    a.y = LoadI16(in + 16);
    a.speed = LoadI16(in + 18);
    a.attackValue = LoadI16(in + 20);
    a.facing = in[22];
    a.specialType = in[23];
    a.specialValue = in[24];
    a.pointX = LoadI16(in + 26);
    a.pointY = LoadI16(in + 28);
    return a;
}

bool IsKnownSpriteActionKind(uint8_t kind) {
    constexpr uint8_t kWalk = 1;
    constexpr uint8_t kAttack = 2;
    constexpr uint8_t kSpecial = 6;
    return kind == kSpriteActionEmpty || kind == kWalk || kind == kAttack || kind == kSpecial;
}
