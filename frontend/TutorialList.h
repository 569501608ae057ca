#pragma once
// The tutorial list over the main menu (dialog 283). So far its least form: it lists the
// tutorial scenarios and goes back to the menu; starting a tutorial arrives with the tutorial.

#include <cstdint>

struct InterfaceEvent;

inline constexpr int32_t kTutorialDialog = 283;

namespace TutorialList {

void Open();
// The base names of "TUTORIAL\*.SCN" into list 9018.
void Fill();
int32_t HandleInput(InterfaceEvent* event);
// transition: fade the dialog out before it closes.
void Close(bool transition);
bool IsOpen();

}  // namespace TutorialList
