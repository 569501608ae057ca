#pragma once
// The spell book: one page per school listing the hero's spells with their cost, description and
// success chance; a click on a known spell the player can pay for rolls, aims and sends it. Tabs
// switch the school, digits cast a row, F1-F8 bind the selected spell to a quick-spell key.

#include "gameui/GamePanel.h"
#include "world/SpellBook.h"

#include <cstdint>

class Unit;

class SpellBookPanel : public GamePanel, public SpellBookAiming {
public:
    static constexpr uint8_t kPanelKind = 2;
    static constexpr int32_t kWidth = 450;
    static constexpr int32_t kHeight = 430;
    static constexpr int32_t kSchoolCount = kSpellSchoolCount;
    static constexpr int32_t kTabFrames = 16;
    static constexpr uint32_t kTabFrameMs = 100;
    // Digits typed this soon after opening are left to the game screen.
    static constexpr uint32_t kDigitGuardMs = 150;
    static constexpr int32_t kFirstQuickSpellKey = 266;
    static constexpr int32_t kQuickSpellKeyCount = 8;

    explicit SpellBookPanel(const SpellBookContents& contents);

    // Builds the contents for the local player's living hero and attaches a new book to the map;
    // false when there is no map or no hero, or another panel is open.
    static bool OpenForLocalHero();

    // --- slots ---
    bool OnMouseMove(const InterfaceEvent& event) override;
    bool OnMouseDown(const InterfaceEvent& event) override;
    bool CastSelected(int32_t x, int32_t y);
    bool OnMouseUp(const InterfaceEvent& event) override;
    // Steps the tab animation by the event's time; never consumes.
    bool OnTick(const InterfaceEvent& event) override;
    bool OnKey(const InterfaceEvent& event) override;
    bool HitTest(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void OnGameChanged() override;

    // The pointer shape at a view point (kPointerOutside outside the book).
    int32_t PointerShapeAt(int32_t x, int32_t y) const;

    void SetAimingOnMap() override { mAiming = true; }

    // Whether an affordable flag changed.
    bool UpdateAffordable();
    // The row of a known, affordable spell of the page under a view point; -1 for none.
    int32_t SpellRowAt(int32_t x, int32_t y) const;
    // The tab of a school with a known spell under a view point; -1 for none.
    int32_t SchoolTabAt(int32_t x, int32_t y) const;

    int16_t School() const { return mSchool; }
    int16_t SelectedRow() const { return mSelected; }
    // The spell of a row of the current page, -1 past its last row.
    int16_t SpellOfRow(int32_t row) const;
    int16_t ButtonState() const { return mButtonState; }
    int16_t TabFrame() const { return mTabFrame; }
    bool IsAiming() const { return mAiming; }
    bool CastMade() const { return mCastMade; }
    const SpellBookContents& Contents() const { return mContents; }

private:
    bool OverButton(int32_t x, int32_t y) const;
    // The page's row under a view point within the list, known or not; -1 for none.
    int32_t RowUnder(int32_t x, int32_t y) const;
    void SelectSchool(int16_t school);
    Unit* FindHero() const;

    int16_t mBackground;
    int16_t mButton;
    int16_t mTabs;
    int16_t mIcons;
    int16_t mButtonState = 0;
    bool mPressed = false;
    bool mArmed = false;
    bool mCastMade = false;
    bool mTabClicked = false;
    bool mAiming = false;
    int16_t mSchool = 0;
    int16_t mTabFrame = 1;
    uint32_t mNextFrameTime = 0;
    int32_t mTabSteps = 0;
    int16_t mSelected = -1;
    uint32_t mOpenTime = 0;
    int32_t mDrawnMana = -1;
    SpellBookContents mContents;
};
