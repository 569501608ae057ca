#pragma once
// The interface framework (gInterface): reads the interface definition file "Vel4Int.xci" and
// its texts once, builds dialogs and screens from it on request, draws their controls through
// overlays of the GraphicsDevice and turns mouse, key and timer input into interface events.
//
// Dialogs are addressed by their number (position in the file), controls by (dialog, template
// id, sub-index). Everything runs on the main thread; the draw callbacks run wherever the
// device composes its overlays, under gScreenMutex, so what they read of a control (its state,
// value, texts and items) is changed under gScreenMutex too.
//
// The methods are implemented in groups of files:
//   InterfaceManager.cpp: lifetime, loading, lookups, fonts, timer, quit;
//   InterfaceManagerRead.cpp: the definition and strings files;
//   InterfaceControls.cpp, InterfaceControlContent.cpp: the common control operations and the
//     per-kind set-up (buttons, labels, progress bars, shapes, pictures);
//   InterfaceEditBoxes.cpp, InterfaceScrollBars.cpp, InterfaceListBoxes.cpp: the kinds with
//     text, positions and items;
//   InterfaceDialogs.cpp: dialogs and the screen;
//   InterfaceMouseInput.cpp, InterfaceKeyInput.cpp: the input handlers.

#include "engine/ui/InterfaceRecords.h"
#include "engine/ui/InterfaceTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

class GraphicsDevice;
struct OverlayContent;

class InterfaceManager {
public:
    InterfaceManager();
    ~InterfaceManager();
    InterfaceManager(const InterfaceManager&) = delete;
    InterfaceManager& operator=(const InterfaceManager&) = delete;

    // ---- Loading and lookups (InterfaceManager.cpp, InterfaceManagerRead.cpp) ---------------

    [[nodiscard]] bool Load(const char* fileName, GraphicsDevice* device, OwnerDrawHook hook);
    [[nodiscard]] bool ReadXciFile(const char* fileName);

    const ControlTemplate* FindControlTemplate(int32_t id) const;
    ControlTemplate* FindControlTemplate(int32_t id);
    ScreenTemplate* GetScreenTemplate(int32_t number);
    DialogTemplate* GetDialog(int32_t number);
    const DialogTemplate* GetDialog(int32_t number) const;
    StringList* GetStringList(int32_t number);
    // An empty text for a list or line that is not loaded; never null.
    const char* GetXciString(int32_t list, int32_t line) const;
    DialogControl* FindControl(int32_t dialog, int32_t id, int32_t subIndex);

    int32_t SetLanguageFolder(const char* folder);
    const char* GetLanguageFolder() const { return mLanguageFolder; }
    void SetNarrowFont(int32_t font, int32_t narrowFont);
    int32_t GetNarrowFont(int32_t font) const;
    void SetTimerCallback(InterfaceTimerCallback callback) { mTimerCallback = callback; }
    void RunTimerCallback();
    // Ends the program through the normal window close.
    void RequestQuit();
    // The flag RequestQuit raises first (the shell's gAppClosing); null for none.
    void SetQuitFlag(std::atomic<uint8_t>* flag) { mQuitFlag = flag; }

    int32_t GetError() const { return mError; }
    int32_t GetErrorDetail() const { return mErrorDetail; }
    bool IsLoaded() const { return mLoaded != 0; }
    GraphicsDevice* GetDevice() const { return mDevice; }
    OwnerDrawHook GetGlobalHook() const { return mGlobalHook; }
    int32_t GetTemplateCount() const { return mTemplateCount; }
    int32_t GetDialogCount() const { return mDialogCount; }
    int32_t GetScreenCount() const { return mScreenCount; }
    int32_t GetStringListCount() const { return mStringListCount; }
    uintptr_t GetTimerId() const { return mTimerId; }

    // ---- Common control operations (InterfaceControls.cpp) ----------------------------------

    bool SetButtonState(int32_t dialog, int32_t id, int32_t subIndex, int32_t state);
    bool SetButtonText(int32_t dialog, int32_t id, int32_t subIndex, const char* text);
    bool SetControlState(int32_t dialog, int32_t id, int32_t subIndex, int32_t state);
    bool SetControlValue(int32_t dialog, int32_t id, int32_t subIndex, int32_t value);
    bool ChangeControlValue(int32_t dialog, int32_t id, int32_t subIndex, int32_t value);
    int32_t GetControlValue(int32_t dialog, int32_t id, int32_t subIndex);
    // For a control the caller knows exists; 0 when it does not.
    int32_t PeekControlValue(int32_t dialog, int32_t id, int32_t subIndex);
    bool StepControlValue(int32_t dialog, int32_t id, int32_t subIndex, int32_t delta, int32_t maximum);
    bool SelectRadioButton(int32_t dialog, int32_t group, int32_t subIndex);
    bool SetControlPicture(int32_t dialog, int32_t id, int32_t subIndex, int32_t image);
    bool SetControlPictureOrigin(int32_t dialog, int32_t id, int32_t subIndex, int32_t x, int32_t y);
    bool SetLabelText(int32_t dialog, int32_t id, int32_t subIndex, const char* text);
    bool SetLabelAlignment(int32_t dialog, int32_t id, int32_t subIndex, int32_t alignment);

    // ---- Edit boxes, scroll bars, list boxes ------------------------------------------------

    bool SetEditFocus(int32_t dialog, int32_t id, int32_t subIndex, uint8_t focus);
    bool SetEditState(int32_t dialog, int32_t id, int32_t subIndex, int32_t state);
    bool SetEditText(int32_t dialog, int32_t id, int32_t subIndex, const char* text);
    const char* GetEditText(int32_t dialog, int32_t id, int32_t subIndex);
    // A password field's look, and what a field takes as typed; both last until the dialog
    // opens again.
    bool SetEditMasked(int32_t dialog, int32_t id, int32_t subIndex, uint8_t masked);
    bool SetEditFilter(int32_t dialog, int32_t id, int32_t subIndex, bool (*acceptsCharacter)(char));
    bool SetScrollBarState(int32_t dialog, int32_t id, int32_t subIndex, int32_t state);
    bool SetScrollValue(int32_t dialog, int32_t id, int32_t subIndex, int32_t value);
    bool SetScrollRange(int32_t dialog, int32_t id, int32_t subIndex, int32_t minimum, int32_t maximum,
                        int32_t pageStep);
    bool ClearList(int32_t dialog, int32_t id, int32_t subIndex);
    bool AddListItem(int32_t dialog, int32_t id, int32_t subIndex, const char* text);
    bool SelectListItemByText(int32_t dialog, int32_t id, int32_t subIndex, const char* text);
    const char* GetSelectedListText(int32_t dialog, int32_t id, int32_t subIndex);
    int32_t GetListItemOffset(int32_t dialog, int32_t id, int32_t subIndex, int32_t row);
    int32_t GetListScroll(int32_t dialog, int32_t id, int32_t subIndex);
    bool SetListScroll(int32_t dialog, int32_t id, int32_t subIndex, int32_t offset);

    // Parts of a scroll bar under a point within it: kRepeat... values, -1 outside.
    int32_t GetScrollBarPart(const DialogControl* control, int32_t x, int32_t y) const;
    // Passes a scroll bar's value on to its list box or edit box partner.
    void SyncScrollPartner(DialogControl* scrollBar);
    // Where a scroll bar's thumb starts along its track, after the decrease arrow.
    static int32_t GetThumbOffset(const DialogControl* scrollBar);

    // ---- Dialogs and the screen (InterfaceDialogs.cpp) --------------------------------------

    bool OpenDialog(int32_t number, int32_t x, int32_t y, int32_t depth, InterfaceEventCallback callback);
    bool CloseDialog(int32_t number);
    bool IsDialogOpen(int32_t number) const;
    bool MoveDialog(int32_t number, int32_t x, int32_t y);
    bool SetDialogDepth(int32_t number, int32_t depth);
    bool SlideDialog(int32_t number, int32_t x, int32_t y, int32_t durationMs, uint8_t close);
    bool HideDialog(int32_t number, int32_t kind, int32_t durationMs, uint8_t close);
    bool ShowDialog(int32_t number, int32_t kind, int32_t durationMs);
    bool RedrawDialog(int32_t number);
    bool OpenScreen(int32_t number, InterfaceEventCallback callback);
    bool CloseScreen(int32_t unused = 0);

    int32_t GetOpenDialogCount() const { return mOpenDialogCount; }
    DialogTemplate* GetOpenDialog(int32_t index) const {
        return index >= 0 && index < mOpenDialogCount ? mOpenDialogs[index] : nullptr;
    }
    bool IsScreenOpen() const { return mScreenOpen != 0; }
    int32_t GetScreenNumber() const { return mScreenNumber; }
    int32_t GetScreenOverlay() const { return mScreenOverlay; }
    int32_t GetScreenInputOverlay() const { return mScreenInputOverlay; }

    // ---- Input (InterfaceMouseInput.cpp, InterfaceKeyInput.cpp) -----------------------------

    bool OnLeftButtonDown(int32_t x, int32_t y, int32_t flags);
    bool OnLeftButtonUp(int32_t x, int32_t y, int32_t flags);
    bool OnLeftDoubleClick(int32_t x, int32_t y, int32_t flags);
    bool OnRightButtonDown(int32_t x, int32_t y, int32_t flags);
    bool OnRightButtonUp(int32_t x, int32_t y, int32_t flags);
    bool OnRightDoubleClick(int32_t x, int32_t y, int32_t flags);
    bool OnMouseMove(int32_t x, int32_t y, int32_t flags);
    // A value above 120, read as unsigned, is a turn toward the user. True when a scroll bar is
    // already at the end it is turned toward.
    bool OnMouseWheel(int32_t x, int32_t y, uint32_t value);
    bool OnKeyDown(int32_t key, int32_t flags);
    bool OnTimerTick(int32_t flags);
    // The topmost visible control under the point and its dialog; none when nothing is hit.
    DialogControl* HitTest(int32_t x, int32_t y, DialogTemplate** dialog);

    // The input state, for the shell and the tests.
    DialogControl* GetPressedButton() const { return mPressedButton; }
    DialogControl* GetHoveredButton() const { return mHoveredButton; }
    DialogControl* GetPressedScrollBar() const { return mPressedScrollBar; }
    int32_t GetRepeatMode() const { return mRepeatMode; }
    DialogControl* GetFocusedEdit() const { return mFocusedEdit; }
    DialogTemplate* GetFocusedEditDialog() const { return mFocusedEditDialog; }
    bool ScreenHoldsPointer() const { return mScreenHoldsPointer != 0; }

    // ---- Internal to the framework ----------------------------------------------------------

    // Per-kind set-up when a dialog opens: the control's state and its overlay content.
    void InitButton(DialogControl* control);
    void InitEditBox(DialogControl* control);
    void InitScrollBar(DialogControl* control);
    void InitListBox(DialogControl* control);
    void InitProgressBar(DialogControl* control);
    void BuildButtonContent(DialogControl* control, OverlayContent* content, uint8_t* keyed);
    void BuildEditBoxContent(DialogControl* control, OverlayContent* content, uint8_t* keyed);
    void BuildScrollBarContent(DialogControl* control, OverlayContent* content, uint8_t* keyed);
    void BuildListBoxContent(DialogControl* control, OverlayContent* content, uint8_t* keyed);
    void BuildLabelContent(DialogControl* control, OverlayContent* content, uint8_t* keyed);
    void BuildProgressBarContent(DialogControl* control, OverlayContent* content, uint8_t* keyed);
    void BuildShapeContent(DialogControl* control, OverlayContent* content, uint8_t* keyed);
    void BuildPictureContent(DialogControl* control, OverlayContent* content, uint8_t* keyed);
    // Loads the pictures and fonts a control's drawing function reads. The refresh thread that
    // composes the control never loads them, so this runs when the control is set up or changed.
    void LoadControlPictures(const DialogControl* control) const;

    bool HandleHotKeys(int32_t key);
    bool HandleScrollKeys(int32_t key);
    void OnEditKey(DialogTemplate* dialog, DialogControl* control, int32_t key);

private:
    // Helpers shared by the groups of files.
    int32_t OpenDialogIndex(const DialogTemplate* dialog) const;
    void Redraw(const DialogControl* control) const;
    // Stores a button state with its enabled flag, its look and the hover and press clean-up.
    bool ApplyButtonState(DialogControl* control, int32_t state);
    bool ApplyScrollBarState(DialogControl* scrollBar, int32_t state);
    void SetScrollBarRange(DialogControl* scrollBar, int32_t minimum, int32_t maximum, int32_t pageStep);
    bool ApplyEditFocus(DialogControl* edit, DialogTemplate* dialog, bool focus);
    void LinkPartners(DialogTemplate* dialog);
    void MakeControlBuffers(DialogControl* control);
    // Drops every reference of the manager into a dialog that is going away.
    void DropDialogReferences(const DialogTemplate* dialog);
    // Frees the buffers of a dialog's controls; keep leaves their memory to overlays that still
    // draw from it.
    void ReleaseControlBuffers(DialogTemplate* dialog, bool keep);
    void RemoveOpenDialog(const DialogTemplate* dialog);
    void FreeTables();

    // Events.
    static int32_t EventModifiers(int32_t flags);
    void SendEvent(const DialogTemplate* dialog, int32_t kind, int32_t id, int32_t subIndex, int32_t x, int32_t y,
                   int32_t localX, int32_t localY, int32_t modifiers, int32_t extra) const;
    void SendControlEvent(const DialogTemplate* dialog, const DialogControl* control, int32_t kind, int32_t x,
                          int32_t y, int32_t modifiers, int32_t extra) const;
    void SendScreenEvent(int32_t kind, int32_t x, int32_t y, int32_t modifiers) const;
    void SendHoverEnded(int32_t x, int32_t y, int32_t modifiers);
    // Puts out the button lit under the pointer when a dialog opens while a key is handled.
    void PutOutLitButton(const DialogTemplate* opened);
    // The system pointer position.
    static void GetPointer(int32_t* x, int32_t* y);
    // One tick of the pressed scroll bar's auto-repeat, with the pointer in client coordinates.
    void AutoRepeatScrollBar(int32_t x, int32_t y, int32_t modifiers);

    // Fields in the order of the manager's data model.
    OwnerDrawHook mGlobalHook = nullptr;
    int32_t mNarrowFonts[kNarrowFontPairs][2];
    GraphicsDevice* mDevice = nullptr;
    uint8_t mLoaded = 0;
    int32_t mError = 0;
    int32_t mErrorDetail = 0;
    char mFileName[80] = {};
    uintptr_t mTimerId = 0;
    InterfaceTimerCallback mTimerCallback = nullptr;
    char mLanguageFolder[80] = {};
    int32_t mTemplateCount = 0;
    int32_t mScreenCount = 0;
    int32_t mDialogCount = 0;
    int32_t mStringListCount = 0;
    std::unique_ptr<ControlTemplate[]> mTemplates;
    std::unique_ptr<ScreenTemplate[]> mScreens;
    std::unique_ptr<DialogTemplate[]> mDialogs;
    std::unique_ptr<StringList[]> mStringLists;
    std::unique_ptr<char[]> mTextBlock;

    // The screen.
    uint8_t mScreenOpen = 0;
    int32_t mScreenNumber = -1;
    ScreenTemplate* mScreen = nullptr;
    int32_t mScreenOverlay = -1;
    InterfaceEventCallback mScreenCallback = nullptr;
    int32_t mScreenInputOverlay = -1;

    // Open dialogs, in opening order.
    int32_t mOpenDialogCount = 0;
    DialogTemplate* mOpenDialogs[kMaxOpenDialogs] = {};

    // Input state.
    DialogControl* mPressedButton = nullptr;
    DialogTemplate* mPressedButtonDialog = nullptr;
    DialogControl* mHoveredButton = nullptr;
    DialogTemplate* mHoveredButtonDialog = nullptr;
    uint8_t mScreenHoldsPointer = 0;
    int32_t mKeysBeingHandled = 0;  // nesting of OnKeyDown
    DialogControl* mPressedScrollBar = nullptr;
    DialogTemplate* mPressedScrollBarDialog = nullptr;
    int32_t mRepeatMode = kRepeatNone;
    int32_t mDragStartX = 0;
    int32_t mDragStartY = 0;
    int32_t mDragStartValue = 0;
    int32_t mTickCount = 0;
    DialogControl* mFocusedEdit = nullptr;
    DialogTemplate* mFocusedEditDialog = nullptr;
    char mEscapeCopy[kControlTextSize] = {};

    int32_t mCaretCounter = 0;
    std::atomic<uint8_t>* mQuitFlag = nullptr;
};

// The interface framework; null until the shell creates it.
extern InterfaceManager* gInterface;
