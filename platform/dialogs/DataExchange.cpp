#include "platform/dialogs/DataExchange.h"

#include "platform/dialogs/DialogWindow.h"

void DataExchange::Text(int32_t id, std::string& value) {
    if (mFailed) return;
    if (mSave) {
        value = mDialog.ControlText(id);
    } else {
        mDialog.SetControlText(id, value);
    }
}

void DataExchange::MaxChars(int32_t id, const std::string& value, int32_t maxCharacters) {
    if (mFailed) return;
    if (!mSave) {
        mDialog.SetTextLimit(id, maxCharacters);
        return;
    }
    if (maxCharacters > 0 && value.size() > static_cast<size_t>(maxCharacters)) mFailed = true;
}
