/*
 * Opens, shows, moves and closes dialogs and the backdrop screen, with one overlay for each
 * control and a list of the open dialogs. OpenDialog checks first, then gives the controls their
 * buffers and overlays, links scroll bars to their partners and shows the result. Later operations
 * refuse a dialog that is not in the list. Closing drops the manager's pointers into the dialog,
 * its buffers and its list entry; when it ends in a slide or fade, the overlays outlive this and
 * still need the text storage.
 */
#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceOverlay.h"

#include <cstring>
#include <new>

namespace {

// These kinds hold a single text; a list box gets an array of items instead, and the remaining
// kinds get no buffer.
bool HasTextBuffer(int32_t kind) {
    return kind == kControlButton || kind == kControlEditBox || kind == kControlLabel;
}

}  // namespace

void InterfaceManager::MakeControlBuffers(DialogControl* control) {
    const int32_t kind = control->controlTemplate->kind;
    // A fading overlay of an earlier opening may still draw from the old buffers.
    GraphicsDevice::ScreenLockScope lock;
    // The stores own the memory, while text and items are the pointers the other methods use. They
    // are separate so that a closed dialog can have its pointers cleared while a fading overlay
    // still needs the stores.
    control->textStore.reset();
    control->itemStore.reset();
    control->text = nullptr;
    control->items = nullptr;
    control->masked = 0;
    control->acceptsCharacter = nullptr;
    if (HasTextBuffer(kind)) {
        // A failed allocation does not stop the opening: text stays null, which the text setters
        // test for. The same goes for the items of a list box.
        control->textStore.reset(new (std::nothrow) char[kControlTextSize]);
        if (control->textStore) {
            control->textStore[0] = '\0';
            control->text = control->textStore.get();
        }
    } else if (kind == kControlListBox) {
        control->itemStore.reset(new (std::nothrow) ListItemText[kListItemCapacity]);
        control->items = control->itemStore.get();
    }
}

// With keep set, only the working pointers are cleared and the memory stays for overlays that are
// still sliding or fading; the next opening frees it in MakeControlBuffers. Without keep it is
// freed at once.
void InterfaceManager::ReleaseControlBuffers(DialogTemplate* dialog, bool keep) {
    GraphicsDevice::ScreenLockScope lock;
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl& control = dialog->controls[i];
        control.text = nullptr;
        control.items = nullptr;
        if (!keep) {
            control.textStore.reset();
            control.itemStore.reset();
        }
    }
}

// Must run when a dialog closes, or later input would go to controls of a dialog that is no longer
// open. Each control pointer is matched by the dialog stored beside it and cleared with it.
void InterfaceManager::DropDialogReferences(const DialogTemplate* dialog) {
    if (mFocusedEditDialog == dialog) {
        mFocusedEdit = nullptr;
        mFocusedEditDialog = nullptr;
    }
    if (mPressedScrollBarDialog == dialog) {
        mPressedScrollBar = nullptr;
        mPressedScrollBarDialog = nullptr;
        // A scroll bar held down repeats its step, so the repeating has to end together with the
        // press.
        mRepeatMode = kRepeatNone;
    }
    if (mPressedButtonDialog == dialog) {
        mPressedButton = nullptr;
        mPressedButtonDialog = nullptr;
    }
    if (mHoveredButtonDialog == dialog) {
        mHoveredButton = nullptr;
        mHoveredButtonDialog = nullptr;
    }
}

void InterfaceManager::RemoveOpenDialog(const DialogTemplate* dialog) {
    const int32_t index = OpenDialogIndex(dialog);
    if (index < 0) return;
    // Closes the gap and keeps the others in order. With four open and index 1 removed, entries 2
    // and 3 move to 1 and 2, the count becomes 3 and slot 3 is cleared.
    for (int32_t i = index; i + 1 < mOpenDialogCount; ++i) mOpenDialogs[i] = mOpenDialogs[i + 1];
    --mOpenDialogCount;
    mOpenDialogs[mOpenDialogCount] = nullptr;
}

// Ties list boxes and numeric edit boxes to their scroll bars. It must run after all controls are
// set up, because OpenDialog clears each partner as it goes and would wipe out links made earlier.
void InterfaceManager::LinkPartners(DialogTemplate* dialog) {
    auto find = [dialog](int32_t id, int32_t subIndex) -> DialogControl* {
        for (int32_t i = 0; i < dialog->controlCount; ++i) {
            DialogControl& control = dialog->controls[i];
            if (control.templateId == id && control.subIndex == subIndex) return &control;
        }
        return nullptr;
    };
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl& control = dialog->controls[i];
        const ControlTemplate* t = control.controlTemplate;
        if (t->kind != kControlListBox || !t->hasScrollBar) continue;
        // The bar is sought in the same dialog with the owner's sub-index, so repeated controls
        // pair up: the list box with sub-index 2 gets the bar with sub-index 2.
        DialogControl* bar = find(t->scrollBarId, control.subIndex);
        // A missing bar, or an id that leads back to the list box itself, leaves the control
        // without a partner.
        if (bar == nullptr || bar == &control) continue;
        control.partner = bar;
        // A linked bar starts out disabled, whatever state its own setup gave it.
        bar->state = kStateDisabled;
        bar->partner = &control;
    }
    // This pass comes second, so a bar claimed by both a list box and an edit box ends up pointing
    // at the edit box.
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl& control = dialog->controls[i];
        const ControlTemplate* t = control.controlTemplate;
        if (t->kind != kControlEditBox || !t->numeric || !t->hasPartner) continue;
        DialogControl* bar = find(t->partnerId, control.subIndex);
        if (bar == nullptr || bar == &control) continue;
        control.partner = bar;
        bar->state = kStateDisabled;
        bar->partner = &control;
    }
}

bool InterfaceManager::OpenDialog(int32_t number, int32_t x, int32_t y, int32_t depth,
                                  InterfaceEventCallback callback) {
    DialogTemplate* dialog = GetDialog(number);
    // Refused without a device, with a full list, or when the dialog is open already: its controls
    // have room for one set of overlays and buffers only.
    if (mDevice == nullptr || dialog == nullptr || mOpenDialogCount >= kMaxOpenDialogs ||
        OpenDialogIndex(dialog) >= 0) {
        return false;
    }
    // A control without a template makes the whole dialog unusable: refuse it before anything
    // is set up, so a failed opening leaves nothing behind.
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        if (dialog->controls[i].controlTemplate == nullptr) return false;
    }
    mOpenDialogs[mOpenDialogCount++] = dialog;

    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl* control = &dialog->controls[i];
        // Clears what an earlier opening left in the control; the links are made anew by
        // LinkPartners.
        control->partner = nullptr;
        control->manager = this;
        control->visible = 0;
        MakeControlBuffers(control);
        // The starting point for the builders below, and what a control of an unknown kind keeps.
        OverlayContent content = MakeNothingContent();
        uint8_t keyed = 1;
        // Where a kind has an Init step it runs before its Build step, so the content is built
        // from a control that is already set up.
        switch (control->controlTemplate->kind) {
        case kControlButton:
            InitButton(control);
            BuildButtonContent(control, &content, &keyed);
            break;
        case kControlEditBox:
            InitEditBox(control);
            BuildEditBoxContent(control, &content, &keyed);
            break;
        case kControlScrollBar:
            InitScrollBar(control);
            BuildScrollBarContent(control, &content, &keyed);
            break;
        case kControlListBox:
            InitListBox(control);
            BuildListBoxContent(control, &content, &keyed);
            break;
        case kControlLabel:
            BuildLabelContent(control, &content, &keyed);
            break;
        case kControlProgressBar:
            InitProgressBar(control);
            BuildProgressBarContent(control, &content, &keyed);
            break;
        case kControlShape:
            BuildShapeContent(control, &content, &keyed);
            break;
        case kControlPicture:
            BuildPictureContent(control, &content, &keyed);
            break;
        default:
            control->state = kStateNormal;
            break;
        }
        const ControlTemplate* t = control->controlTemplate;
        // Overlays are placed on the screen, not within the dialog, so position and depth are
        // sums: dialog depth 100 and control depth 5 give 105. The parameters are used because the
        // dialog's own fields are filled in only after this loop.
        control->overlay = mDevice->CreateOverlay(x + control->x, y + control->y, t->width, t->height, keyed,
                                                  depth + control->depth, 0, content, 0, 0, 0, 0);
        LoadControlPictures(control);
    }

    dialog->x = x;
    dialog->y = y;
    dialog->depth = depth;
    dialog->callback = callback;
    dialog->shown = 1;
    dialog->opened = 1;
    LinkPartners(dialog);
    // Showing waits for a second pass, when every overlay exists and the linked bars are disabled.
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl& control = dialog->controls[i];
        (void)mDevice->ShowOverlay(control.overlay, 0, 0);
        control.visible = 1;
    }
    // When a key opened the dialog the mouse has not moved, so a button lit in another dialog is
    // put out here.
    if (mKeysBeingHandled > 0) PutOutLitButton(dialog);
    return true;
}

void InterfaceManager::PutOutLitButton(const DialogTemplate* opened) {
    // A pressed button is the mouse's, and one of the new dialog cannot be lit yet.
    DialogControl* lit = mHoveredButton;
    if (lit == nullptr || lit == mPressedButton || mHoveredButtonDialog == opened) return;
    // The owner is kept in a local because the members are cleared before the event goes out; its
    // callback then finds no button hovered.
    const DialogTemplate* owner = mHoveredButtonDialog;
    mHoveredButton = nullptr;
    mHoveredButtonDialog = nullptr;
    // Only a button still showing hover goes back to normal; one that has taken another state
    // keeps it.
    if (lit->state == kStateHover) (void)ApplyButtonState(lit, kStateNormal);
    int32_t x = 0;
    int32_t y = 0;
    GetPointer(&x, &y);
    // Id and sub-index -1 tell the dialog that none of its controls is hovered any more. With no
    // control to measure from, the local coordinates repeat the screen's.
    SendEvent(owner, kEventHover, -1, -1, x, y, x, y, 0, 0);
}

bool InterfaceManager::CloseDialog(int32_t number) {
    DialogTemplate* dialog = GetDialog(number);
    if (dialog == nullptr || OpenDialogIndex(dialog) < 0) return false;
    // Done first, while the dialog is still in the list, so that the manager holds no pointer to a
    // control whose overlay and buffers are about to go.
    DropDialogReferences(dialog);
    // The overlays go before the buffers they draw from.
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        (void)mDevice->HideOverlay(dialog->controls[i].overlay, 0, 0, 0);
    }
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl& control = dialog->controls[i];
        (void)mDevice->DestroyOverlay(control.overlay);
        // The negative handle makes Redraw pass over the control from now on.
        control.overlay = -1;
        control.visible = 0;
    }
    ReleaseControlBuffers(dialog, false);
    RemoveOpenDialog(dialog);
    return true;
}

bool InterfaceManager::IsDialogOpen(int32_t number) const {
    const DialogTemplate* dialog = GetDialog(number);
    return dialog != nullptr && OpenDialogIndex(dialog) >= 0;
}

bool InterfaceManager::MoveDialog(int32_t number, int32_t x, int32_t y) {
    DialogTemplate* dialog = GetDialog(number);
    if (dialog == nullptr || OpenDialogIndex(dialog) < 0) return false;
    // The new origin is stored as well as applied, because SendControlEvent subtracts it to get
    // local coordinates.
    dialog->x = x;
    dialog->y = y;
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        const DialogControl& control = dialog->controls[i];
        (void)mDevice->MoveOverlay(control.overlay, x + control.x, y + control.y);
    }
    return true;
}

bool InterfaceManager::SetDialogDepth(int32_t number, int32_t depth) {
    DialogTemplate* dialog = GetDialog(number);
    if (dialog == nullptr || OpenDialogIndex(dialog) < 0) return false;
    dialog->depth = depth;
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        // Adding the control's own depth keeps the order of the controls within the dialog.
        const DialogControl& control = dialog->controls[i];
        (void)mDevice->SetOverlayDepth(control.overlay, depth + control.depth);
    }
    return true;
}

bool InterfaceManager::SlideDialog(int32_t number, int32_t x, int32_t y, int32_t durationMs, uint8_t close) {
    DialogTemplate* dialog = GetDialog(number);
    if (dialog == nullptr || OpenDialogIndex(dialog) < 0) return false;
    if (close) {
        // Closed at once for everything but the sliding overlays, which the device destroys.
        DropDialogReferences(dialog);
        ReleaseControlBuffers(dialog, true);
        RemoveOpenDialog(dialog);
    }
    // The stored position jumps to the destination at once while the overlays take durationMs to
    // arrive, so local coordinates of events already count from the end point. The controls can
    // still be walked after the removal, which only takes the dialog off the list.
    dialog->x = x;
    dialog->y = y;
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl& control = dialog->controls[i];
        (void)mDevice->SlideOverlay(control.overlay, x + control.x, y + control.y, durationMs, close);
        // The handle is given up only after the slide has been started with it.
        if (close) {
            control.overlay = -1;
            control.visible = 0;
        }
    }
    return true;
}

bool InterfaceManager::HideDialog(int32_t number, int32_t kind, int32_t durationMs, uint8_t close) {
    DialogTemplate* dialog = GetDialog(number);
    if (dialog == nullptr || OpenDialogIndex(dialog) < 0) return false;
    // A transition without a duration is treated as an immediate hide, which also sends a close
    // down the direct path at the end.
    if (durationMs == 0) kind = 0;
    const bool closeThroughTransition = kind != 0 && close;
    if (closeThroughTransition) {
        // Closed at once for everything but the fading overlays, which the device destroys.
        DropDialogReferences(dialog);
        ReleaseControlBuffers(dialog, true);
        RemoveOpenDialog(dialog);
    }
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl& control = dialog->controls[i];
        (void)mDevice->HideOverlay(control.overlay, kind, durationMs, close);
        // Without close the dialog keeps its overlays, buffers and place in the list, so
        // ShowDialog can bring it back.
        control.visible = 0;
        if (close) control.overlay = -1;
    }
    dialog->shown = 0;
    // CloseDialog accepts only a dialog that is still in the open list, which is why the early
    // removal above is limited to closing through a transition.
    if (kind == 0 && close) (void)CloseDialog(number);
    return true;
}

bool InterfaceManager::ShowDialog(int32_t number, int32_t kind, int32_t durationMs) {
    DialogTemplate* dialog = GetDialog(number);
    if (dialog == nullptr || OpenDialogIndex(dialog) < 0) return false;
    for (int32_t i = 0; i < dialog->controlCount; ++i) {
        DialogControl& control = dialog->controls[i];
        (void)mDevice->ShowOverlay(control.overlay, kind, durationMs);
        // Controls changed while the dialog was hidden appear with their new values, as their
        // buffers and fields stayed in use.
        control.visible = 1;
    }
    dialog->shown = 1;
    return true;
}

bool InterfaceManager::RedrawDialog(int32_t number) {
    DialogTemplate* dialog = GetDialog(number);
    if (dialog == nullptr || OpenDialogIndex(dialog) < 0) return false;
    for (int32_t i = 0; i < dialog->controlCount; ++i) Redraw(&dialog->controls[i]);
    return true;
}

bool InterfaceManager::OpenScreen(int32_t number, InterfaceEventCallback callback) {
    // The old screen goes first, before the new number is checked, so a failed call also leaves no
    // screen open.
    if (mScreenOpen) CloseScreen();
    if (mDevice == nullptr) return false;
    const int32_t width = mDevice->GetWidth();
    const int32_t height = mDevice->GetHeight();
    // Picks the picture made for the screen width: 800 gives 1, 1024 gives 2, 1280 gives 3, and
    // another width, such as 1920, gives 0.
    const int32_t choice = width == 800 ? 1 : (width == 1024 ? 2 : (width == 1280 ? 3 : 0));
    ScreenTemplate* screen = GetScreenTemplate(number);
    if (screen == nullptr) {
        // The number asked for is kept with the error, so that a report can name the screen.
        mError = kInterfaceErrorNoScreen;
        mErrorDetail = number;
        return false;
    }
    mScreen = screen;
    OverlayContent content = MakeNothingContent();
    switch (screen->kind) {
    case kBackdropImage: content = MakeImageContent(screen->images[choice], 0, 0); break;
    case kBackdropAnimation: content = MakeAnimationContent(screen->images[choice]); break;
    case kBackdropColour: content = MakeColourContent(screen->colours[0]); break;
    case kBackdropEmpty: content = MakeFunctionContent(nullptr, 0); break;
    case kBackdropBlack: content = MakeColourContent(0, 0, 0); break;
    case kBackdropGradient: content = MakeGradientContent(screen->colours); break;
    default: break;
    }
    mScreenOverlay = mDevice->CreateOverlay(0, 0, width, height, 0, 0, 1, content, 0, 0, 0, 0);
    // A second overlay without content covers the whole screen one depth step from the backdrop,
    // at depth 1 where the backdrop has 0. Its handle is kept apart from the backdrop's, and
    // CloseScreen destroys both.
    mScreenInputOverlay = mDevice->CreateOverlay(0, 0, width, height, 1, 1, 1, MakeNothingContent(), 0, 0, 0, 0);
    mScreenCallback = callback;
    mScreenNumber = number;
    mScreenOpen = 1;
    return true;
}

// The number is ignored because only one screen can be open. Closing when none is open does
// nothing and still succeeds.
bool InterfaceManager::CloseScreen(int32_t) {
    if (mScreenOpen && mDevice != nullptr) {
        if (mScreenOverlay != -1) (void)mDevice->DestroyOverlay(mScreenOverlay);
        if (mScreenInputOverlay != -1) (void)mDevice->DestroyOverlay(mScreenInputOverlay);
    }
    // Reset even without a device, so a handle is not used again after the screen is closed.
    mScreenOverlay = -1;
    mScreenInputOverlay = -1;
    mScreenOpen = 0;
    return true;
}
