#pragma once
// Display effects the screens use between pictures, on gGraphics: darkening the visible screen
// and the two wipe present hooks (GraphicsDevice::SetPresentHook).

#include <cstdint>

class DisplaySurface;

// Halves every colour channel of the visible screen steps times, 50 ms apart, and leaves the
// display held; the cursor is shown again afterwards when asked. Nothing while minimised.
void FadeScreenOut(int16_t steps, uint8_t showCursor);

// Reveal the band of rows 100 to 500 of the back buffer from the right edge leftward, or from
// the left edge rightward, in 41 widening steps of 5 ms.
void PresentWipeLeftward(DisplaySurface* backBuffer, DisplaySurface* primary);
void PresentWipeRightward(DisplaySurface* backBuffer, DisplaySurface* primary);

// One darkening step over a run of 16-bit pixels: each channel halved.
void HalvePixels(uint16_t* pixels, int32_t count, bool is555);
