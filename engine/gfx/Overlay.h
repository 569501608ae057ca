#pragma once
// The records of the retained display: what an overlay draws (OverlayContent) and one slot of the
// device's overlay table (Overlay). GraphicsDevice keeps 400 slots and a depth-ordered list of the
// used ones; GraphicsDeviceOverlays.cpp composes them into the back buffer under the dirty
// rectangles.

#include <cstdint>

class DisplaySurface;
class GraphicsDevice;

// Content kinds; any other kind draws nothing but the text (the interface uses 5).
inline constexpr int32_t kOverlayColour = 0;
inline constexpr int32_t kOverlayImage = 1;
inline constexpr int32_t kOverlayAnimation = 2;
inline constexpr int32_t kOverlayFunction = 3;
inline constexpr int32_t kOverlayGradient = 4;
inline constexpr int32_t kOverlayTextOnly = 5;

// Transition kinds of ShowOverlay and HideOverlay.
inline constexpr int32_t kTransitionNone = 0;
inline constexpr int32_t kTransitionFadeOut = 1;
inline constexpr int32_t kTransitionShrink = 2;
inline constexpr int32_t kTransitionFadeIn = 3;
inline constexpr int32_t kTransitionGrow = 4;
inline constexpr int32_t kTransitionSteps = 16;

inline constexpr int32_t kOverlayMaxPieces = 32;

// Text alignment of DrawText and of an overlay's text line.
inline constexpr uint8_t kAlignLeft = 0;
inline constexpr uint8_t kAlignCentre = 1;
inline constexpr uint8_t kAlignRight = 2;

// Draws one piece of a kind-3 overlay into image at origin (originX, originY); the piece is
// relative to that origin.
using OverlayDrawFunction = void (*)(int32_t image, int32_t originX, int32_t originY, int32_t pieceX, int32_t pieceY,
                                     int32_t pieceWidth, int32_t pieceHeight, int32_t userValue,
                                     GraphicsDevice* device);

// What an overlay draws, copied whole by the content operations. The eleven values mean, by kind:
//   0 colour fill: first, second, third = red, green, blue (0-255)
//   1 image part:  first = image number, second, third = source x, y of the overlay's top left
//   2 animation:   first = animation number
//   3 function:    drawFunction, second = the user value passed to it
//   4 gradient:    first's lowest byte nonzero = two colours, zero = three; second to fourth the
//                  first colour, fifth to seventh the second, eighth to tenth the third
// A function pointer does not fit the 32-bit values, so kind 3 keeps it in drawFunction.
struct OverlayContent {
    int32_t kind = kOverlayTextOnly;
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    int32_t fourth = 0;
    int32_t fifth = 0;
    int32_t sixth = 0;
    int32_t seventh = 0;
    int32_t eighth = 0;
    int32_t ninth = 0;
    int32_t tenth = 0;
    int32_t eleventh = 0;
    OverlayDrawFunction drawFunction = nullptr;
    const char* text = nullptr;        // drawn over the content; owned by the caller, null for none
    int32_t font = 0;
    int16_t textX = 0;                 // relative to the overlay's top left corner
    int16_t textY = 0;
    uint8_t alignment = kAlignLeft;
    int8_t textEffect = 0;             // per-letter arc: 0, 1, 2, 3, -1, -2, -3
};

inline OverlayContent MakeColourContent(int32_t red, int32_t green, int32_t blue) {
    OverlayContent content;
    content.kind = kOverlayColour;
    content.first = red;
    content.second = green;
    content.third = blue;
    return content;
}

inline OverlayContent MakeImageContent(int32_t image, int32_t sourceX, int32_t sourceY) {
    OverlayContent content;
    content.kind = kOverlayImage;
    content.first = image;
    content.second = sourceX;
    content.third = sourceY;
    return content;
}

inline OverlayContent MakeAnimationContent(int32_t animation) {
    OverlayContent content;
    content.kind = kOverlayAnimation;
    content.first = animation;
    return content;
}

inline OverlayContent MakeFunctionContent(OverlayDrawFunction function, int32_t userValue) {
    OverlayContent content;
    content.kind = kOverlayFunction;
    content.drawFunction = function;
    content.second = userValue;
    return content;
}

// Two colours (three false) run from top to bottom; three put the second in the middle.
inline OverlayContent MakeGradientContent(bool three, int32_t red1, int32_t green1, int32_t blue1, int32_t red2,
                                          int32_t green2, int32_t blue2, int32_t red3 = 0, int32_t green3 = 0,
                                          int32_t blue3 = 0) {
    OverlayContent content;
    content.kind = kOverlayGradient;
    content.first = three ? 0 : 1;
    content.second = red1;
    content.third = green1;
    content.fourth = blue1;
    content.fifth = red2;
    content.sixth = green2;
    content.seventh = blue2;
    content.eighth = red3;
    content.ninth = green3;
    content.tenth = blue3;
    return content;
}

inline OverlayContent MakeTextContent(const char* text, int32_t font, int16_t textX, int16_t textY,
                                      uint8_t alignment) {
    OverlayContent content;
    content.kind = kOverlayTextOnly;
    content.text = text;
    content.font = font;
    content.textX = textX;
    content.textY = textY;
    content.alignment = alignment;
    return content;
}

// One slot of the overlay table. Rectangles are screen rectangles {x, y, width, height}; pieces
// are relative to the overlay's top left corner.
struct Overlay {
    uint8_t used = 0;
    uint8_t transparent = 0;        // content drawn with its colour key; hides only its opaque rectangle
    uint8_t visible = 0;
    uint8_t sliding = 0;
    uint8_t destroyAfterSlide = 0;
    uint8_t hasPieces = 0;
    uint8_t whole = 0;              // the whole overlay is redrawn in this composition
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    OverlayContent content;
    int32_t depth = 0;              // larger is drawn later (on top)
    int32_t opaqueX = 0;
    int32_t opaqueY = 0;
    int32_t opaqueWidth = 0;
    int32_t opaqueHeight = 0;
    int32_t slideTargetX = 0;
    int32_t slideTargetY = 0;
    int32_t slideFramesLeft = 0;
    int32_t transitionKind = kTransitionNone;
    int32_t transitionStep = 0;     // 0 to 16
    int32_t stepDuration = 0;       // milliseconds per step
    int32_t nextStepTime = 0;       // clock value at which the next step is due
    int32_t savedOpaqueX = 0;
    int32_t savedOpaqueY = 0;
    int32_t savedOpaqueWidth = 0;
    int32_t savedOpaqueHeight = 0;
    uint8_t savedTransparent = 0;
    uint8_t visibleAfter = 0;
    uint8_t destroyAfterTransition = 0;
    DisplaySurface* transitionSurface = nullptr;
    int32_t nextFrameTime = 0;      // animation content: when the next frame is due
    int32_t frameIndex = 0;         // animation content: the frame shown
    int32_t next = -1;              // neighbours in depth order (next = higher), -1 for none
    int32_t previous = -1;
    int32_t pieceCount = 0;
    int32_t pieceX[kOverlayMaxPieces] = {};
    int32_t pieceY[kOverlayMaxPieces] = {};
    int32_t pieceWidth[kOverlayMaxPieces] = {};
    int32_t pieceHeight[kOverlayMaxPieces] = {};
};
