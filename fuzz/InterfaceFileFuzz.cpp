// Feeds arbitrary bytes to the interface definition reader: the first four bytes give the length
// of the definition file, the rest is the language folder's strings file. Whatever loads is then
// asked every lookup by number and id. The same bytes also go through the content kit's source
// parser and compiler, whose output must load again.

#include "content/kit/InterfaceCompiler.h"
#include "engine/ui/InterfaceManager.h"
#include "fuzz/FuzzFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Probe(InterfaceManager& manager) {
    for (int32_t list = -1; list <= manager.GetStringListCount(); ++list) {
        for (int32_t line = -1; line <= kMaxStringListLines; ++line) (void)manager.GetXciString(list, line);
    }
    for (int32_t number = -1; number <= manager.GetDialogCount(); ++number) {
        const DialogTemplate* dialog = manager.GetDialog(number);
        if (dialog == nullptr) continue;
        for (int32_t i = 0; i < dialog->controlCount; ++i) {
            const DialogControl& control = dialog->controls[i];
            if (manager.FindControl(number, control.templateId, control.subIndex) == nullptr) std::abort();
            (void)manager.GetXciString(control.tooltipList, control.tooltipLine);
        }
    }
    for (int32_t number = -1; number <= manager.GetScreenCount(); ++number) (void)manager.GetScreenTemplate(number);
}

void LoadAndProbe(const uint8_t* definition, size_t definitionSize, const uint8_t* strings, size_t stringsSize) {
    WriteFuzzFile("Vel4Int.xci", definition, definitionSize);
    WriteFuzzFile("English/XCIStrings.txt", strings, stringsSize);
    InterfaceManager manager;
    (void)manager.SetLanguageFolder("English\\");
    if (manager.ReadXciFile("Vel4Int.xci")) Probe(manager);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFileScope fileScope;
    if (size < 4) return 0;
    const size_t announced = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                             static_cast<size_t>(data[2]) << 16 | static_cast<size_t>(data[3]) << 24;
    const size_t definitionSize = std::min(announced, size - 4);
    LoadAndProbe(data + 4, definitionSize, data + 4 + definitionSize, size - 4 - definitionSize);

    InterfaceSourceSet sources;
    std::vector<std::string> errors;
    InterfaceFiles files;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool parsed = ParseInterfaceSource(text, "fuzz.txt", sources, errors);
    const bool declared = !sources.templates.empty() || !sources.dialogs.empty() || !sources.screens.empty() ||
                          !sources.strings.empty();
    if (parsed && declared && CompileInterface(sources, files, errors)) {
        LoadAndProbe(files.definition.data(), files.definition.size(), files.strings.data(), files.strings.size());
    }
    return 0;
}
