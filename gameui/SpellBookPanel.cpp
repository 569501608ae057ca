/*
 * Runs the spell book while it is open as the map's popup. Opening copies the known spells, the
 * school flags and the hero's id into the panel, and the tick then keeps the affordable flags
 * current. Moving the pointer picks a row, a press switches the page or rolls and sends a spell,
 * and after a cast the release of the button closes the book. Handlers change the state and
 * invalidate; Draw paints from that state. Drawing, clicks and game changes look the hero up by
 * id, because it can die or vanish while the book is open.
 */
#include "gameui/SpellBookPanel.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/GameScreen.h"
#include "gameui/KeyMap.h"
#include "gameui/SelectionGroups.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "scenario/GameWorldState.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Spell.h"
#include "world/SpellTable.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdio>

namespace {

// Inside the panel: the close button, the tabs, the list and the texts.
constexpr int32_t kButtonX = 383;
constexpr int32_t kButtonY = 366;
constexpr int32_t kButtonSize = 30;
constexpr int32_t kTabX = 70;
constexpr int32_t kTabY = 68;
constexpr int32_t kTabStep = 34;
constexpr int32_t kTabWidth = 27;
constexpr int32_t kTabHeight = 30;
constexpr int32_t kListX = 28;
// The list's right and bottom edges count as inside, unlike those of the close button and the
// tabs, whose tests stop just before position plus size.
constexpr int32_t kListRight = 217;
constexpr int32_t kListY = 132;
constexpr int32_t kListBottom = 331;
// Used for the pointer shape alone: the list pointer also shows over the details beside the rows,
// where no row can be picked.
constexpr int32_t kHitListRight = 407;
constexpr int32_t kRowHeight = 19;
constexpr int32_t kIconX = 30;
constexpr int32_t kIconY = 136;
constexpr int32_t kNameX = 46;
constexpr int32_t kNameY = 138;
constexpr int32_t kManaX = 121;
constexpr int32_t kSkillX = 217;
constexpr int32_t kFigureY = 364;
constexpr int32_t kSchoolNameX = 220;
constexpr int32_t kSchoolNameY = 40;
constexpr int32_t kDetailX = 319;
constexpr int32_t kCostY = 141;
constexpr int32_t kDescriptionY[kSpellDescriptionLineCount] = {166, 184, 202, 220};
constexpr int32_t kSuccessY = 256;
constexpr int32_t kQuickKeyY = 286;

constexpr int32_t kFigureFont = 5;
constexpr int32_t kSelectedFont = 10;
constexpr int32_t kKnownFont = 9;
constexpr int32_t kOtherFont = 11;

// Steps of the tab animation between two checks of what the player can pay for (about 1 s).
constexpr int32_t kStepsPerAffordableCheck = 10;
// Commands 2-10 switch to schools 0-8.
constexpr int16_t kFirstSchoolCommand = 2;

constexpr int32_t kWideScreen = 1024;

// With the book 450 wide, its right edge lies at 564 + 450 = 1014 on the 1024 screen and at 340 +
// 450 = 790 on the others.
int32_t PanelX() { return gGraphics != nullptr && gGraphics->GetWidth() == kWideScreen ? 564 : 340; }
int32_t PanelY() { return gGraphics != nullptr && gGraphics->GetWidth() == kWideScreen ? 100 : 20; }

// A missing sprite set gives kSpriteNoIndex, which DrawPicture skips, so the book still handles
// input without its pictures.
int16_t FindSprite(const char* code) { return gSprites != nullptr ? gSprites->FindCode(MakeSpriteCode(code)) : kSpriteNoIndex; }

void DrawPicture(int16_t sprite, int32_t frame, int32_t x, int32_t y) {
    if (gSprites == nullptr || sprite == kSpriteNoIndex) return;
    gSprites->DrawFrame(sprite, 0, -1, 0, frame, x, y, -1, -1, -1, -1, -1, -1, -1);
}

void Text(int32_t font, int32_t x, int32_t y, const char* text, bool centred) {
    if (gGraphics == nullptr) return;
    if (centred) {
        (void)gGraphics->DrawScreenTextCentred(font, x, y, text);
    } else {
        (void)gGraphics->DrawScreenText(font, x, y, text);
    }
}

bool LocalHeroLives() {
    const Unit* hero = LocalPlayerHero();
    return hero != nullptr && !hero->HasDied() && hero->GetHitPoints() > 0;
}

int16_t LocalPlayer() { return static_cast<int16_t>(gLocalPlayer); }

}  // namespace

SpellBookPanel::SpellBookPanel(const SpellBookContents& contents)
    : GamePanel(kWidth, kHeight, PanelX(), PanelY(), kPanelKind),
      mBackground(FindSprite("EMDS")),
      mButton(FindSprite("EMDC")),
      mTabs(FindSprite("EMDZ")),
      mIcons(FindSprite("EMDI")),
      mSchool(std::clamp<int16_t>(gPendingCast.lastSchool, 0, kSchoolCount - 1)),
      mContents(contents) {
    // One clock reading serves both the first animation step and the digit guard. The affordable
    // flags are worked out in the body because they are written into mContents, which has to be
    // copied first.
    const uint32_t now = PlatformTimeMs();
    mNextFrameTime = now + kTabFrameMs;
    (void)UpdateAffordable();
    mOpenTime = now;
}

bool SpellBookPanel::OpenForLocalHero() {
    // The living-hero test comes before gPlayerHeroes is read for the id below, so that pointer is
    // not followed for a player without a hero.
    if (gMap == nullptr || gMap->Popup() != nullptr || !LocalHeroLives()) return false;
    SpellBookContents contents;
    SpellBook::BuildContents(LocalPlayer(), gPlayerHeroes[gLocalPlayer]->GetId(), contents);
    gMap->AttachPopup(new SpellBookPanel(contents));
    return true;
}

// A row of -1 gives spell -1, so callers can pass on the result of RowUnder, SpellRowAt or
// mSelected without testing it first.
int16_t SpellBookPanel::SpellOfRow(int32_t row) const {
    if (row < 0 || row >= SpellSchoolSpellCount(mSchool)) return -1;
    return static_cast<int16_t>(SpellSchoolFirstSpell(mSchool) + row);
}

bool SpellBookPanel::OverButton(int32_t x, int32_t y) const {
    const int32_t px = x - Left();
    const int32_t py = y - Top();
    return px >= kButtonX && px < kButtonX + kButtonSize && py >= kButtonY && py < kButtonY + kButtonSize;
}

int32_t SpellBookPanel::RowUnder(int32_t x, int32_t y) const {
    const int32_t px = x - Left();
    const int32_t py = y - Top();
    if (px < kListX || px > kListRight || py < kListY || py > kListBottom) return -1;
    // At 19 pixels a row, a point 151 down the panel gives (151 - 132) / 19 = row 1, and the last
    // list pixel, 331, gives row 10. A page with fewer spells rejects the surplus rows through
    // SpellOfRow.
    const int32_t row = (py - kListY) / kRowHeight;
    return SpellOfRow(row) >= 0 ? row : -1;
}

int32_t SpellBookPanel::SpellRowAt(int32_t x, int32_t y) const {
    const int32_t row = RowUnder(x, y);
    const int16_t spell = SpellOfRow(row);
    // The sign test must come first, since the spell number indexes both flag arrays.
    if (spell < 0 || mContents.known[spell] == 0 || mContents.affordable[spell] == 0) return -1;
    return row;
}

int32_t SpellBookPanel::SchoolTabAt(int32_t x, int32_t y) const {
    const int32_t px = x - Left() - kTabX;
    const int32_t py = y - Top();
    // Negative offsets must go before the division: it rounds toward zero, so -5 / 34 would be 0
    // and count as the first tab.
    if (px < 0 || py < kTabY || py >= kTabY + kTabHeight) return -1;
    const int32_t tab = px / kTabStep;
    // Each 34-pixel step holds a 27-pixel tab and a 7-pixel gap. Offset 40 is 6 pixels into tab 1,
    // while offset 30 falls in the gap after tab 0 and hits nothing.
    if (tab >= kSchoolCount || px - tab * kTabStep >= kTabWidth) return -1;
    return mContents.schools[tab] != 0 ? tab : -1;
}

void SpellBookPanel::SelectSchool(int16_t school) {
    mSchool = school;
    // Kept outside the panel so that the next book opens on the same page.
    gPendingCast.lastSchool = school;
    // The selection is a row number, which would name a different spell on the new page.
    mSelected = -1;
    Invalidate();
}

Unit* SpellBookPanel::FindHero() const {
    if (gObjects == nullptr) return nullptr;
    return gObjects->FindUnit(mContents.heroId);
}

bool SpellBookPanel::CastSelected(int32_t x, int32_t y) {
    if (GameScreen::IsDragSelecting()) return false;
    if (OverButton(x, y)) {
        mPressed = true;
        mArmed = true;
        // Button states are also its picture frames: 0 idle, 1 pointer over it, 2 held down.
        mButtonState = 2;
        Invalidate(kButtonX, kButtonY, kButtonSize, kButtonSize);
        return true;
    }
    if (!Contains(x, y)) return false;
    const int32_t tab = SchoolTabAt(x, y);
    if (tab >= 0) {
        mTabClicked = true;
        SelectSchool(static_cast<int16_t>(tab));
        return true;
    }
    const int16_t spell = SpellOfRow(SpellRowAt(x, y));
    // A press inside the book that hits no castable spell still counts as handled.
    if (spell < 0) return true;
    Unit* hero = FindHero();
    if (hero == nullptr) return true;
    const int16_t level = SpellBook::RollCastLevel(*hero, LocalPlayer(), spell);
    // The bonus of Gem of Wisdom counts for this one cast from the book.
    gNextSpellBonus[gLocalPlayer] = 0;
    // Set before the call, because the panel may no longer exist afterwards. When it does survive,
    // OnMouseUp reads this flag to close the book.
    mCastMade = true;
    // A pick-one panel takes this panel's place on the map and deletes it: nothing of it may be
    // touched after that.
    (void)SpellBook::AimAndSend(*hero, spell, level, this);
    return true;
}

bool SpellBookPanel::OnMouseDown(const InterfaceEvent& event) { return CastSelected(PointerX(event), PointerY(event)); }

bool SpellBookPanel::OnMouseMove(const InterfaceEvent& event) {
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    if (GameScreen::IsDragSelecting()) return false;
    // Once a tab has been clicked, moving the pointer out of the book closes it; before that,
    // leaving has no such effect.
    if (mTabClicked && !Contains(x, y)) {
        CloseAndRefresh();
        return true;
    }
    const int16_t oldState = mButtonState;
    if (OverButton(x, y)) {
        // Armed means that the press began on the button and the pointer is over it now. Sliding
        // off disarms it, and sliding back while still pressed arms it again.
        mArmed = mPressed;
        mButtonState = mPressed ? 2 : 1;
    } else {
        mArmed = false;
        mButtonState = 0;
    }
    if (mButtonState != oldState) Invalidate(kButtonX, kButtonY, kButtonSize, kButtonSize);
    const int32_t px = x - Left();
    const int32_t py = y - Top();
    // Outside the list the selection stays, so its details remain and a quick-spell key can still
    // bind it. Inside the list but below the last row, RowUnder gives -1 and clears it.
    if (px >= kListX && px <= kListRight && py >= kListY && py <= kListBottom) {
        const int16_t row = static_cast<int16_t>(RowUnder(x, y));
        if (row != mSelected) {
            mSelected = row;
            Invalidate();
        }
    }
    return Contains(x, y);
}

bool SpellBookPanel::OnMouseUp(const InterfaceEvent& event) {
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    if (mCastMade) {
        // Read before Close so that no member is needed after it. The control panel is restored
        // only when the cast did not go on to aiming on the map.
        const bool aiming = mAiming;
        Close();
        if (!aiming) RestoreControlPanel();
        return true;
    }
    if (mPressed && mArmed && OverButton(x, y)) {
        CloseAndRefresh();
        return true;
    }
    // A release away from the button cancels the press, and the state falls back to hover or idle.
    mPressed = false;
    mArmed = false;
    const int16_t state = OverButton(x, y) ? int16_t{1} : int16_t{0};
    if (state != mButtonState) {
        mButtonState = state;
        Invalidate(kButtonX, kButtonY, kButtonSize, kButtonSize);
    }
    return Contains(x, y);
}

bool SpellBookPanel::OnTick(const InterfaceEvent& event) {
    const uint32_t now = static_cast<uint32_t>(event.time);
    // The signed difference survives the wrap of the 32-bit clock: with the next step due at 0x10
    // and now at 0xFFFFFFF0 it is -32, so the step waits.
    if (static_cast<int32_t>(now - mNextFrameTime) < 0) return false;
    mNextFrameTime = now + kTabFrameMs;
    // Runs 1 to 16 and back to 1, since 16 % 16 + 1 = 1. Frame 0 is left out because Draw uses it
    // for schools without a known spell.
    mTabFrame = static_cast<int16_t>(mTabFrame % kTabFrames + 1);
    Invalidate(kTabX + kTabStep * mSchool, kTabY, kTabWidth, kTabHeight);
    // The order matters: the flags are recomputed only on every tenth step, and the whole book is
    // redrawn only when one of them changed.
    if (++mTabSteps % kStepsPerAffordableCheck == 0 && UpdateAffordable()) Invalidate();
    return false;
}

bool SpellBookPanel::OnKey(const InterfaceEvent& event) {
    const int32_t key = KeyOf(event);
    if (key >= kFirstQuickSpellKey && key < kFirstQuickSpellKey + kQuickSpellKeyCount) {
        const int16_t spell = SpellOfRow(mSelected);
        // Binding asks only that the spell is known, so one the player cannot pay for now can
        // still get a key. The key counts as handled even when nothing is bound.
        if (spell >= 0 && mContents.known[spell] != 0) {
            BindQuickSpell(static_cast<int16_t>(key - kFirstQuickSpellKey), spell);
            Invalidate();
        }
        return true;
    }
    if (key == kKeyEscape) {
        CloseAndRefresh();
        return true;
    }
    for (int16_t school = 0; school < kSchoolCount; ++school) {
        const int32_t bound = GetCommandKey(static_cast<int16_t>(kFirstSchoolCommand + school));
        // A command without a key reads as 0 and is skipped. School keys are tested before the
        // digits, so a digit bound to a school turns the page instead of casting.
        if (bound == 0 || bound != key) continue;
        if (mContents.schools[school] != 0) SelectSchool(school);
        return true;
    }
    if (key < '0' || key > '9') return false;
    // Unsigned subtraction keeps the elapsed time right across a clock wrap.
    if (PlatformTimeMs() - mOpenTime <= kDigitGuardMs) return false;
    // Keys 1 to 9 stand for rows 0 to 8 and 0 for the tenth row, row 9.
    const int32_t row = key == '0' ? 9 : key - '1';
    const int16_t spell = SpellOfRow(row);
    if (spell < 0 || mContents.known[spell] == 0) return true;
    mSelected = static_cast<int16_t>(row);
    // The spell number is already in a local variable, so the cast below needs nothing from the
    // panel once it is closed.
    Close();
    if (gLocalPlayer >= 0 && gLocalPlayer < kSideCount) {
        (void)SpellBook::CastWithChoice(gPlayerHeroes[gLocalPlayer], spell, nullptr);
    }
    return true;
}

bool SpellBookPanel::HitTest(const InterfaceEvent& event) {
    return ApplyPointerShape(PointerShapeAt(PointerX(event), PointerY(event)));
}

int32_t SpellBookPanel::PointerShapeAt(int32_t x, int32_t y) const {
    if (!Contains(x, y)) return kPointerOutside;
    if (OverButton(x, y)) return kPointerButton;
    const int32_t px = x - Left();
    const int32_t py = y - Top();
    if (px >= kListX && px <= kHitListRight && py >= kListY && py <= kListBottom) return kPointerList;
    const int32_t tx = px - kTabX;
    // Unlike SchoolTabAt, this shows the button shape over the tabs of schools without a known
    // spell too, though clicking those does nothing.
    if (tx >= 0 && py >= kTabY && py < kTabY + kTabHeight && tx / kTabStep < kSchoolCount &&
        tx % kTabStep < kTabWidth) {
        return kPointerButton;
    }
    return kPointerPanel;
}

bool SpellBookPanel::UpdateAffordable() {
    const bool lives = LocalHeroLives();
    const int16_t mana = lives ? gPlayerHeroStates[gLocalPlayer].mana : int16_t{0};
    bool changed = false;
    // The loop runs to the end even after a change is found, as each flag has to be refreshed.
    for (int16_t spell = 0; spell < kSpellCount; ++spell) {
        const int16_t cost = Spell::ManaCostOf(spell);
        // Without a living hero nothing is affordable, even with the cheat on. Otherwise the cheat
        // allows every spell, and without it a negative cost counts as not affordable.
        const uint8_t affordable = lives && (gFreeSpellsCheat != 0 || (cost >= 0 && cost <= mana)) ? 1 : 0;
        if (affordable != mContents.affordable[spell]) changed = true;
        mContents.affordable[spell] = affordable;
    }
    return changed;
}

void SpellBookPanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!Meets(x, y, width, height)) return;
    const int32_t left = Left();
    const int32_t top = Top();
    DrawPicture(mBackground, 0, left, top);
    DrawPicture(mButton, mButtonState, left + kButtonX, top + kButtonY);

    const int16_t player = LocalPlayer();
    const bool validPlayer = player >= 0 && player < kSideCount;
    char text[64];
    if (validPlayer) {
        const PlayerHeroState& state = gPlayerHeroStates[player];
        std::snprintf(text, sizeof text, "%d/%d", state.mana, state.maxMana);
        Text(kFigureFont, left + kManaX, top + kFigureY, text, false);
        // Remembered so that OnGameChanged redraws only when the mana differs from the figure on
        // screen.
        mDrawnMana = state.mana;
    }
    const int16_t selected = SpellOfRow(mSelected);
    const Unit* hero = FindHero();
    if (hero != nullptr && validPlayer) {
        int32_t skill = hero->GetSpellSuccessChance(mSchool);
        // The figure is the school's chance, plus the player's bonus for the selected spell when
        // there is one.
        if (selected >= 0) skill += gSpellSuccessBonus[player][selected];
        std::snprintf(text, sizeof text, "%d", skill);
        Text(kFigureFont, left + kSkillX, top + kFigureY, text, false);
    }
    Text(kFigureFont, left + kSchoolNameX, top + kSchoolNameY, SpellSchoolPluralName(mSchool), true);

    for (int32_t tab = 0; tab < kSchoolCount; ++tab) {
        const int32_t frame = mContents.schools[tab] == 0 ? 0 : tab == mSchool ? mTabFrame : 1;
        DrawPicture(mTabs, frame, left + kTabX + kTabStep * tab, top + kTabY);
    }
    const int32_t rows = SpellSchoolSpellCount(mSchool);
    for (int32_t row = 0; row < rows; ++row) {
        const int16_t spell = SpellOfRow(row);
        const bool known = mContents.known[spell] != 0;
        // Each school has a pair of icons, known then unknown: an unknown spell of school 3 uses
        // frame 2 * 3 + 1 = 7.
        DrawPicture(mIcons, 2 * mSchool + (known ? 0 : 1), left + kIconX, top + kIconY + kRowHeight * row);
        // Selection wins over the other two fonts, so a selected row looks the same whether or not
        // it can be cast.
        const int32_t font = row == mSelected                               ? kSelectedFont
                             : known && mContents.affordable[spell] != 0 ? kKnownFont
                                                                          : kOtherFont;
        Text(font, left + kNameX, top + kNameY + kRowHeight * row, gSpellTable[spell].name, false);
    }
    if (selected >= 0) {
        SpellTable::FormatDialogText(kSpellTextManaCost, Spell::ManaCostOf(selected), text, sizeof text);
        Text(kOtherFont, left + kDetailX, top + kCostY, text, true);
        for (int line = 0; line < kSpellDescriptionLineCount; ++line) {
            Text(kOtherFont, left + kDetailX, top + kDescriptionY[line], gSpellTable[selected].description[line], true);
        }
        if (mContents.known[selected] != 0 && hero != nullptr && validPlayer) {
            SpellTable::FormatDialogText(kSpellTextSuccess, SpellBook::SuccessChance(*hero, player, selected), text,
                                         sizeof text);
            Text(kOtherFont, left + kDetailX, top + kSuccessY, text, true);
        }
        const int16_t slot = FindQuickSpellSlot(selected);
        // Slots are numbered from 1 here, so 0 means that no key holds the spell.
        if (slot > 0) {
            SpellTable::FormatDialogText(kSpellTextHotkey, slot, text, sizeof text);
            Text(kOtherFont, left + kDetailX, top + kQuickKeyY, text, true);
        }
    }
    // Drawn last so that the hint lies on top of the page.
    DrawHint(x, y, width, height);
}

void SpellBookPanel::OnGameChanged() {
    const Unit* hero = FindHero();
    if (hero == nullptr || hero->HasDied() || hero->GetHitPoints() <= 0) {
        CloseAndRefresh();
        return;
    }
    if (gLocalPlayer >= 0 && gLocalPlayer < kSideCount && gPlayerHeroStates[gLocalPlayer].mana != mDrawnMana) {
        Invalidate();
    }
}
