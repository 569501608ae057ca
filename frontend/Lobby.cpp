#include "frontend/Lobby.h"

#include "engine/core/DisplayWidth.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/Options.h"
#include "frontend/MainMenu.h"
#include "heroes/data/HeroRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformClock.h"
#include "rules/Alliances.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameSession.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScenarioFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

LobbyConnection Lobby::sConnection = {};
ConnectionChoice Lobby::sChoice = {};

namespace {

constexpr int32_t kMaxLobbyPlayers = 6;
// The scenario an offline skirmish plays until the set-up screen lets the player choose.
constexpr const char* kSkirmishScenario = "KitScenario64";
constexpr size_t kChunkHeadSize = 8;
constexpr size_t kSideRecordSize = 32;
constexpr size_t kLobbySettingsAt = 284;
constexpr size_t kMaxScenarioBytes = 64u * 1024u * 1024u;

bool ReadFileBytes(const char* gamePath, std::vector<uint8_t>& bytes) {
    FILE* file = PlatformFopen(gamePath, "rb");
    if (file == nullptr) return false;
    uint8_t block[65536];
    size_t n = 0;
    bool ok = true;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
        if (bytes.size() + n > kMaxScenarioBytes) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    std::fclose(file);
    return ok;
}

// The sides and settings of the scenario, read before the start since the computer players'
// roster is made from them: every active side of its "SIDH" takes part, side 0 played here and
// the others by the computer at their levels. False when the file has no header or side chunk.
bool TakeScenarioSetup(const char* name) {
    char path[300];
    std::vector<uint8_t> bytes;
    if (!ScenarioPath(name, false, path, sizeof path) || !ReadFileBytes(path, bytes)) return false;
    if (bytes.size() < static_cast<size_t>(kScenarioHeaderSize) || std::memcmp(bytes.data(), "SCNH", 4) != 0) {
        return false;
    }
    std::memcpy(gLobbySettings, bytes.data() + kLobbySettingsAt, kLobbySettingsSize);
    gFogSetting = LoadI16(gLobbySettings);
    gShroudSetting = gLobbySettings[2];
    gQuestSetting = gLobbySettings[6];
    gSetupLevelOption = LoadI16(gLobbySettings + kLobbyLevelOptionAt);
    for (size_t at = 0; at + kChunkHeadSize <= bytes.size();) {
        const uint32_t length = LoadU32(bytes.data() + at + 4);
        if (length < kChunkHeadSize || length > bytes.size() - at) return false;
        if (std::memcmp(bytes.data() + at, "SIDH", 4) == 0) {
            if (length - kChunkHeadSize < kSideCount * kSideRecordSize) return false;
            int16_t players = 0;
            for (int side = 0; side < kSideCount; ++side) {
                const uint8_t* record = bytes.data() + at + kChunkHeadSize + side * kSideRecordSize;
                SideRecord& out = gSides[side];
                out = SideRecord{};
                out.active = record[0] != 0 ? 1 : 0;
                out.race = LoadI16(record + 2);
                out.colour = LoadI16(record + 4);
                out.team = LoadI16(record + 6);
                out.startingResourceLevel = LoadI16(record + 8);
                out.computerPlayerSetting = LoadI16(record + 10);
                gComputerPlayer[side] = side > 0 && side < kPlayerSideCount && out.active != 0 ? 1 : 0;
                if (side < kPlayerSideCount && out.active != 0) ++players;
            }
            // The player's own side plays whether or not the scenario marked it.
            gSides[0].active = 1;
            gComputerPlayer[0] = 0;
            gLobbyPlayerCount = players;
            // Without it no side would count even itself an ally, and the victory check would
            // find a side of units alone already beaten.
            AllySidesByTeam();
            return true;
        }
        at += length;
    }
    return false;
}

// An offline skirmish on the kit scenario for the hero.
bool StartOfflineSkirmish(const HeroRecord* hero) {
    gGameMode = kGameModeSkirmish;
    gLocalPlayer = 0;
    gDisplayWidth = gOptions.highResolution != 0 ? 1024 : 800;
    std::memset(gLobbySlotHeroLevels, 0, sizeof gLobbySlotHeroLevels);
    if (hero != nullptr) gLobbySlotHeroLevels[0] = hero->level;
    gGameSeed = static_cast<int32_t>(PlatformTimeMs() & 0x7fffffff);
    if (!TakeScenarioSetup(kSkirmishScenario)) return false;
    if (!StartScenarioGame(kSkirmishScenario)) {
        // The start has shown the menu and told the player why; the session it was for goes.
        if (gNetSession != nullptr) gNetSession->Close();
        return true;
    }
    for (int side = 0; side < kSideCount; ++side) {
        if (gSides[side].active != 0) SetStartingResources(gSides[side], side);
    }
    return true;
}

}  // namespace

bool Lobby::Enter(ConnectionChoice choice, const HeroRecord* hero, uint8_t) {
    sChoice = choice;
    if (gNetSession != nullptr && choice.kind == kConnectionOffline) {
        NetConnectionRecord connection = {};
        connection.kind = kConnectionIpx;
        if (!gNetSession->OpenConnection(connection, true) ||
            !gNetSession->HostSession(choice.sessionName, kMaxLobbyPlayers, ExecuteGameMessage)) {
            return false;
        }
        if (StartOfflineSkirmish(hero)) return true;
    }
    // The set-up screen of network games arrives with the lobby itself; until then the game goes
    // back to the menu, as it does when the skirmish's scenario is missing.
    if (gNetSession != nullptr) gNetSession->Close();
    gGameMode = kGameModeMainMenu;
    ShowMainMenu(1);
    return true;
}

// The set-up screen arrives with the lobby itself; until then the record is kept for it.
void Lobby::Enter(LobbyConnection connection, const HeroRecord&, int32_t) { sConnection = connection; }
