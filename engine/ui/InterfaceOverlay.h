#pragma once
// Overlay contents as the interface builds them from its records.

#include "engine/gfx/Overlay.h"
#include "engine/ui/InterfaceRecords.h"

// Draws nothing; with the colour key on it hides nothing either.
inline OverlayContent MakeNothingContent() { return OverlayContent{}; }

inline OverlayContent MakeControlContent(OverlayDrawFunction function, const DialogControl* control) {
    return MakeFunctionContent(function, control->drawHandle);
}

inline OverlayContent MakeColourContent(const InterfaceColour& colour) {
    return MakeColourContent(colour.red, colour.green, colour.blue);
}

inline OverlayContent MakeGradientContent(const InterfaceColour colours[3]) {
    return MakeGradientContent(true, colours[0].red, colours[0].green, colours[0].blue, colours[1].red,
                               colours[1].green, colours[1].blue, colours[2].red, colours[2].green, colours[2].blue);
}

// The source corner of image-part content.
inline int32_t ImagePartSourceX(const OverlayContent& content) { return content.second; }
inline int32_t ImagePartSourceY(const OverlayContent& content) { return content.third; }
inline void SetImagePartSource(OverlayContent& content, int32_t x, int32_t y) {
    content.second = x;
    content.third = y;
}
