#include "scenario/SessionServices.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/EventSystem.h"
#include "scenario/ScenarioFile.h"

#include <cstdio>
#include <cstring>
#include <new>

uint8_t gLobbySetupFlag = 0;
GAME_STATE(gLobbySetupFlag);

namespace {

uint8_t gDeferring = 0;
GAME_STATE(gDeferring);

constexpr int32_t kHeaderLengthAt = 4;
constexpr int32_t kHeaderWidthAt = 76;
constexpr int32_t kHeaderHeightAt = 80;

bool IsMapSize(int32_t tiles) { return tiles == 64 || tiles == 128 || tiles == 192 || tiles == 256; }

}  // namespace

void StartDeferringMessages(const uint16_t*, int32_t) { gDeferring = 1; }
void StopDeferringMessages() { gDeferring = 0; }
bool IsDeferringMessages() { return gDeferring != 0; }

bool ReadScenarioHeaderOf(const char* name, uint8_t* header) {
    if (name == nullptr || header == nullptr) return false;
    char path[300];
    if (!ScenarioPath(name, false, path, sizeof path)) return false;
    FILE* file = PlatformFopen(path, "rb");
    if (file == nullptr) return false;
    const size_t read = std::fread(header, 1, kScenarioHeaderSize, file);
    std::fclose(file);
    if (read != static_cast<size_t>(kScenarioHeaderSize) || std::memcmp(header, "SCNH", 4) != 0 ||
        LoadU32(header + kHeaderLengthAt) < static_cast<uint32_t>(kScenarioHeaderSize)) {
        return false;
    }
    const int32_t width = LoadI32(header + kHeaderWidthAt);
    const int32_t height = LoadI32(header + kHeaderHeightAt);
    return IsMapSize(width) && width == height;
}

EventSystem* MakeEventSystem() { return new (std::nothrow) EventSystem(); }
void EnableEventSystem(EventSystem&) {}
void DisableEventSystem(EventSystem&) {}
void SetEventClockBase(EventSystem&) {}
void EventSystemTick(EventSystem&) {}

void CloseAndClearPlayers(NetSession&) {}
void MarkPlayerLoaded(int16_t) {}
void MarkPlayerSynchronized(int16_t) {}
void MarkPlayerFinished(int16_t) {}

void ClearItemSerials() {}
void SetDefaultSpritePalette(int32_t) {}
void ClearHeroItemSlots() {}
bool SideChoosesStart(int) { return false; }
uint8_t GetLobbySetupFlag() { return gLobbySetupFlag; }
