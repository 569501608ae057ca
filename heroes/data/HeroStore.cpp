#include "heroes/data/HeroStore.h"

#include "heroes/data/HeroRoster.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cstdio>
#include <cstring>

namespace {

// The name of the first line, without its trailing tabs, line ends and spaces; empty when the
// file cannot be read.
void ReadPreselectedName(char (&name)[kPreselectedNameLength + 1]) {
    name[0] = 0;
    FILE* file = PlatformFopen(kPreselectedHeroFile, "r");
    if (!file) return;
    if (!std::fgets(name, sizeof name, file)) name[0] = 0;
    std::fclose(file);
    size_t length = std::strlen(name);
    while (length > 0) {
        const char last = name[length - 1];
        if (last != '\t' && last != '\n' && last != '\r' && last != ' ') break;
        name[--length] = 0;
    }
}

}  // namespace

bool LoadPreselectedHero(HeroRecord& out) {
    char name[kPreselectedNameLength + 1];
    ReadPreselectedName(name);

    out = HeroRecord{};
    HeroRoster::LoadHeroList();
    const bool found = gHeroList != nullptr;
    if (found) {
        // An empty line names no hero, not a hero stored without a name.
        if (name[0] == 0) {
            out = gHeroList->hero;
        } else {
            FindHeroByName(name, out);
        }
    }
    HeroRoster::FreeHeroList();
    return found;
}
