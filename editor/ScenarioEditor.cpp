/*
 * Opening the editor closes the loading screen and runs straight into closing, which restores the
 * image budget and cursor if graphics exist and shows the main menu.
 */
#include "editor/ScenarioEditor.h"

#include "engine/gfx/GraphicsDevice.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MainMenu.h"
#include "rules/MemoryBudgets.h"

namespace {

constexpr int32_t kNormalCursor = 1;

}  // namespace

void ScenarioEditor::Open() {
    LoadingScreen::Close();
    Close();
}

void ScenarioEditor::Close() {
    if (gGraphics != nullptr) {
        gGraphics->SetImageMemoryBudget(gMemoryBudgets.imageOutsideGame);
        gGraphics->SetCursorShape(kNormalCursor);
    }
    ShowMainMenu(1);
}
