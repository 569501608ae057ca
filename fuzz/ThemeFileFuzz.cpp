// Feeds arbitrary bytes to the ".qht" theme file reader. A file it accepts must come back the
// same after writing it out and reading it again; then the bytes go through Load Theme as the
// editor runs it, in memory: unpacked into a fresh folder, every sound and picture checked, and
// adopted only when all pass, so a loaded theme never names anything but its own entries.

#include "fuzz/FuzzFiles.h"
#include "platform/fs/PlatformFileSystem.h"
#include "themesmith/ThemeFile.h"
#include "themesmith/ThemeFileOps.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeState.h"
#include "themesmith/ThemeUi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kFuzzTheme = "C:\\SKARNHOLD\\Fuzz.qht";

// Chooses the fuzzed file for every chooser and confirms nothing else.
class FuzzUi : public ThemeUi {
public:
    bool ChooseFile(const ThemeFileChoice&, std::string* gamePath) override {
        *gamePath = kFuzzTheme;
        return true;
    }
    void ShowMessage(const std::string&, ThemeMessageKind) override {}
    bool RunInstallDialog() override { return false; }
    bool RunUninstallDialog() override { return false; }
    void BeginWait() override {}
    void EndWait() override {}
};

bool SameEntries(const std::vector<ThemeFileEntry>& a, const std::vector<ThemeFileEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].bytes != b[i].bytes) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ThemeFileImage image;
    std::string badName;
    if (ParseThemeFile(data, size, &image, &badName) == ThemeFileProblem::kNone) {
        std::vector<uint8_t> written;
        if (!EncodeThemeFile(image.record, image.entries, &written)) std::abort();
        ThemeFileImage again;
        if (ParseThemeFile(written.data(), written.size(), &again, nullptr) != ThemeFileProblem::kNone ||
            again.record.slots != image.record.slots || !SameEntries(again.entries, image.entries)) {
            std::abort();
        }
    }

    (void)FreshFuzzFiles();
    WriteFuzzFile(kFuzzTheme, data, size);
    ResetThemeEditor(kGameRoot);
    FuzzUi ui;
    (void)LoadTheme(ui);
    for (int32_t slot = 0; slot < kThemeSlotCount; ++slot) {
        const std::string& name = gTheme.slots[static_cast<size_t>(slot)];
        if (!name.empty() && name != ThemeSlotEntryName(slot)) std::abort();
    }
    return 0;
}
