#pragma once
// The base of the in-game panels that float over the map view (one at a time,
// owned by the map once attached): a rectangle of the view, its kind byte, its
// redraw marks, an optional hint balloon and its closing. The game screen hands
// the open panel its pointer, key and tick events before it looks at them
// itself; each slot answers whether the panel consumed the event.
//
// The map view starts at the screen's top-left corner, so the position of a
// mouse event (the event's x and y) is a view position; the key of a key event
// is its controlId (27 Escape).

#include "map/MapPopup.h"

#include <cstdint>

struct InterfaceEvent;

// The pointer shapes a panel's hit test sets (entries of the graphics
// definition's cursor list).
inline constexpr int32_t kPointerOutside = 0;
inline constexpr int32_t kPointerList = 1;
inline constexpr int32_t kPointerButton = 2;
inline constexpr int32_t kPointerPanel = 4;

// The kind byte of every panel class; other code reads it to recognise the open
// panel.
inline constexpr uint8_t kPanelKindProduction = 1;
inline constexpr uint8_t kPanelKindSpellBook = 2;
inline constexpr uint8_t kPanelKindRepair = 3;
inline constexpr uint8_t kPanelKindItemExchange = kItemExchangePanelKind;
inline constexpr uint8_t kPanelKindQuestOffer = 5;
inline constexpr uint8_t kPanelKindPickOne = 6;
inline constexpr uint8_t kPanelKindGameMenu = 7;
// The send resources and options panels share 8; the question and objectives
// panels share 10.
inline constexpr uint8_t kPanelKindSendResources = 8;
inline constexpr uint8_t kPanelKindOptions = 8;
inline constexpr uint8_t kPanelKindSaveLoad = 9;
inline constexpr uint8_t kPanelKindQuestion = 10;
inline constexpr uint8_t kPanelKindObjectives = 10;
inline constexpr uint8_t kPanelKindTransmute = 11;
inline constexpr uint8_t kPanelKindBanner = 12;
inline constexpr uint8_t kPanelKindTutorialText = 13;
inline constexpr uint8_t kPanelKindConnection = 14;

// The balloon a tutorial hint attaches to the open panel. Positions are
// relative to the panel's corner.
struct HintBalloon {
    static constexpr int kTextLength = 255;
    static constexpr int kMaxLines = 13;
    char text[kTextLength + 1] = {};
    int16_t boxX = 0;
    int16_t boxY = 0;
    int16_t boxWidth = 0;
    int16_t boxHeight = 0;
    // The pointer line runs from a corner of the box to the target.
    int16_t lineX = 0;
    int16_t lineY = 0;
    int16_t targetX = 0;
    int16_t targetY = 0;
    int16_t corner = 0;
};

// The state bytes of a panel with a close button (each panel class keeps its
// own copy).
struct PanelPointerState {
    uint8_t closeLook = 0;  // 0 normal, 1 under the pointer, 2 pressed
    bool pressedInside = false;
    bool closeArmed = false;
    bool closeOnRelease = false;
    bool itemChosen = false;
    int32_t hitCode = 0;
};

class GamePanel : public MapPopup {
public:
    // x = -1 takes the default position (y is ignored then).
    static constexpr int32_t kDefaultPosition = -1;
    // The usual panel and its close button ("EMDC", frames 0-2 by the look).
    static constexpr int32_t kStandardWidth = 330;
    static constexpr int32_t kStandardHeight = 370;
    static constexpr int32_t kCloseButtonX = 272;
    static constexpr int32_t kCloseButtonY = 316;
    static constexpr int32_t kCloseButtonSize = 30;

    GamePanel(int32_t width, int32_t height, int32_t x, int32_t y, uint8_t kind = 0);
    // The destroy slot: Map::ClosePopup deletes the panel.
    ~GamePanel() override = default;
    GamePanel(const GamePanel&) = delete;
    GamePanel& operator=(const GamePanel&) = delete;

    // --- slots; true = consumed ---
    virtual bool OnMouseMove(const InterfaceEvent& event) { return false; }
    virtual bool OnMouseDown(const InterfaceEvent& event) { return false; }
    virtual bool OnMouseUp(const InterfaceEvent& event) { return false; }
    virtual bool OnTick(const InterfaceEvent& event) { return false; }
    virtual bool OnKey(const InterfaceEvent& event) { return false; }
    // True when the pointer lies inside the panel, which has then set the pointer
    // shape (the base: shape 1 inside its rectangle).
    virtual bool HitTest(const InterfaceEvent& event);
    // A view rectangle; each value below 0 stands for the panel's own.
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override {}
    // An object of the local player changed or went; may run twice for one game
    // event.
    virtual void OnGameChanged() {}

    uint8_t PanelKind() const override { return mKind; }
    int32_t Left() const { return mX; }
    int32_t Top() const { return mY; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    bool Contains(int32_t x, int32_t y) const;
    // Whether the view rectangle (all four -1: the whole view) meets the panel.
    bool Meets(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // The draw rectangle with negative values replaced by the panel's, cut to the
    // panel; false when nothing of the panel lies inside it.
    bool ClipToPanel(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;

    // Adds the whole panel, or a rectangle given inside it, to the view's dirty
    // list (merged).
    void Invalidate();
    void Invalidate(int32_t x, int32_t y, int32_t width, int32_t height);

    // --- hint balloon ---
    // description: At(x,y) Corner(c) To(x,y) "text" (the text up to the next quote, cut
    // to 255).
    void ShowHint(const char* description);
    void HideHint();
    void LayoutHint();
    void DrawHint(int32_t x = -1, int32_t y = -1, int32_t width = -1, int32_t height = -1);
    bool IsHintShown() const { return mHintShown; }
    const HintBalloon& Hint() const { return mHint; }
    int32_t HintLineCount() const { return mHintLines; }

    // Closes the panel and gives the control panel buttons for the selection
    // again. Attached to the map the panel is deleted at once, so the caller must
    // not touch it afterwards (copy what is still needed first); a panel the map
    // does not hold is only marked closed.
    void CloseAndRefresh();
    // Closes without the control panel refresh.
    void Close();
    bool IsClosed() const { return mClosed; }
    // Control panel area 0 set to the selection kind and its buttons rebuilt.
    static void RestoreControlPanel();

    // Sets the shape when it is not kPointerOutside; returns whether it set one.
    static bool ApplyPointerShape(int32_t shape);
    static int32_t PointerX(const InterfaceEvent& event);
    static int32_t PointerY(const InterfaceEvent& event);
    static int32_t KeyOf(const InterfaceEvent& event);

protected:
    // --- the pointer conventions of panels with the close button ---
    bool OverCloseButton(int32_t x, int32_t y) const;
    // Updates the close button's look and the hit code under the pointer; never
    // consumes.
    bool StandardMove(PanelPointerState& state, const InterfaceEvent& event, int32_t hitCode);
    enum class PressResult {
        kNotConsumed,
        kConsumed,
        // On a control: the panel performs its press action, then calls
        // FinishControlPress.
        kControl,
    };
    PressResult StandardPress(PanelPointerState& state, const InterfaceEvent& event, bool onControl);
    bool FinishControlPress(PanelPointerState& state);
    // May close (and delete) the panel: nothing of it may be touched when it
    // returns true after a close.
    bool StandardRelease(PanelPointerState& state, const InterfaceEvent& event);
    // Escape closes the panel; every other key is not consumed.
    bool StandardEscape(const InterfaceEvent& event);
    // Inside: 2 over the close button or a control, 4 elsewhere; outside
    // kPointerOutside.
    int32_t StandardPointerShape(const InterfaceEvent& event, bool onControl) const;
    // The panel's background picture at its corner and the close button in its
    // look, clipped.
    void DrawStandardFrame(uint32_t background, uint8_t closeLook, int32_t x, int32_t y, int32_t width,
                           int32_t height) const;

private:
    int32_t mWidth;
    int32_t mHeight;
    int32_t mX;
    int32_t mY;
    uint8_t mKind;
    bool mClosed = false;
    bool mHintShown = false;
    int32_t mHintLines = 0;
    HintBalloon mHint;
};
