#pragma once
// The panel that offers four pictures with labels (weather, element, champion, item) and calls
// back with the chosen index, or a negative value when the player cancels. Entries that are not
// enabled are drawn but cannot be chosen.

#include "gameui/GamePanel.h"
#include "world/SpellBook.h"

#include <cstdint>
#include <string>

class PickOnePanel : public GamePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindPickOne;
    static constexpr int32_t kWidth = 440;
    static constexpr int32_t kHeight = 190;
    // Each picture's cell, left to right from (kFirstCellX, kCellY) inside the panel.
    static constexpr int32_t kFirstCellX = 20;
    static constexpr int32_t kCellY = 40;
    static constexpr int32_t kCellWidth = 100;
    static constexpr int32_t kCellHeight = 130;

    // spacingX, spacingY: the picture's offset inside its cell.
    PickOnePanel(const char* title, const SpellChoiceSet& set, SpellChoiceCallback callback, int16_t spacingX,
                 int16_t spacingY);

    bool OnMouseDown(const InterfaceEvent& event) override;
    bool OnKey(const InterfaceEvent& event) override;
    bool HitTest(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;

    // The entry under a view point, -1 for none.
    int32_t ChoiceAt(int32_t x, int32_t y) const;
    // The pointer shape at a view point (kPointerOutside outside the panel).
    int32_t PointerShapeAt(int32_t x, int32_t y) const;
    const SpellChoiceSet& Choices() const { return mSet; }
    const std::string& Title() const { return mTitle; }

private:
    // Closes the panel, then answers the callback; the panel is gone by then.
    void Answer(int32_t choice);

    std::string mTitle;
    SpellChoiceSet mSet;
    std::string mLabels[kSpellChoiceCount];
    SpellChoiceCallback mCallback;
    int16_t mSpacingX;
    int16_t mSpacingY;
};
