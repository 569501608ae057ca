#pragma once
// The pointer's shape over the interface: a hand over controls that take a click, the pressed
// hand while a button is held over one, the plain arrow elsewhere.

#include <cstdint>

struct InterfaceEvent;

extern uint8_t gCursorFeedbackEnabled;
extern uint8_t gCursorOverPressedControl;
// Whether the left and right buttons are held, as plain screens see them (the main menu reads them).
extern uint8_t gLeftButtonDown;
extern uint8_t gRightButtonDown;

// Looks only at ticks, moves and button events (kinds 9-14); true.
bool UpdateCursorFeedback(const InterfaceEvent* event);
// The input callback of a plain screen: cursor feedback and the held-button flags; 0.
int32_t DefaultScreenInput(InterfaceEvent* event);
void SetCursorFeedback(uint8_t flag);
