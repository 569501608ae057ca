#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/ControlRegistry.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformThread.h"

#include <cstring>

InterfaceManager* gInterface = nullptr;

InterfaceManager::InterfaceManager() {
    for (auto& pair : mNarrowFonts) {
        pair[0] = -1;
        pair[1] = -1;
    }
}

InterfaceManager::~InterfaceManager() {
    if (mDevice != nullptr && mDevice->GetWindow() != 0 && mTimerId != 0 && gMessageQueue != nullptr) {
        (void)gMessageQueue->KillTimer(mDevice->GetWindow(), mTimerId);
    }
    mTimerId = 0;
    CloseScreen();
    // Open dialogs go too: their overlays draw from the controls freed below.
    while (mOpenDialogCount > 0) (void)CloseDialog(mOpenDialogs[mOpenDialogCount - 1]->number);
    FreeTables();
    mLoaded = 0;
}

void InterfaceManager::FreeTables() {
    // Overlays may still be drawing these controls on the refresh thread.
    GraphicsDevice::ScreenLockScope lock;
    for (int32_t d = 0; d < mDialogCount && mDialogs; ++d) {
        for (int32_t c = 0; c < mDialogs[d].controlCount; ++c) {
            ControlRegistry::Unregister(mDialogs[d].controls[c].drawHandle);
        }
    }
    mTemplates.reset();
    mScreens.reset();
    mDialogs.reset();
    mStringLists.reset();
    mTextBlock.reset();
    mTemplateCount = 0;
    mScreenCount = 0;
    mDialogCount = 0;
    mStringListCount = 0;
    mScreen = nullptr;
}

bool InterfaceManager::Load(const char* fileName, GraphicsDevice* device, OwnerDrawHook hook) {
    mDevice = device;
    if (device == nullptr) {
        mError = kInterfaceErrorNoDevice;
        mErrorDetail = 0;
        return false;
    }
    if (fileName == nullptr || fileName[0] == '\0') {
        mError = kInterfaceErrorNoFileName;
        mErrorDetail = 0;
        return false;
    }
    CopyBoundedText(mFileName, sizeof mFileName, fileName);
    if (!ReadXciFile(mFileName)) return false;

    mGlobalHook = hook;
    const WindowHandle window = device->GetWindow();
    if (window != 0 && gMessageQueue != nullptr &&
        gMessageQueue->SetTimer(window, kInterfaceTimerId, kInterfaceTimerMs)) {
        mTimerId = kInterfaceTimerId;
    }

    mOpenDialogCount = 0;
    for (DialogTemplate*& slot : mOpenDialogs) slot = nullptr;
    mPressedButton = nullptr;
    mPressedButtonDialog = nullptr;
    mHoveredButton = nullptr;
    mHoveredButtonDialog = nullptr;
    mScreenHoldsPointer = 0;
    mTickCount = 0;
    mRepeatMode = kRepeatNone;
    mPressedScrollBar = nullptr;
    mPressedScrollBarDialog = nullptr;
    mFocusedEdit = nullptr;
    mFocusedEditDialog = nullptr;
    mEscapeCopy[0] = '\0';
    mLoaded = 1;
    return true;
}

const ControlTemplate* InterfaceManager::FindControlTemplate(int32_t id) const {
    for (int32_t i = 0; i < mTemplateCount; ++i) {
        if (mTemplates[i].id == id) return &mTemplates[i];
    }
    return nullptr;
}

ControlTemplate* InterfaceManager::FindControlTemplate(int32_t id) {
    return const_cast<ControlTemplate*>(static_cast<const InterfaceManager*>(this)->FindControlTemplate(id));
}

ScreenTemplate* InterfaceManager::GetScreenTemplate(int32_t number) {
    if (number < 0 || number >= mScreenCount || !mScreens) return nullptr;
    return &mScreens[number];
}

DialogTemplate* InterfaceManager::GetDialog(int32_t number) {
    if (number < 0 || number >= mDialogCount || !mDialogs) return nullptr;
    return &mDialogs[number];
}

const DialogTemplate* InterfaceManager::GetDialog(int32_t number) const {
    if (number < 0 || number >= mDialogCount || !mDialogs) return nullptr;
    return &mDialogs[number];
}

StringList* InterfaceManager::GetStringList(int32_t number) {
    if (number < 0 || number >= mStringListCount || !mStringLists) return nullptr;
    return &mStringLists[number];
}

const char* InterfaceManager::GetXciString(int32_t list, int32_t line) const {
    if (list < 0 || list >= mStringListCount || !mStringLists) return "";
    const StringList& strings = mStringLists[list];
    if (line < 0 || line >= strings.lineCount || strings.lines[line] == nullptr) return "";
    return strings.lines[line];
}

DialogControl* InterfaceManager::FindControl(int32_t dialog, int32_t id, int32_t subIndex) {
    DialogTemplate* found = GetDialog(dialog);
    if (found == nullptr) return nullptr;
    for (int32_t i = 0; i < found->controlCount; ++i) {
        DialogControl& control = found->controls[i];
        if (control.templateId == id && control.subIndex == subIndex) return &control;
    }
    return nullptr;
}

int32_t InterfaceManager::SetLanguageFolder(const char* folder) {
    if (folder == nullptr) folder = "";
    CopyBoundedText(mLanguageFolder, sizeof mLanguageFolder, folder);
    return static_cast<int32_t>(std::strlen(mLanguageFolder)) + 1;
}

void InterfaceManager::SetNarrowFont(int32_t font, int32_t narrowFont) {
    for (auto& pair : mNarrowFonts) {
        if (pair[0] != -1) continue;
        pair[0] = font;
        pair[1] = narrowFont;
        return;
    }
}

int32_t InterfaceManager::GetNarrowFont(int32_t font) const {
    for (const auto& pair : mNarrowFonts) {
        if (pair[0] == font) return pair[1];
    }
    return font;
}

void InterfaceManager::RunTimerCallback() {
    if (mTimerCallback != nullptr) mTimerCallback(this);
}

void InterfaceManager::RequestQuit() {
    if (mQuitFlag != nullptr) mQuitFlag->store(1, std::memory_order_relaxed);
    PlatformSleep(50);
    if (mDevice != nullptr && mDevice->GetWindow() != 0 && gMessageQueue != nullptr) {
        gMessageQueue->Post(mDevice->GetWindow(), kWmClose, 0, 0);
    }
}
