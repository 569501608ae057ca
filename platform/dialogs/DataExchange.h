#pragma once
// Dialog data exchange: one DoDataExchange lists, per control, the member it mirrors, and the
// same list runs both ways. Loading puts the members into the controls (and sets their edit
// limits); saving reads the controls back and checks them, stopping at the first check that
// fails.

#include <cstdint>
#include <string>

class DialogWindow;

class DataExchange {
public:
    DataExchange(DialogWindow& dialog, bool saveAndValidate) : mDialog(dialog), mSave(saveAndValidate) {}

    bool SaveAndValidate() const { return mSave; }
    bool Failed() const { return mFailed; }

    // The text of control id and value.
    void Text(int32_t id, std::string& value);
    // At most maxCharacters in value: an edit limit when loading, a check when saving.
    void MaxChars(int32_t id, const std::string& value, int32_t maxCharacters);

private:
    DialogWindow& mDialog;
    bool mSave;
    bool mFailed = false;
};
