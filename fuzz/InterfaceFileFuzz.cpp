// Feeds arbitrary bytes to the interface definition reader: the first four bytes give the length
// of the definition file, the rest is the language folder's strings file. Whatever loads is then
// asked every lookup by number and id. Once per run, a source of every control kind goes through
// the content kit's parser and compiler, whose output must load and answer the same lookups.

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

// Edit boxes, scroll bars and lists in two dialogs; a title screen with a label, a text button and
// a bevelled shape.
constexpr std::string_view kSource = R"(# Dialog 3: edit boxes, scroll bars and lists; dialog 7 a keyboard scroll bar on its own.
# Images: 5 the vertical scroll bar, 6 the horizontal one.

[template 300]
kind = edit
style = single
size = 60 12
background = 0 0 64
frame = 255 255 255
caret = 255 255 0
font = 1
maxlength = 10

[template 301]
kind = edit
style = single
size = 40 12
background = none
frame = none
caret = 255 255 0
font = 1
maxlength = 5
numeric = yes
range = 0 50
partner = 302

[template 302]
kind = scrollbar
style = vertical
size = 10 50
image = 5
range = 0 50
page = 5

[template 303]
kind = list
style = text
size = 60 32
fonts = 1 3
rowheight = 10
background = 0 0 0
frame = none
selection = 64 64 64
scrollbar = 304

[template 304]
kind = scrollbar
style = vertical
size = 10 50
image = 5
range = 0 0
page = 1

[template 305]
kind = edit
style = single
size = 40 12
font = 1
maxlength = 20
readonly = yes

[template 306]
kind = edit
style = multi
size = 60 40
font = 1
caret = 255 255 0
maxlength = 200

[template 307]
kind = scrollbar
style = horizontal
size = 50 10
image = 6
range = 10 20
page = 3
keyboard = yes

[template 308]
kind = list
style = owner
size = 60 30
fonts = 1 1
rowheight = 10

[template 309]
kind = scrollbar
style = vertical
size = 10 25
image = 5
range = 0 10
page = 2

[dialog 3]
position = 0 0
control = 300 0 0 0 1
control = 301 0 0 20 1
control = 302 0 50 20 1
control = 303 0 0 80 1
control = 304 0 70 80 1
control = 305 0 0 140 1
control = 306 0 100 0 1
control = 308 0 100 80 1
control = 309 0 180 0 1

[dialog 7]
position = 0 0
control = 307 0 0 0 1
# The title screen the shell shows until the front end's main menu takes its place: screen 0
# with the interface backdrop, and dialog 209 with the game's name and a Quit button. Escape
# presses the button too.

[screen 0]
backdrop = image
images = 1 1 1 1

[template 12050]
kind = label
style = plain
size = 400 24
text = "Skarnhold"
font = 1

[template 270]
kind = button
style = text
size = 120 24
fonts = 1 1 1
text = "Quit"
tooltip = "Leave the game"
hotkey = 27

[template 21900]
kind = shape
style = bevel
size = 120 24
colours = 230 210 150, 90 70 40

[dialog 209]
position = 0 0
control = 12050 0 200 200 10
control = 21900 0 340 320 5
control = 270 0 340 324 10)";

// The kit's parser and compiler are slower than the reader by far: they run once, not per input.
void CompileOnce() {
    const FuzzFileScope fileScope;
    InterfaceSourceSet sources;
    std::vector<std::string> errors;
    InterfaceFiles files;
    if (!ParseInterfaceSource(kSource, "fuzz.txt", sources, errors)) std::abort();
    if (!CompileInterface(sources, files, errors)) std::abort();
    WriteFuzzFile("Vel4Int.xci", files.definition.data(), files.definition.size());
    WriteFuzzFile("English/XCIStrings.txt", files.strings.data(), files.strings.size());
    InterfaceManager manager;
    (void)manager.SetLanguageFolder("English\\");
    if (!manager.ReadXciFile("Vel4Int.xci")) std::abort();
    Probe(manager);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool compiled = [] {
        CompileOnce();
        return true;
    }();
    (void)compiled;
    const FuzzFileScope fileScope;
    if (size < 4) return 0;
    const size_t announced = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                             static_cast<size_t>(data[2]) << 16 | static_cast<size_t>(data[3]) << 24;
    const size_t definitionSize = std::min(announced, size - 4);
    LoadAndProbe(data + 4, definitionSize, data + 4 + definitionSize, size - 4 - definitionSize);
    return 0;
}
