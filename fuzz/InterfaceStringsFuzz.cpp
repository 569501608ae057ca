// Arbitrary bytes as "XCIStrings.txt" behind a well-formed interface definition, so the strings
// reader itself is what gets tried. The input's first byte gives the number of string lists, the
// next bytes their line counts and the text lists of a button and a label template; the rest is
// the strings file. Every list, line and template text is then checked.

#include "engine/ui/InterfaceManager.h"
#include "engine/ui/InterfaceTypes.h"
#include "engine/ui/XciFormat.h"
#include "fuzz/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kButtonId = 270;
constexpr int32_t kLabelId = 12050;
constexpr size_t kMaxLists = 40;

// The next byte of the input, or zero past its end.
uint8_t Take(const uint8_t*& data, size_t& size) {
    if (size == 0) return 0;
    --size;
    return *data++;
}

std::vector<uint8_t> Definition(const uint8_t*& data, size_t& size, int32_t& lines) {
    const int32_t lists = 1 + Take(data, size) % kMaxLists;
    std::vector<int32_t> counts(static_cast<size_t>(lists));
    lines = 0;
    for (int32_t& count : counts) {
        count = Take(data, size) % (kMaxStringListLines + 1);
        lines += count;
    }
    XciControlTemplateRecord button{};
    button.id = kButtonId;
    button.kind = kControlButton;
    button.at196 = static_cast<int8_t>(Take(data, size)) % (lists + 1);
    button.at232 = static_cast<int8_t>(Take(data, size)) % (kMaxStringListLines + 1);
    XciControlTemplateRecord label{};
    label.id = kLabelId;
    label.kind = kControlLabel;
    label.at52 = static_cast<int8_t>(Take(data, size)) % (lists + 1);
    label.at88 = static_cast<int8_t>(Take(data, size)) % (kMaxStringListLines + 1);

    std::vector<uint8_t> bytes(kXciHeaderSize + 2 * kXciControlTemplateSize + counts.size() * kXciStringListSize);
    EncodeXciHeader(MakeXciHeader(2, 0, 0, lists), bytes.data());
    EncodeXciControlTemplate(button, bytes.data() + kXciHeaderSize);
    EncodeXciControlTemplate(label, bytes.data() + kXciHeaderSize + kXciControlTemplateSize);
    uint8_t* at = bytes.data() + kXciHeaderSize + 2 * kXciControlTemplateSize;
    for (const int32_t count : counts) {
        XciStringListRecord list{};
        list.lineCount = count;
        EncodeXciStringList(list, at);
        at += kXciStringListSize;
    }
    return bytes;
}

void CheckText(const char* text) {
    if (text == nullptr || std::strlen(text) > kXciMaxStringText) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    int32_t lines = 0;
    const std::vector<uint8_t> definition = Definition(data, size, lines);
    WriteFuzzFile("Vel4Int.xci", definition.data(), definition.size());
    WriteFuzzFile("English\\XCIStrings.txt", data, size);

    InterfaceManager manager;
    (void)manager.SetLanguageFolder("English\\");
    if (!manager.ReadXciFile("Vel4Int.xci")) {
        // The definition is sound, so only the strings file can be at fault.
        if (lines == 0 || manager.GetError() != kInterfaceErrorStrings) std::abort();
        return 0;
    }
    for (int32_t list = -1; list <= manager.GetStringListCount(); ++list) {
        for (int32_t line = -1; line <= kMaxStringListLines; ++line) CheckText(manager.GetXciString(list, line));
    }
    const ControlTemplate* button = manager.FindControlTemplate(kButtonId);
    const ControlTemplate* label = manager.FindControlTemplate(kLabelId);
    if (button == nullptr || label == nullptr) std::abort();
    if (button->textList >= 0) CheckText(button->text);
    if (std::memchr(label->labelText, 0, sizeof label->labelText) == nullptr) std::abort();
    return 0;
}
