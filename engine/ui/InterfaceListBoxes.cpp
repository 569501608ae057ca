#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"

#include <cstring>

namespace {

bool IsListBox(const DialogControl* control) {
    return control != nullptr && control->controlTemplate != nullptr &&
           control->controlTemplate->kind == kControlListBox;
}

// The scroll bar that moves a list, when it has one.
DialogControl* ListScrollBar(const DialogControl* list) {
    return list->controlTemplate->hasScrollBar ? list->partner : nullptr;
}

}  // namespace

bool InterfaceManager::ClearList(int32_t dialog, int32_t id, int32_t subIndex) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsListBox(control)) return false;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    const bool hadItems = control->itemCount > 0;
    control->value = -1;
    control->scrollOffset = 0;
    control->itemCount = 0;
    if (hadItems) Redraw(control);
    DialogControl* bar = ListScrollBar(control);
    if (bar != nullptr && bar->state != kStateDisabled) (void)ApplyScrollBarState(bar, kStateDisabled);
    return true;
}

bool InterfaceManager::AddListItem(int32_t dialog, int32_t id, int32_t subIndex, const char* text) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsListBox(control) || control->items == nullptr || text == nullptr) return false;
    // A full list takes no more: the buffer holds 1024 items.
    if (control->itemCount >= kListItemCapacity) return false;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    ListItemText& slot = control->items[control->itemCount];
    CopyBoundedText(slot.data(), kListItemSize, text);
    ++control->itemCount;
    Redraw(control);

    const ControlTemplate* t = control->controlTemplate;
    DialogControl* bar = ListScrollBar(control);
    const int64_t extent = static_cast<int64_t>(control->itemCount) * t->rowHeight;
    if (bar != nullptr && extent > t->height - 2) {
        SetScrollBarRange(bar, 0, static_cast<int32_t>(extent - t->height + 2), t->height - t->rowHeight);
        Redraw(bar);
        (void)ApplyScrollBarState(bar, kStateNormal);
    }
    return true;
}

bool InterfaceManager::SelectListItemByText(int32_t dialog, int32_t id, int32_t subIndex, const char* text) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsListBox(control) || control->items == nullptr || control->itemCount == 0 || text == nullptr) return false;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    for (int32_t i = 0; i < control->itemCount; ++i) {
        if (std::strcmp(control->items[i].data(), text) != 0) continue;
        if (control->value != i) {
            control->value = i;
            Redraw(control);
        }
        return true;
    }
    return false;
}

const char* InterfaceManager::GetSelectedListText(int32_t dialog, int32_t id, int32_t subIndex) {
    const DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsListBox(control) || control->items == nullptr) return nullptr;
    if (control->value < 0 || control->value >= control->itemCount) return nullptr;
    return control->items[control->value].data();
}

int32_t InterfaceManager::GetListItemOffset(int32_t dialog, int32_t id, int32_t subIndex, int32_t row) {
    const DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsListBox(control)) return 0;
    const int64_t offset = static_cast<int64_t>(row) * control->controlTemplate->rowHeight;
    return static_cast<int32_t>(offset < INT32_MIN ? INT32_MIN : (offset > INT32_MAX ? INT32_MAX : offset));
}

int32_t InterfaceManager::GetListScroll(int32_t dialog, int32_t id, int32_t subIndex) {
    const DialogControl* control = FindControl(dialog, id, subIndex);
    return IsListBox(control) ? control->scrollOffset : 0;
}

bool InterfaceManager::SetListScroll(int32_t dialog, int32_t id, int32_t subIndex, int32_t offset) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsListBox(control)) return false;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    control->scrollOffset = offset;
    Redraw(control);
    DialogControl* bar = ListScrollBar(control);
    if (bar != nullptr && bar->state != kStateDisabled) {
        bar->value = offset;
        Redraw(bar);
    }
    return true;
}
