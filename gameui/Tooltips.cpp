/*
 * Fills the title, two explanatory lines and five cost amounts of a tooltip for the panel part
 * under the pointer, and works out the box they need. The getters give nothing at tooltip level 0;
 * at level 1 those that end in Finish lose both lines and keep the title and the costs. A getter
 * writes just the fields it has something for, so the text has to come in empty or older contents
 * stay in it. Once a getter has returned true, the layout functions measure that same text and
 * store the box's position and size in it.
 */
#include "gameui/Tooltips.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameText.h"
#include "engine/gfx/GraphicsDevice.h"
#include "gameui/SelectionBoxDraw.h"
#include "gameui/TooltipLevel.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/Costs.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameTick.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kFont = 2;
constexpr int16_t kFullTooltips = 2;
constexpr int32_t kTextRow = 12;
constexpr int32_t kCostRowHeight = 17;
constexpr int32_t kFirstCostWidth = 78;
constexpr int32_t kNoFirstCostWidth = 10;
constexpr int32_t kFurtherCostWidth = 68;
// Without a loaded font a text is measured at this many pixels a character.
constexpr int32_t kFallbackCharWidth = 6;
constexpr int kLength = TooltipText::kTextLength;

void Put(char* out, const char* text) { std::snprintf(out, kLength, "%s", text != nullptr ? text : ""); }

// A negative line number means no text and leaves the buffer as it was, so -1 entries from the
// tables can be passed straight in.
void PutLine(char* out, int32_t n) {
    if (n >= 0) Put(out, GetGameText(n));
}

// A line with its one "%s" filled in; any other '%' is copied as it is, so a line of the text
// file never acts as a format.
void PutLineWithWord(char* out, int32_t n, const char* word) {
    const char* pattern = GetGameText(n);
    int length = 0;
    bool used = false;
    const auto put = [&](char c) {
        // One place is kept for the terminator; characters past the end are dropped while the loop
        // runs on.
        if (length + 1 < kLength) out[length++] = c;
    };
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else if (!used && p[0] == '%' && p[1] == 's') {
            for (const char* w = word; *w != '\0'; ++w) put(*w);
            used = true;
            ++p;
        } else {
            put(*p);
        }
    }
    out[length] = '\0';
}

void PutLineWithNumber(char* out, int32_t n, int32_t value) {
    char pattern[kLength];
    Put(pattern, GetGameText(n));
    FormatTextWithNumber(pattern, value, out, kLength);
}

// Keeps a product within int16_t: 40000 becomes 32767 and a negative value becomes 0, which the
// layout takes as no cost.
int16_t ClampAmount(int32_t amount) { return static_cast<int16_t>(std::clamp<int32_t>(amount, 0, INT16_MAX)); }

int16_t LocalSide() { return static_cast<int16_t>(gLocalPlayer); }

bool Researched(const char* code) { return Side::GetResearchLevel(LocalSide(), MakeFourCharCode(code)) != 0; }

int32_t SelectionCount() { return gObjects != nullptr ? gObjects->GetSelectionCount() : 0; }

Unit* FirstSelectedUnit() { return gObjects != nullptr ? ObjectCast<Unit>(gObjects->GetFirstSelected()) : nullptr; }

// Null both when there is no hero and when its hit points are 0 or less, so callers treat the two
// cases alike.
Unit* LivingLocalHero() {
    Unit* hero = LocalPlayerHero();
    return hero != nullptr && hero->GetHitPoints() > 0 ? hero : nullptr;
}

int32_t MeasureText(const char* text) {
    if (text[0] == '\0') return 0;
    if (gGraphics != nullptr) {
        // A negative width means the device could not measure the text. The estimate below then
        // stands in: 10 characters count as 60 pixels.
        const int32_t width = gGraphics->GetTextWidth(kFont, text);
        if (width >= 0) return width;
    }
    return kFallbackCharWidth * static_cast<int32_t>(std::strlen(text));
}

bool HasText(const TooltipText& text) {
    if (text.title[0] != '\0' || text.lines[0][0] != '\0' || text.lines[1][0] != '\0') return true;
    return std::any_of(std::begin(text.amounts), std::end(text.amounts), [](int16_t a) { return a != 0; });
}

// The explanatory lines go at the short level; what is left is shown when it is not empty.
bool Finish(TooltipText& text) {
    if (GetTooltipLevel() < kFullTooltips) {
        text.lines[0][0] = '\0';
        text.lines[1][0] = '\0';
    }
    return HasText(text);
}

// The hero box's values on pages 1-3, items 1-23, by title line.
constexpr int16_t kHeroItemTitles[24] = {-1, 38, 40, 39, 41, 42, 43, 46, 48, 47, 50, 44, 45,
                                         51, 49, 52, 53, 54, 55, 56, 57, 59, 58, 60};

constexpr int16_t kStanceCount = 5;

}  // namespace

int32_t SpellMasteryLevel(int16_t side) {
    constexpr int16_t kMasterySkill = 37;
    constexpr int16_t kGrandmasterySkill = 38;
    // The higher skill is tested first, so a hero holding both counts as 2.
    if (Side::HeroHasSkill(side, kGrandmasterySkill, true)) return 2;
    if (Side::HeroHasSkill(side, kMasterySkill, true)) return 1;
    return 0;
}

bool LayoutTooltipOnScreen(TooltipText& text, int32_t pointerX, int32_t pointerY, int32_t screenWidth,
                           int32_t screenHeight) {
    int32_t width = std::max({MeasureText(text.title), MeasureText(text.lines[0]), MeasureText(text.lines[1])});
    int32_t height = 0;
    const char* const texts[] = {text.title, text.lines[0], text.lines[1]};
    for (const char* t : texts) {
        if (t[0] != '\0') height += kTextRow;
    }
    bool anyCost = false;
    // The first amount has its own width and each further nonzero one adds 68. Amounts {100, 0, 5,
    // 0, 0} need 78 + 68 = 146 pixels; a lone amount at index 2 needs 10 + 68 = 78.
    int32_t costRow = text.amounts[0] != 0 ? kFirstCostWidth : kNoFirstCostWidth;
    for (int i = 0; i < 5; ++i) {
        if (text.amounts[i] == 0) continue;
        anyCost = true;
        if (i > 0) costRow += kFurtherCostWidth;
    }
    if (anyCost) {
        width = std::max(width, costRow);
        height += kCostRowHeight;
    }
    // An empty text leaves the stored position and size untouched.
    if (width <= 0 || height <= 0) return false;

    const bool wide = screenWidth == 1024;
    // Centres the box on a point 10 pixels left of the pointer. With a text width of 100 and the
    // pointer at 512, x is 512 - 52 - 10 = 450.
    int32_t x = pointerX - (width + 4) / 2 - 10;
    // On a 1024 pixel wide screen a box that would start at 50 or less goes to the left edge;
    // other boxes start no further left than 265, or 153 on other widths.
    if (wide && x <= 50) {
        x = 4;
    } else {
        x = std::max(x, wide ? 265 : 153);
        // The right limit comes last so that it wins over the left one. On 1024 pixels a text
        // width of 100 gives x at most 919, and the box of 104 then ends at 1023.
        x = std::min(x, screenWidth - width - 5);
    }
    const int32_t top = screenHeight - 148;
    // The box goes below the pointer, but never higher than 148 pixels above the screen's bottom.
    // If it would run off the bottom it goes above the pointer instead. On 768 lines with the
    // pointer at 700 and a height of 41, 726 exceeds 722, so y becomes 700 - 45 = 655.
    int32_t y = std::max(pointerY + 26, top);
    if (y > screenHeight - height - 5) y = std::max(pointerY - (height + 4), top);

    text.x = x;
    text.y = y;
    // The 4 extra pixels are the margin already counted in the placement above.
    text.width = width + 4;
    text.height = height + 4;
    return true;
}

bool LayoutTooltip(TooltipText& text, int32_t pointerX, int32_t pointerY) {
    if (gGraphics == nullptr) return false;
    return LayoutTooltipOnScreen(text, pointerX, pointerY, gGraphics->GetWidth(), gGraphics->GetHeight());
}

bool GetHoverBoxTooltip(TooltipText& text) {
    // This text has no title, so below the full level nothing would be left of it.
    if (GetTooltipLevel() != kFullTooltips) return false;
    PutLine(text.lines[0], 15);
    PutLine(text.lines[1], 16);
    return true;
}

bool GetPinnedBoxTooltip(TooltipText& text) {
    if (GetTooltipLevel() != kFullTooltips) return false;
    PutLine(text.title, 30);
    PutLine(text.lines[0], 31);
    PutLine(text.lines[1], 32);
    return true;
}

bool GetHeroBoxTooltip(int16_t part, int16_t item, TooltipText& text) {
    if (GetTooltipLevel() == 0 || gGameMode == kGameModeTutorial) return false;
    // Without a living hero every part of the box shows the same title, whichever part and item
    // were asked for.
    if (LivingLocalHero() == nullptr) {
        // The heroes come in only once every player of a network game has finished starting.
        if (gGameMode == kGameModeMultiplayer && gSessionReady != 0 && gAllPlayersFinished == 0) return false;
        PutLine(text.title, 33);
        return Finish(text);
    }
    switch (part) {
    case 0:
        if (item == 0) {
            PutLine(text.lines[0], 36);
            PutLine(text.lines[1], 37);
        } else if (item >= 1 && item <= 23) {
            PutLine(text.title, kHeroItemTitles[item]);
        } else if (item == 24) {
            // With mastery 0 the title stays empty and Finish returns false.
            const int32_t mastery = SpellMasteryLevel(LocalSide());
            if (mastery == 1) Put(text.title, "Spell Mastery");
            if (mastery == 2) Put(text.title, "Spell Grandmastery");
        }
        break;
    case 1: PutLine(text.title, 11); break;
    case 2: PutLine(text.title, 34); break;
    case 3: PutLine(text.title, 35); break;
    default: break;
    }
    return Finish(text);
}

bool GetSelectionTooltip(int16_t slot, int16_t item, TooltipText& text) {
    const int16_t level = GetTooltipLevel();
    if (level == 0) return false;
    // Slots that hold selected objects show the object's name. An empty slot leaves the text
    // empty, so Finish reports nothing to show.
    if (slot >= 0 && slot < kSelectionSlotCount) {
        GameObject* object = gObjects != nullptr ? gObjects->GetSelectionSlot(slot) : nullptr;
        if (const Unit* unit = ObjectCast<Unit>(object)) {
            Put(text.title, unit->GetDisplayName());
        } else if (const Building* building = ObjectCast<Building>(object)) {
            building->FormatName(text.title, sizeof text.title);
        }
        return Finish(text);
    }
    if (slot >= 34 && slot <= 38) {
        PutLine(text.lines[0], 21);
        PutLine(text.lines[1], 22);
    } else if (slot >= 41 && slot <= 44) {
        PutLine(text.lines[0], 229);
        PutLine(text.lines[1], 230);
    } else if (slot >= 45 && slot <= 52) {
        PutLine(text.lines[0], 240);
        PutLine(text.lines[1], 241);
    } else if (slot == 39) {
        PutLine(text.title, 673);
    } else if (slot == 40) {
        PutLine(text.title, 674);
    } else if (slot == 32) {
        const Unit* unit = FirstSelectedUnit();
        switch (item) {
        case 1:
            PutLine(text.lines[0], 23);
            PutLine(text.lines[1], 24);
            break;
        case 2: PutLine(text.lines[0], 29); break;
        case 3:
            if (unit == nullptr) break;
            PutLineWithNumber(text.title, 25, unit->GetLevel());
            // Levels above 6 get a fixed line; up to 6 the line names the rank title of the level.
            if (unit->GetLevel() > 6) {
                PutLine(text.lines[0], 27);
            } else {
                PutLineWithWord(text.lines[0], 26, GetRankTitle(unit->GetLevel()));
            }
            break;
        case 4: PutLine(text.lines[0], 28); break;
        case 5: {
            // Without an object manager, or with a stance outside 0-4, the item has no tooltip.
            // The check also keeps the line numbers below inside the stance block.
            const int16_t s = gObjects != nullptr ? gObjects->GetSelectionStance() : int16_t{-1};
            if (s < 0 || s >= kStanceCount) break;
            if (level == kFullTooltips) {
                // Each stance has three consecutive lines starting at 72: its name and two lines
                // of explanation. Stance 2 uses 78, 79 and 80.
                const std::string title = std::string(GetGameText(71)) + ": " + GetGameText(72 + 3 * s);
                Put(text.title, title.c_str());
                PutLine(text.lines[0], 73 + 3 * s);
                PutLine(text.lines[1], 74 + 3 * s);
            } else {
                // Finish blanks the lines at the short level, so the last explanatory line is put
                // in the title to survive.
                PutLine(text.title, 74 + 3 * s);
            }
            break;
        }
        case 6: {
            if (unit == nullptr) break;
            const uint16_t flags = static_cast<uint16_t>(unit->Stats().conditionFlags);
            int32_t title = -1;
            // Only one condition is shown, and the order of the tests decides which. Flags 5 have
            // bits 4 and 1 set and give title 1304 with its explanation in 1305. Disease and
            // poison count only when none of the four flags is set.
            if ((flags & 4) != 0) {
                title = 1304;
            } else if ((flags & 8) != 0) {
                title = 1306;
            } else if ((flags & 1) != 0) {
                title = 1300;
            } else if ((flags & 2) != 0) {
                title = 1302;
            } else if (unit->Conditions().diseased != 0) {
                title = 1310;
            } else if (unit->Conditions().poisoned != 0) {
                title = 1308;
            }
            if (title < 0) break;
            PutLine(text.title, title);
            PutLine(text.lines[0], title + 1);
            break;
        }
        default: break;
        }
    }
    return Finish(text);
}

// The table entry supplies the basic texts and costs first; the switch on the icon then replaces
// what depends on research, army size or selection. An icon without an entry returns early and
// never reaches that switch.
bool GetPanelItemTooltip(int16_t icon, TooltipText& text, bool longForm) {
    if (GetTooltipLevel() == 0) return false;
    const IconTooltip* entry = FindIconTooltip(icon);
    if (entry == nullptr) return false;
    PutLine(text.title, entry->title);
    PutLine(text.lines[0], entry->line1);
    if (longForm) PutLine(text.lines[1], entry->line2);
    const int32_t count = SelectionCount();
    switch (entry->cost) {
    case TooltipCost::kFixed: std::copy(std::begin(entry->amounts), std::end(entry->amounts), text.amounts); break;
    case TooltipCost::kMorph: {
        ResearchCost price = {};
        // When no price is found the amounts stay as they came in. Otherwise the price is for the
        // whole selection: a cost of 50 with 3 selected shows 150.
        if (GetCostForSide(MakeFourCharCode(entry->newCode), MakeFourCharCode(entry->oldCode), LocalSide(), price)) {
            for (int r = 0; r < kResourceCount; ++r) text.amounts[r] = ClampAmount(price.costs[r] * count);
        }
        break;
    }
    case TooltipCost::kNone: break;
    }

    switch (icon) {
    case 9:
        if (longForm) PutLine(text.lines[1], Researched("PROD") ? 479 : 475);
        break;
    case 20:
        if (longForm) {
            constexpr int32_t kMostPerPurchase = 10;
            constexpr int32_t kPricePerUnit = 25;
            const int16_t side = LocalSide();
            // The side is checked before it indexes the army arrays; an invalid one has no room.
            const int32_t room = IsValidSide(side) ? gArmyLimit[side] - gArmyCount[side] : 0;
            // An army at or over its limit gives 0 and so no cost, room for 4 gives 4 units at
            // 100, and room for 30 is held at 10 units for 250.
            const int32_t n = std::clamp(room, 0, kMostPerPurchase);
            PutLineWithNumber(text.lines[0], 157, n);
            text.amounts[0] = ClampAmount(kPricePerUnit * n);
        } else {
            PutLine(text.lines[0], Researched("PSLH") ? 158 : 64);
        }
        break;
    case 22:
        // Replaces the entry's first amount; 3 selected give 60.
        text.amounts[0] = ClampAmount(20 * count);
        if (longForm) {
            PutLine(text.lines[0], 97);
            PutLine(text.lines[1], 98);
        } else {
            PutLine(text.lines[0], 99);
        }
        break;
    case 26:
        // With 3 selected the cost is 15 of resource 2 and the number in the line is 6, in the
        // long and the short form alike.
        text.amounts[2] = ClampAmount(5 * count);
        PutLineWithNumber(text.lines[0], 214, 2 * count);
        if (!Researched("PSAC")) PutLine(text.lines[1], 215);
        break;
    default: break;
    }
    return Finish(text);
}
