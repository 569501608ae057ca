/*
 * Feeds queued answers to the program's modals through wxWidgets' modal hook. The public calls
 * append steps to mSteps, and ScriptHook::Enter, run as a modal starts, sorts the dialog by type
 * and matches it against the front step. A result other than wxID_NONE ends the modal without
 * showing it, while wxID_NONE lets it open. A chooser's path does not fit in that result, so it
 * waits in gScriptedPath until TakeScriptedPath collects it after ShowModal.
 */
#include "platform/dialogs/ModalScript.h"

#include "platform/dialogs/DialogFrame.h"
#include "platform/dialogs/ScriptedAnswers.h"

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <optional>

namespace {

// Unset means no script answered the chooser, which an empty string could not tell apart from an
// empty scripted path.
std::optional<std::string> gScriptedPath;
std::string gChooserFilter;
bool gChooserSaves = false;

}  // namespace

void NoteChooserFilter(const std::string& filter, bool save) {
    gChooserFilter = filter;
    gChooserSaves = save;
    // Drops a path left from an earlier chooser, so that it cannot answer this one.
    gScriptedPath.reset();
}

bool TakeScriptedPath(std::string* nativePath) {
    if (!gScriptedPath) return false;
    *nativePath = *gScriptedPath;
    gScriptedPath.reset();
    return true;
}

class ScriptHook : public wxModalDialogHook {
public:
    explicit ScriptHook(ModalScript& script) : mScript(script) { Register(); }
    ~ScriptHook() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxFileDialog*>(dialog) != nullptr) return AnswerChooser();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) return AnswerMessage(*box);
        if (auto* frame = dynamic_cast<DialogFrame*>(dialog)) return AnswerDialog(*frame);
        mScript.mProblems.push_back("an unknown modal \"" + FromWx(dialog->GetTitle()) + "\" was shown");
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    // The next step when it is of one of the kinds wanted; a problem and nothing otherwise.
    bool Next(std::initializer_list<ModalScript::StepKind> kinds, const std::string& what, ModalScript::Step* step) {
        // Only the front step is tried, and a step of another kind stays queued. If a message
        // comes while a file step is in front, the message is noted as a problem and the file step
        // still waits for its chooser.
        if (!mScript.mSteps.empty()) {
            for (ModalScript::StepKind kind : kinds) {
                if (mScript.mSteps.front().kind != kind) continue;
                *step = std::move(mScript.mSteps.front());
                mScript.mSteps.pop_front();
                return true;
            }
        }
        mScript.mProblems.push_back(what + " was shown out of turn");
        return false;
    }

    int AnswerChooser() {
        // The filter comes from NoteChooserFilter, in the caller's form and not as the widened
        // toolkit wildcard.
        const std::string what = std::string(gChooserSaves ? "save " : "open ") + gChooserFilter;
        ModalScript::Step step;
        // A scripted cancel and a chooser out of turn both end in Cancel and log the same line;
        // only the second adds a problem, inside Next.
        if (!Next({ModalScript::StepKind::kFile, ModalScript::StepKind::kCancelFile}, what, &step) ||
            step.kind == ModalScript::StepKind::kCancelFile) {
            mScript.mLog.push_back(what + " cancel");
            return wxID_CANCEL;
        }
        mScript.mLog.push_back(what + " " + step.path);
        gScriptedPath = step.path;
        return wxID_OK;
    }

    int AnswerMessage(wxMessageDialog& box) {
        const std::string caption = FromWx(box.GetCaption());
        const std::string line = caption + ": " + FromWx(box.GetMessage());
        mScript.mLog.push_back(line);
        const long style = box.GetMessageDialogStyle();
        // Only the captions "Error" and "Success" can pass, each with its own icon; another
        // caption is a problem whatever its icon.
        const bool iconRight = caption == "Error"     ? (style & wxICON_EXCLAMATION) != 0
                               : caption == "Success" ? (style & wxICON_INFORMATION) != 0
                                                      : false;
        if (!iconRight) mScript.mProblems.push_back("the message \"" + line + "\" has another caption or icon");
        ModalScript::Step step;
        (void)Next({ModalScript::StepKind::kMessage}, "the message \"" + line + "\"", &step);
        return wxID_OK;
    }

    int AnswerDialog(DialogFrame& frame) {
        DialogWindow& dialog = frame.Owner();
        const std::string what = "dialog " + std::to_string(dialog.ResourceId());
        mScript.mLog.push_back(what);
        ModalScript::Step step;
        // Next takes a dialog step whatever its id, so a wrong id uses the step up. When Next
        // fails, step.kind keeps its default kMessage; the test below therefore adds the second
        // problem only for a wrong id, as Next has already noted the other case.
        if (!Next({ModalScript::StepKind::kDialog}, what, &step) || step.resourceId != dialog.ResourceId()) {
            if (step.kind == ModalScript::StepKind::kDialog) {
                mScript.mProblems.push_back(what + " was shown where dialog " + std::to_string(step.resourceId) +
                                            " was expected");
            }
            // Enter runs before the dialog's modal loop, so the close is queued with CallAfter and
            // happens once events are handled.
            frame.CallAfter([&dialog] { dialog.EndDialog(kDialogIdCancel); });
            return wxID_NONE;
        }
        // The steps run inside the dialog's own modal loop, once it is showing.
        frame.CallAfter([&dialog, steps = std::move(step.steps)] { steps(dialog); });
        return wxID_NONE;
    }

    ModalScript& mScript;
};

ModalScript::ModalScript() : mHook(std::make_unique<ScriptHook>(*this)) {}

ModalScript::~ModalScript() {
    // The hook holds a reference to this script, so it is unregistered before the steps and logs
    // go away.
    mHook.reset();
    gScriptedPath.reset();
}

void ModalScript::ChooseFile(const std::string& nativePath) {
    Step step;
    step.kind = StepKind::kFile;
    step.path = nativePath;
    mSteps.push_back(std::move(step));
}

void ModalScript::CancelFileChooser() {
    Step step;
    step.kind = StepKind::kCancelFile;
    mSteps.push_back(std::move(step));
}

void ModalScript::CloseMessage() {
    Step step;
    step.kind = StepKind::kMessage;
    mSteps.push_back(std::move(step));
}

void ModalScript::RunDialog(int32_t resourceId, std::function<void(DialogWindow&)> steps) {
    Step step;
    step.kind = StepKind::kDialog;
    step.resourceId = resourceId;
    step.steps = std::move(steps);
    mSteps.push_back(std::move(step));
}

std::vector<std::string> ModalScript::Problems() const {
    // Works on a copy, so unused steps are reported without being recorded, and a call halfway
    // through a script leaves no false problems behind.
    std::vector<std::string> problems = mProblems;
    for (const Step& step : mSteps) {
        switch (step.kind) {
        case StepKind::kFile: problems.push_back("the file " + step.path + " was never chosen"); break;
        case StepKind::kCancelFile: problems.push_back("a chooser to cancel never came"); break;
        case StepKind::kMessage: problems.push_back("a message never came"); break;
        case StepKind::kDialog: problems.push_back("dialog " + std::to_string(step.resourceId) + " never came"); break;
        }
    }
    return problems;
}
