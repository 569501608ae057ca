/*
 * Hands pointer, key and drawing calls to the standard panel helpers. They share mPointer: moves,
 * presses and releases work on it, and Draw takes the close button's look from it.
 */
#include "gameui/BarePanel.h"

BarePanel::BarePanel(uint8_t kind, uint32_t background)
    : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, kDefaultPosition, kind), mBackground(background) {}

// No controls yet: only the close button answers the pointer.
bool BarePanel::OnMouseMove(const InterfaceEvent& event) { return StandardMove(mPointer, event, -1); }

// The caller learns only whether the press was consumed; the kind of PressResult is dropped.
bool BarePanel::OnMouseDown(const InterfaceEvent& event) {
    return StandardPress(mPointer, event, false) != PressResult::kNotConsumed;
}

bool BarePanel::OnMouseUp(const InterfaceEvent& event) { return StandardRelease(mPointer, event); }

bool BarePanel::OnKey(const InterfaceEvent& event) { return StandardEscape(event); }

bool BarePanel::HitTest(const InterfaceEvent& event) { return ApplyPointerShape(StandardPointerShape(event, false)); }

void BarePanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    DrawStandardFrame(mBackground, mPointer.closeLook, x, y, width, height);
}
