#include "world/Building.h"

#include <cstring>

void Building::SetCharacter(bool flag, const char* name) {
    mCharacterFlag = flag ? 1 : 0;
    std::memset(mCharacterName, 0, sizeof mCharacterName);
    if (name != nullptr) std::strncpy(mCharacterName, name, sizeof mCharacterName - 1);
}
