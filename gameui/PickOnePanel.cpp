/*
 * Draws four choices side by side and turns a click or a number key into one index for the
 * caller's callback. ChoiceAt is the single mapping from a point to a choice; the click handler
 * and the pointer shape both use it, so the button pointer appears exactly where a click answers.
 * Draw lays out its cells from the same constants, so a change to them moves picture and click
 * area together. An accepted choice and Escape's -1 both leave through Answer, which closes the
 * panel before calling back.
 */
#include "gameui/PickOnePanel.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/InterfaceTypes.h"

namespace {

constexpr int32_t kTitleFont = 5;
constexpr int32_t kLabelFont = 9;
constexpr int32_t kDisabledLabelFont = 11;
constexpr int32_t kLabelOffsetY = 112;

// Centres the panel across the graphics width: a width of 1024 gives (1024 - 440) / 2 = 292.
// Without a graphics device it falls back to 0.
int32_t PanelX() { return gGraphics != nullptr ? (gGraphics->GetWidth() - PickOnePanel::kWidth) / 2 : 0; }

}  // namespace

PickOnePanel::PickOnePanel(const char* title, const SpellChoiceSet& set, SpellChoiceCallback callback,
                           int16_t spacingX, int16_t spacingY)
    : GamePanel(kWidth, kHeight, PanelX(), 100, kPanelKind),
      mTitle(title != nullptr ? title : ""),
      mSet(set),
      mCallback(callback),
      mSpacingX(spacingX),
      mSpacingY(spacingY) {
    // The labels may point at texts that change while the panel is open.
    for (int i = 0; i < kSpellChoiceCount; ++i) {
        // The panel keeps its own copies and points mSet.labels at them, so Choices() hands out
        // texts that last as long as the panel. A null label becomes an empty string.
        mLabels[i] = set.labels[i] != nullptr ? set.labels[i] : "";
        mSet.labels[i] = mLabels[i].c_str();
    }
}

int32_t PickOnePanel::ChoiceAt(int32_t x, int32_t y) const {
    const int32_t px = x - Left() - kFirstCellX;
    const int32_t py = y - Top() - kCellY;
    // Negative offsets must go before the division, which rounds toward zero: px = -50 would
    // otherwise count as choice 0. A point 250 from the panel's left edge gives px = 230, choice
    // 2; px = 400 gives 4 and is refused below.
    if (px < 0 || py < 0 || py >= kCellHeight) return -1;
    const int32_t choice = px / kCellWidth;
    return choice < kSpellChoiceCount ? choice : -1;
}

bool PickOnePanel::OnMouseDown(const InterfaceEvent& event) {
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    if (!Contains(x, y)) return false;
    const int32_t choice = ChoiceAt(x, y);
    // A click on a margin or a disabled entry does nothing but is still reported as handled, since
    // it lies inside the panel.
    if (choice >= 0 && mSet.enabled[choice] != 0) Answer(choice);
    return true;
}

bool PickOnePanel::OnKey(const InterfaceEvent& event) {
    const int32_t key = KeyOf(event);
    if (key == kKeyEscape) {
        Answer(-1);
        return true;
    }
    // Keys '1' to '4' become choices 0 to 3. The key of a disabled entry is consumed without an
    // answer.
    if (key >= '1' && key < '1' + kSpellChoiceCount) {
        const int32_t choice = key - '1';
        if (mSet.enabled[choice] != 0) Answer(choice);
        return true;
    }
    return false;
}

bool PickOnePanel::HitTest(const InterfaceEvent& event) {
    return ApplyPointerShape(PointerShapeAt(PointerX(event), PointerY(event)));
}

int32_t PickOnePanel::PointerShapeAt(int32_t x, int32_t y) const {
    if (!Contains(x, y)) return kPointerOutside;
    const int32_t choice = ChoiceAt(x, y);
    return choice >= 0 && mSet.enabled[choice] != 0 ? kPointerButton : kPointerPanel;
}

void PickOnePanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gGraphics == nullptr || !Meets(x, y, width, height)) return;
    (void)gGraphics->FillRectRgb(0, Left(), Top(), kWidth, kHeight, 60, 48, 32);
    (void)gGraphics->DrawBevelFrame(0, Left(), Top(), kWidth, kHeight, 200, 170, 120, 30, 20, 10);
    (void)gGraphics->DrawScreenTextCentred(kTitleFont, Left() + kWidth / 2, Top() + 12, mTitle.c_str());
    for (int i = 0; i < kSpellChoiceCount; ++i) {
        const int32_t cellX = Left() + kFirstCellX + i * kCellWidth;
        const int32_t cellY = Top() + kCellY;
        if (gSprites != nullptr) {
            const int16_t sprite = gSprites->FindCode(mSet.codes[i]);
            // A code with no sprite leaves the picture out; the label is still drawn.
            if (sprite != kSpriteNoIndex) {
                gSprites->DrawFrame(sprite, mSet.actions[i], -1, mSet.rows[i], mSet.frames[i], cellX + mSpacingX,
                                    cellY + mSpacingY, -1, -1, -1, -1, -1, -1, -1);
            }
        }
        (void)gGraphics->DrawScreenTextCentred(mSet.enabled[i] != 0 ? kLabelFont : kDisabledLabelFont,
                                               cellX + kCellWidth / 2, cellY + kLabelOffsetY, mLabels[i].c_str());
    }
}

void PickOnePanel::Answer(int32_t choice) {
    // Copied to a local because the member must not be read once Close has run. For the same
    // reason callers touch no member after Answer.
    const SpellChoiceCallback callback = mCallback;
    Close();
    if (callback != nullptr) callback(choice);
}
