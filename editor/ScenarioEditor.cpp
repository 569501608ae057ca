#include "editor/ScenarioEditor.h"

#include "engine/gfx/GraphicsDevice.h"
#include "rules/MemoryBudgets.h"

void ScenarioEditor::Close() {
    if (gGraphics != nullptr) gGraphics->SetImageMemoryBudget(gMemoryBudgets.imageOutsideGame);
}
