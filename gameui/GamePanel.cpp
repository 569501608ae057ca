/*
 * Gives floating panels their placement, hit tests, redraw marks, closing, close button handling
 * and hint balloon. The panel's rectangle is kept in view coordinates, while the close button,
 * partial redraws and balloon are offsets from its corner, added just before use. A derived panel
 * passes its own PanelPointerState through press, move and release: the press arms the close
 * button, moves adjust its look, and the release closes or disarms. Closing can delete the panel,
 * so its members are off limits afterwards. A hint is parsed and measured once, then broken into
 * lines again whenever it is drawn.
 */
#include "gameui/GamePanel.h"

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/ControlPanel.h"
#include "gameui/GameScreen.h"
#include "map/Map.h"
#include "world/GameObject.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/WorldVocabulary.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// The wide defaults apply when the view is exactly 1024 pixels wide. With the standard width of
// 330, a panel at 684 ends at 1014, and one at the narrow default 460 ends at 790.
constexpr int32_t kWideView = 1024;
constexpr int32_t kWideDefaultX = 684;
constexpr int32_t kWideDefaultY = 120;
constexpr int32_t kNarrowDefaultX = 460;
constexpr int32_t kNarrowDefaultY = 40;

// Balloon metrics: English text in font 5, the longer words of the other
// languages in font 2.
struct HintMetrics {
    int32_t font;
    int32_t boxWidth;
    int32_t lineWidth;
    int32_t lineHeight;
};
constexpr HintMetrics kEnglishHint{5, 160, 150, 20};
constexpr HintMetrics kOtherHint{2, 180, 170, 15};
constexpr int32_t kHintBoxPadding = 8;
constexpr int32_t kHintTextInset = 5;

const HintMetrics& CurrentHintMetrics() { return gLanguage == 0 ? kEnglishHint : kOtherHint; }

int32_t ViewWidth() {
    if (gMap != nullptr) return gMap->ViewWidthInPixels();
    return gGraphics != nullptr ? gGraphics->GetWidth() : 0;
}

// Saturates, so 40000 becomes 32767 where a plain cast would wrap to a negative position.
int16_t ClampToInt16(long value) { return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX)); }

// A reader of the balloon's description that matches a scanf pattern's pieces: literal
// characters, a blank for any run of white space, and integers that saturate
// instead of overflowing.
class DescriptionReader {
public:
    explicit DescriptionReader(const char* text) : mText(text) {}

    // A blank in the literal matches any amount of white space, including none. On a mismatch the
    // characters matched so far stay consumed, so a failed reader can't be used to try another
    // pattern.
    bool Literal(const char* literal) {
        for (const char* c = literal; *c != '\0'; ++c) {
            if (*c == ' ') {
                SkipBlanks();
            } else if (*mText == *c) {
                ++mText;
            } else {
                return false;
            }
        }
        return true;
    }

    // Skips leading white space, then takes an optional sign and at least one digit. Without a
    // digit, out keeps its old value and the sign is not consumed.
    bool Integer(int16_t& out) {
        SkipBlanks();
        const char* p = mText;
        bool negative = false;
        if (*p == '-' || *p == '+') negative = *p++ == '-';
        if (std::isdigit(static_cast<unsigned char>(*p)) == 0) return false;
        // The cap of 1048576 is applied after each digit, so the largest intermediate value is
        // 10485769, which fits a 32-bit long. It lies far above the int16_t range, so the final
        // clamp still yields 32767 or -32768 for long numbers.
        long value = 0;
        for (; std::isdigit(static_cast<unsigned char>(*p)) != 0; ++p)
            value = std::min<long>(value * 10 + (*p - '0'), 1L << 20);
        out = ClampToInt16(negative ? -value : value);
        mText = p;
        return true;
    }

    // Up to the next double quote (or the end), at most length characters; false
    // when empty.
    bool TextUntilQuote(char* out, int length) {
        // The out buffer needs length + 1 bytes, because the terminator is written at index n,
        // which can equal length. The reader does not move past the text, so this has to be the
        // last piece read.
        int n = 0;
        while (mText[n] != '\0' && mText[n] != '"' && n < length) {
            out[n] = mText[n];
            ++n;
        }
        out[n] = '\0';
        return n > 0;
    }

private:
    void SkipBlanks() {
        while (std::isspace(static_cast<unsigned char>(*mText)) != 0) ++mText;
    }

    const char* mText;
};

// Calls line(index, text) for each line of the balloon's text, at most
// kMaxLines; returns the number of lines.
template <typename LineFn>
int32_t ForEachHintLine(const char* text, const HintMetrics& metrics, LineFn&& line) {
    // Sized for a whole balloon text, so even a line that takes all 255 characters fits with its
    // terminator.
    char buffer[HintBalloon::kTextLength + 1];
    const char* position = text;
    int32_t count = 0;
    while (count < HintBalloon::kMaxLines && position != nullptr && *position != '\0') {
        const char* next = FitWordsToWidth(metrics.font, position, metrics.lineWidth, buffer, sizeof buffer);
        // A fit that takes nothing would loop for ever.
        if (next == nullptr || next == position) break;
        line(count, buffer);
        ++count;
        position = next;
    }
    // Counts the lines handed to the callback. Empty text gives 0, and text beyond the thirteenth
    // line is dropped.
    return count;
}

}  // namespace

GamePanel::GamePanel(int32_t width, int32_t height, int32_t x, int32_t y, uint8_t kind)
    : mWidth(width), mHeight(height), mX(x), mY(y), mKind(kind) {
    // Only x is compared with the default marker. A caller that passes -1 for x gets both
    // coordinates replaced, while a y of -1 beside a real x is kept as a position.
    if (x == kDefaultPosition) {
        const bool wide = ViewWidth() == kWideView;
        mX = wide ? kWideDefaultX : kNarrowDefaultX;
        mY = wide ? kWideDefaultY : kNarrowDefaultY;
    }
}

bool GamePanel::Contains(int32_t x, int32_t y) const {
    // The right and bottom edges are exclusive: a panel at 684 with width 330 covers x from 684 to
    // 1013.
    return x >= mX && y >= mY && x < mX + mWidth && y < mY + mHeight;
}

bool GamePanel::Meets(int32_t x, int32_t y, int32_t width, int32_t height) const {
    // Only the complete set of four -1 values means the whole view; a partly negative rectangle
    // goes through the ordinary overlap test.
    if (x == -1 && y == -1 && width == -1 && height == -1) return true;
    // Strict comparisons mean that rectangles which merely share an edge do not meet.
    return x < mX + mWidth && y < mY + mHeight && x + width > mX && y + height > mY;
}

bool GamePanel::ClipToPanel(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const {
    // Negative values are replaced one by one before the cut, so a caller may give a position and
    // leave the size to the panel. On a false return the arguments may already hold these
    // replacements and should not be used for drawing.
    if (x < 0) x = mX;
    if (y < 0) y = mY;
    if (width < 0) width = mWidth;
    if (height < 0) height = mHeight;
    // Intersects the two rectangles by their edges. For a panel at x 684 with width 330, a request
    // at x 600 with width 200 gives left 684 and right 800, so the result is x 684 with width 116.
    const int32_t left = std::max(x, mX);
    const int32_t top = std::max(y, mY);
    const int32_t right = std::min(x + width, mX + mWidth);
    const int32_t bottom = std::min(y + height, mY + mHeight);
    if (right <= left || bottom <= top) return false;
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
    return true;
}

void GamePanel::Invalidate() { Invalidate(0, 0, mWidth, mHeight); }

void GamePanel::Invalidate(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gMap != nullptr) gMap->InvalidateRect(mX + x, mY + y, width, height, true);
}

bool GamePanel::HitTest(const InterfaceEvent& event) {
    if (!Contains(PointerX(event), PointerY(event))) return false;
    return ApplyPointerShape(kPointerList);
}

// --- closing ---

void GamePanel::Close() {
    // ClosePopup deletes this object, so the method must return at once; setting mClosed after it
    // would write to freed memory. The flag serves panels the map does not hold.
    if (gMap != nullptr && gMap->Popup() == this) {
        gMap->ClosePopup();
        return;
    }
    mClosed = true;
}

void GamePanel::CloseAndRefresh() {
    // The panel may be gone after this call. RestoreControlPanel is static and uses globals, which
    // is what allows it to run next.
    Close();
    RestoreControlPanel();
}

void GamePanel::RestoreControlPanel() {
    // The area state is set from the selection before the refresh, so the rebuilt buttons match
    // what is selected now.
    gInterfaceHooks->SetPanelAreaState(kPanelAreaCommands, GetSelectionKind());
    gInterfaceHooks->RefreshPanel(1);
    if (gControlPanel != nullptr) gControlPanel->InvalidateAll();
}

// --- event helpers ---

bool GamePanel::ApplyPointerShape(int32_t shape) {
    if (shape == kPointerOutside) return false;
    if (gGraphics != nullptr) gGraphics->SetCursorShape(shape);
    return true;
}

int32_t GamePanel::PointerX(const InterfaceEvent& event) { return event.x; }
int32_t GamePanel::PointerY(const InterfaceEvent& event) { return event.y; }
int32_t GamePanel::KeyOf(const InterfaceEvent& event) { return event.controlId; }

// --- the close button conventions ---

bool GamePanel::OverCloseButton(int32_t x, int32_t y) const {
    // Converts the view position to an offset inside the button; both ranges run from 0 to 29.
    const int32_t px = x - mX - kCloseButtonX;
    const int32_t py = y - mY - kCloseButtonY;
    return px >= 0 && py >= 0 && px < kCloseButtonSize && py < kCloseButtonSize;
}

// The look shows 2 while an armed press is over the button and 1 while the pointer merely hovers.
// Sliding off with the press still armed gives 1 rather than 0, a sign that returning and
// releasing will still close the panel.
bool GamePanel::StandardMove(PanelPointerState& state, const InterfaceEvent& event, int32_t hitCode) {
    if (GameScreen::IsDragSelecting()) return false;
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    const uint8_t oldLook = state.closeLook;
    if (OverCloseButton(x, y)) {
        state.closeLook = state.closeArmed && state.pressedInside ? 2 : 1;
    } else if (state.closeLook == 2 && state.closeArmed) {
        state.closeLook = 1;
    } else if (state.closeLook == 1 && !state.closeArmed) {
        state.closeLook = 0;
    }
    // Redraws just the button, and only on a change, so ordinary pointer movement does not keep
    // marking the view dirty.
    if (state.closeLook != oldLook) Invalidate(kCloseButtonX, kCloseButtonY, kCloseButtonSize, kCloseButtonSize);
    // A different control under the pointer can alter the drawing anywhere in the panel, so the
    // whole of it is marked.
    if (hitCode != state.hitCode) {
        state.hitCode = hitCode;
        Invalidate();
    }
    return false;
}

GamePanel::PressResult GamePanel::StandardPress(PanelPointerState& state, const InterfaceEvent& event, bool onControl) {
    if (GameScreen::IsDragSelecting()) return PressResult::kNotConsumed;
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    // The button is tested before the panel's controls, so a control overlapping it cannot take
    // the press.
    if (OverCloseButton(x, y)) {
        state.closeArmed = true;
        state.pressedInside = true;
        state.closeLook = 2;
        Invalidate(kCloseButtonX, kCloseButtonY, kCloseButtonSize, kCloseButtonSize);
        return PressResult::kConsumed;
    }
    if (!Contains(x, y)) return PressResult::kNotConsumed;
    state.pressedInside = true;
    // A press on plain background is consumed as well, which keeps it from becoming an order on
    // the map behind the panel.
    return onControl ? PressResult::kControl : PressResult::kConsumed;
}

bool GamePanel::FinishControlPress(PanelPointerState& state) {
    Invalidate();
    // Records the choice in the panel's own state; the constant true lets a press slot return this
    // call's result directly.
    state.itemChosen = true;
    gInterfaceHooks->RefreshPanel(1);
    return true;
}

bool GamePanel::StandardRelease(PanelPointerState& state, const InterfaceEvent& event) {
    if (GameScreen::IsDragSelecting()) return false;
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    // With closeOnRelease set, a release closes the panel wherever the pointer is. Otherwise the
    // press must have armed the button and the release must also fall on it, so sliding off
    // cancels the close.
    if (state.closeOnRelease || (state.closeArmed && OverCloseButton(x, y))) {
        // The state normally lives inside the panel being deleted, so its flags must not be reset
        // after this call.
        CloseAndRefresh();
        return true;
    }
    state.pressedInside = false;
    state.closeArmed = false;
    if (Contains(x, y)) return true;
    // A release outside goes on to the map, and the panel is redrawn to drop any pressed look.
    Invalidate();
    return false;
}

bool GamePanel::StandardEscape(const InterfaceEvent& event) {
    if (KeyOf(event) != kKeyEscape) return false;
    CloseAndRefresh();
    return true;
}

int32_t GamePanel::StandardPointerShape(const InterfaceEvent& event, bool onControl) const {
    const int32_t x = PointerX(event);
    const int32_t y = PointerY(event);
    if (!Contains(x, y)) return kPointerOutside;
    return OverCloseButton(x, y) || onControl ? kPointerButton : kPointerPanel;
}

void GamePanel::DrawStandardFrame(uint32_t background, uint8_t closeLook, int32_t x, int32_t y, int32_t width,
                                  int32_t height) const {
    // The clip parameters are local copies, so narrowing them here does not affect the caller.
    if (gSprites == nullptr || !ClipToPanel(x, y, width, height)) return;
    const int16_t picture = gSprites->FindCode(background);
    if (picture != kSpriteNoIndex) {
        gSprites->DrawFrame(picture, 0, -1, 0, 0, mX, mY, x, y, width, height, -1, -1, -1);
    }
    const int16_t button = gSprites->FindCode(MakeSpriteCode("EMDC"));
    if (button != kSpriteNoIndex) {
        // Looks above 2 are held at 2, the last frame of the button. The picture keeps its full
        // position while x, y, width and height limit what is painted.
        gSprites->DrawFrame(button, 0, -1, 0, std::min<int32_t>(closeLook, 2), mX + kCloseButtonX, mY + kCloseButtonY,
                            x, y, width, height, -1, -1, -1);
    }
}

// --- hint balloon ---

void GamePanel::ShowHint(const char* description) {
    HideHint();
    mHintShown = true;
    // Starting from a fresh balloon leaves zeros and empty text in the fields a broken description
    // never reaches, instead of values from the previous hint.
    mHint = HintBalloon{};
    if (description != nullptr) {
        // Whatever the description holds up to its first mismatch is taken, as a scanf
        // would.
        DescriptionReader reader(description);
        (void)(reader.Literal("At(") && reader.Integer(mHint.boxX) && reader.Literal(",") &&
               reader.Integer(mHint.boxY) && reader.Literal(") Corner(") && reader.Integer(mHint.corner) &&
               reader.Literal(") To(") && reader.Integer(mHint.targetX) && reader.Literal(",") &&
               reader.Integer(mHint.targetY) && reader.Literal(") \"") &&
               reader.TextUntilQuote(mHint.text, HintBalloon::kTextLength));
    }
    // Must come before the corner is chosen, since the box size depends on the number of lines.
    LayoutHint();
    // Last pixel inside the box, hence the -1. A one-line English hint at 10,20 is 160 by 28, so
    // right is 169 and bottom is 47; corner 1 then starts the line at 169,20.
    const int16_t right = ClampToInt16(long{mHint.boxX} + mHint.boxWidth - 1);
    const int16_t bottom = ClampToInt16(long{mHint.boxY} + mHint.boxHeight - 1);
    switch (mHint.corner) {
        case 1:
            mHint.lineX = right;
            mHint.lineY = mHint.boxY;
            break;
        case 2:
            mHint.lineX = mHint.boxX;
            mHint.lineY = bottom;
            break;
        case 3:
            mHint.lineX = right;
            mHint.lineY = bottom;
            break;
        default:
            mHint.lineX = mHint.boxX;
            mHint.lineY = mHint.boxY;
            break;
    }
    Invalidate();
}

void GamePanel::HideHint() {
    if (!mHintShown) return;
    mHintShown = false;
    Invalidate();
}

// The height is the padding plus the lines: 8 for empty text, 68 for three English lines. The
// metrics follow the current language, so a language change while a hint is shown needs a new
// layout.
void GamePanel::LayoutHint() {
    const HintMetrics& metrics = CurrentHintMetrics();
    mHint.text[HintBalloon::kTextLength] = '\0';
    mHintLines = ForEachHintLine(mHint.text, metrics, [](int32_t, const char*) {});
    mHint.boxWidth = static_cast<int16_t>(metrics.boxWidth);
    mHint.boxHeight = static_cast<int16_t>(kHintBoxPadding + metrics.lineHeight * mHintLines);
}

void GamePanel::DrawHint(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!mHintShown || gGraphics == nullptr || !ClipToPanel(x, y, width, height)) return;
    // The clip rectangle is shared by all drawing on the device, so it is saved here and put back
    // at the end.
    const ScreenRect savedClip = gGraphics->GetClipRect();
    gGraphics->SetClipRect(x, y, width, height);
    // Balloon positions are relative to the panel, so the panel's corner is added. Parts of the
    // box or pointer line outside the panel are cut off by the clip.
    const int32_t boxX = mX + mHint.boxX;
    const int32_t boxY = mY + mHint.boxY;
    (void)gGraphics->FillRectRgb(0, boxX, boxY, mHint.boxWidth, mHint.boxHeight, 0, 0, 0);
    (void)gGraphics->DrawFrameRgb(0, boxX, boxY, mHint.boxWidth, mHint.boxHeight, 0, 255, 0);
    (void)gGraphics->DrawLineRgb(0, mX + mHint.lineX, mY + mHint.lineY, mX + mHint.targetX, mY + mHint.targetY, 0, 255,
                                 0);
    const HintMetrics& metrics = CurrentHintMetrics();
    (void)ForEachHintLine(mHint.text, metrics, [&](int32_t line, const char* text) {
        (void)gGraphics->DrawScreenText(metrics.font, boxX + kHintTextInset,
                                        boxY + kHintTextInset + line * metrics.lineHeight, text);
    });
    gGraphics->SetClipRect(savedClip.x, savedClip.y, savedClip.width, savedClip.height);
}
