/*
 * Shows the wx file dialog for one file and hands the result back as a game path. ToolkitWildcard
 * cuts the filter into description and pattern pairs with Split and lets WithUpperCase extend the
 * patterns. ChooseFile notes the filter before the modal runs and afterwards prefers a scripted
 * path to the dialog's own.
 */
#include "platform/dialogs/FileChooser.h"

#include "platform/dialogs/DialogFrame.h"
#include "platform/dialogs/ScriptedAnswers.h"
#include "platform/fs/PlatformFileSystem.h"

#include <wx/filedlg.h>

#include <cctype>
#include <filesystem>
#include <vector>

namespace {

// Keeps empty parts: "a||b" gives "a", "", "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// A pattern without lower-case letters is not doubled: "*.wav;*.001" gives "*.wav;*.WAV;*.001".
std::string WithUpperCase(const std::string& patterns) {
    std::string out;
    for (const std::string& pattern : Split(patterns, ';')) {
        if (pattern.empty()) continue;
        std::string upper = pattern;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!out.empty()) out += ';';
        out += pattern;
        if (upper != pattern) out += ';' + upper;
    }
    return out;
}

}  // namespace

std::string ToolkitWildcard(const std::string& filter) {
    std::vector<std::string> parts = Split(filter, '|');
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    std::string out;
    // Testing i + 1 drops a last description that has no patterns, and holds for an empty list,
    // where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!out.empty()) out += '|';
        out += parts[i] + '|' + WithUpperCase(parts[i + 1]);
    }
    return out;
}

bool ChooseFile(DialogWindow* parent, const FileChoice& choice, std::string* gamePath) {
    if (gamePath == nullptr || gPlatformFiles == nullptr) return false;
    std::string startNative;
    if (!choice.startFolder.empty()) startNative = gPlatformFiles->FindNative(choice.startFolder.c_str());
    const long style = choice.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxWindow* owner = parent != nullptr ? static_cast<wxWindow*>(parent->Frame()) : nullptr;
    const std::string title = !choice.title.empty() ? choice.title : choice.save ? "Save As" : "Open";
    wxFileDialog chooser(owner, ToWx(title), ToWx(startNative), wxEmptyString,
                         ToWx(ToolkitWildcard(choice.filter)), style);
    // Must come before ShowModal: a script's hook reads this filter while the modal starts.
    NoteChooserFilter(choice.filter, choice.save);
    if (chooser.ShowModal() != wxID_OK) return false;
    std::string native;
    if (!TakeScriptedPath(&native)) native = FromWx(chooser.GetPath());
    if (native.empty()) return false;
    if (choice.save && !choice.defaultExtension.empty() && !std::filesystem::path(native).has_extension()) {
        native += "." + choice.defaultExtension;
    }
    *gamePath = gPlatformFiles->GamePath(native);
    return true;
}
