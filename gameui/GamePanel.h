#pragma once
// The base of the in-game panels that float over the map view (one at a time, owned by the map
// once attached): a rectangle of the view, its kind byte, its redraw marks, an optional hint
// balloon and its closing. The game screen hands the panel its pointer, key and tick events;
// every coordinate it passes is in view pixels.

#include "map/MapPopup.h"

#include <cstdint>
#include <string>

// The pointer shapes a panel's hit test answers.
inline constexpr int32_t kPointerOutside = 0;
inline constexpr int32_t kPointerList = 1;
inline constexpr int32_t kPointerButton = 2;
inline constexpr int32_t kPointerPanel = 4;

class GamePanel : public MapPopup {
public:
    GamePanel(int32_t width, int32_t height, int32_t x, int32_t y, uint8_t kind);
    ~GamePanel() override = default;
    GamePanel(const GamePanel&) = delete;
    GamePanel& operator=(const GamePanel&) = delete;

    // --- slots 1-8; each answers whether it handled the event ---
    virtual bool OnMouseMove(int32_t x, int32_t y) { return Contains(x, y); }
    virtual bool OnMouseDown(int32_t x, int32_t y) { return Contains(x, y); }
    virtual bool OnMouseUp(int32_t x, int32_t y) { return Contains(x, y); }
    // now: the platform clock in ms.
    virtual void OnTick(uint32_t now) {}
    virtual bool OnKey(int32_t key) { return false; }
    virtual int32_t HitTest(int32_t x, int32_t y) { return Contains(x, y) ? kPointerPanel : kPointerOutside; }
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override {}
    virtual void OnGameChanged() {}

    uint8_t PanelKind() const override { return mKind; }
    int32_t Left() const { return mX; }
    int32_t Top() const { return mY; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    bool Contains(int32_t x, int32_t y) const;
    // Whether the view rectangle (all four -1: the whole view) meets the panel.
    bool Meets(int32_t x, int32_t y, int32_t width, int32_t height) const;

    // Marks the whole panel, or a rectangle given inside it, for redrawing.
    void Invalidate();
    void Invalidate(int32_t x, int32_t y, int32_t width, int32_t height);

    // The hint balloon: a text shown at a point inside the panel until cleared.
    void SetHint(const char* text, int32_t x, int32_t y);
    void ClearHint();
    bool HasHint() const { return !mHint.empty(); }
    const std::string& Hint() const { return mHint; }
    void DrawHint();

    // Closes the panel. Attached to the map it is deleted at once, so the caller must not touch
    // it afterwards; a panel the map does not hold is only marked closed.
    void Close();
    bool IsClosed() const { return mClosed; }
    // Gives the control panel its own state back after a panel that changed it.
    static void RestoreControlPanel();

private:
    int32_t mWidth;
    int32_t mHeight;
    int32_t mX;
    int32_t mY;
    uint8_t mKind;
    bool mClosed = false;
    std::string mHint;
    int32_t mHintX = 0;
    int32_t mHintY = 0;
};
