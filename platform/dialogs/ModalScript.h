#pragma once
// Answers a program's modal dialogs in order, with no one at the screen: file choosers get a
// path or Cancel, message boxes are noted and closed with OK, and the program's own dialogs open
// for real and run the given steps once they show (set a field, press a button). While one is
// alive every modal dialog of the program goes through it. Anything shown out of turn is noted
// as a problem and closed (Cancel, or OK for a message box), so a test never waits for a person.

#include "platform/dialogs/DialogTypes.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DialogWindow;
class ScriptHook;

class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next file chooser takes this native file.
    void ChooseFile(const std::string& nativePath);
    void CancelFileChooser();
    // The next modal is a message box; it is noted in the log and closed with OK.
    void CloseMessage();
    // The next modal is the program's dialog of this resource id: it opens, and steps run once
    // it shows. Steps must end it (a press of a button that closes it, or EndDialog).
    void RunDialog(int32_t resourceId, std::function<void(DialogWindow&)> steps);

    // What was shown, in order: "open <filter> <path>", "open <filter> cancel" (save for a save
    // chooser), "Error: <text>" / "Success: <text>", "dialog <id>".
    const std::vector<std::string>& Log() const { return mLog; }
    // Modals out of turn, wrong icons, answers never used.
    std::vector<std::string> Problems() const;
    bool AllUsed() const { return mSteps.empty(); }

private:
    friend class ScriptHook;
    enum class StepKind { kFile, kCancelFile, kMessage, kDialog };
    struct Step {
        StepKind kind = StepKind::kMessage;
        std::string path;
        int32_t resourceId = 0;
        std::function<void(DialogWindow&)> steps;
    };

    std::deque<Step> mSteps;
    std::vector<std::string> mLog;
    std::vector<std::string> mProblems;
    std::unique_ptr<ScriptHook> mHook;
};
