#include "gameui/GamePanel.h"

#include "engine/gfx/GraphicsDevice.h"
#include "gameui/ControlPanel.h"
#include "map/Map.h"

namespace {

constexpr int32_t kHintFont = 5;
constexpr int32_t kHintPadding = 3;

}  // namespace

GamePanel::GamePanel(int32_t width, int32_t height, int32_t x, int32_t y, uint8_t kind)
    : mWidth(width), mHeight(height), mX(x), mY(y), mKind(kind) {}

bool GamePanel::Contains(int32_t x, int32_t y) const {
    return x >= mX && y >= mY && x < mX + mWidth && y < mY + mHeight;
}

bool GamePanel::Meets(int32_t x, int32_t y, int32_t width, int32_t height) const {
    if (x == -1 && y == -1 && width == -1 && height == -1) return true;
    return x < mX + mWidth && y < mY + mHeight && x + width > mX && y + height > mY;
}

void GamePanel::Invalidate() { Invalidate(0, 0, mWidth, mHeight); }

void GamePanel::Invalidate(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gMap != nullptr) gMap->InvalidateRect(mX + x, mY + y, width, height, true);
}

void GamePanel::SetHint(const char* text, int32_t x, int32_t y) {
    mHint = text != nullptr ? text : "";
    mHintX = x;
    mHintY = y;
    Invalidate();
}

void GamePanel::ClearHint() {
    if (mHint.empty()) return;
    mHint.clear();
    Invalidate();
}

void GamePanel::DrawHint() {
    if (mHint.empty() || gGraphics == nullptr) return;
    const int32_t width = gGraphics->GetTextWidth(kHintFont, mHint.c_str());
    const int32_t height = gGraphics->GetLineHeight(kHintFont, mHint.c_str());
    if (width < 0 || height < 0) return;
    const int32_t x = mX + mHintX;
    const int32_t y = mY + mHintY;
    (void)gGraphics->FillRectRgb(0, x - kHintPadding, y - kHintPadding, width + 2 * kHintPadding,
                                 height + 2 * kHintPadding, 250, 240, 200);
    (void)gGraphics->DrawScreenText(kHintFont, x, y, mHint.c_str());
}

void GamePanel::Close() {
    mClosed = true;
    if (gMap != nullptr && gMap->Popup() == this) gMap->ClosePopup();
}

void GamePanel::RestoreControlPanel() {
    if (gControlPanel != nullptr) gControlPanel->InvalidateAll();
}
