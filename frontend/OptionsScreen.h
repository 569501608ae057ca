#pragma once
// The options screen (dialog 282): one button per option row, the 3D sound provider list, the
// intro replay, the credits roll and accept and cancel. Row changes act on gOptions at once;
// accept writes "Options.dat", cancel puts back what the screen opened with (and undoes the
// previews of provider, EAX, music volume and brightness); both return to the main menu.

#include "frontend/ProviderTable.h"

#include <cstdint>

struct InterfaceEvent;

inline constexpr int32_t kOptionsDialog = 282;
inline constexpr int32_t kHiResNoticeDialog = 294;
inline constexpr int32_t kCreditsDialog = 295;
inline constexpr int32_t kCreditsTextDialog = 296;
inline constexpr int32_t kProviderList = 9019;
inline constexpr int32_t kIntroReplayButton = 236;
inline constexpr int32_t kCreditsButton = 237;
inline constexpr int32_t kAcceptButton = 238;
inline constexpr int32_t kCancelButton = 221;
inline constexpr const char* kCreditsMusic = "MUSIC\\CreditsMusic.wav";

namespace OptionsScreen {

void Open();
void Close();
int32_t HandleInput(InterfaceEvent* event);
// Rewrites a row's label (-1: every row). A refresh of the high-resolution row that is not the
// screen's first may open the notice about high resolution.
void RefreshRows(int32_t row, bool initial);
void FillProviderList();
void OnIntroReplayDone(int32_t finished);
void StartCredits();
int32_t CreditsInput(InterfaceEvent* event);
int32_t HiResNoticeInput(InterfaceEvent* event);
// Writes gOptions to "Options.dat"; a failure is ignored.
void WriteFile();

// For the tests: the screen's state.
bool IsOpen();
bool IsInputEnabled();
bool IsCreditsRolling();
int32_t CreditsPhase();
const ProviderTable& Providers();
// The label a row shows now.
const char* RowLabel(int32_t row);

}  // namespace OptionsScreen
