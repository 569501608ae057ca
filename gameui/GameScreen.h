#pragma once
// The game screen around the map view. So far the frame loop's call and what the map frame asks
// of it; the screen's input code fills them in.

#include <cstdint>

class GameScreen {
public:
    // Scrolls the map view while the pointer touches a screen edge; nothing until the map view
    // can scroll.
    static void EdgeScroll() {}
    // A wall line is being placed. No wall placement exists yet.
    static bool IsPlacingWall() { return false; }
    // The drag selection box (x, y, width, height in view pixels, each at least 1); false when
    // none is being dragged, which is always until the screen takes mouse drags.
    static bool GetDragSelectRect(int16_t (&box)[4]) { return false; }

    // --- commands, quick spells and keys (GameScreenCommands.cpp) ---
    // The pointer's command: mode 9 aims a spell (the previewed code, the radius in cells around
    // the caster's cell); 0 none.
    struct CommandMode {
        int16_t mode;
        int32_t code;
        int16_t radius;
        int16_t x;
        int16_t y;
    };
    static void SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y);
    static const CommandMode& GetCommandMode();
    // A drag selection is under way; the screen's mouse code marks it.
    static bool IsDragSelecting();
    static void SetDragSelecting(bool dragging);
    // Quick-spell slots 0-7 (F1-F8): binding a spell takes it off any other slot.
    static void BindQuickSpell(int16_t slot, int16_t spell);
    // The slot 1-8 the spell is bound to, 0 when none.
    static int16_t FindQuickSpellSlot(int16_t spell);
    static void ClearQuickSpells();
    // The key of a command 0-31, 0 while none is bound.
    static int32_t GetCommandKey(int16_t command);
    static void SetCommandKey(int16_t command, int32_t key);
};
