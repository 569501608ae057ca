#include "engine/ui/InterfaceManager.h"

#include "engine/ui/ControlRegistry.h"
#include "engine/ui/XciFormat.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Closes the file on every way out of the reader.
class FileCloser {
public:
    explicit FileCloser(FILE* file) : mFile(file) {}
    ~FileCloser() {
        if (mFile != nullptr) std::fclose(mFile);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    FILE* mFile;
};

int64_t RemainingBytes(FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, here, SEEK_SET) != 0) return -1;
    return static_cast<int64_t>(end) - here;
}

// A table of count records must fit in what is left of the file: a count from a damaged header
// then fails as a short read instead of asking for a huge allocation.
bool TableFits(FILE* file, int32_t count, size_t recordSize) {
    const int64_t remaining = RemainingBytes(file);
    return remaining >= 0 && static_cast<int64_t>(count) * static_cast<int64_t>(recordSize) <= remaining;
}

// One line of a text stream, its line end included; false at the end of the file.
bool ReadLine(FILE* file, std::string& line) {
    line.clear();
    for (;;) {
        const int c = std::fgetc(file);
        if (c == EOF) return !line.empty();
        line.push_back(static_cast<char>(c));
        if (c == '\n') return true;
    }
}

// Sizes and places beyond any screen are cut, so the arithmetic of drawing and hit tests on them
// cannot overflow.
constexpr int32_t kMaxControlSize = 32767;
constexpr int32_t kMaxControlPlace = 1 << 24;

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

void LimitTemplate(ControlTemplate& t) {
    t.width = Clamp(t.width, 0, kMaxControlSize);
    t.height = Clamp(t.height, 0, kMaxControlSize);
    t.rowHeight = Clamp(t.rowHeight, 0, kMaxControlSize);
}

void LimitControl(DialogControl& control) {
    control.x = Clamp(control.x, -kMaxControlPlace, kMaxControlPlace);
    control.y = Clamp(control.y, -kMaxControlPlace, kMaxControlPlace);
    control.depth = Clamp(control.depth, -kMaxControlPlace, kMaxControlPlace);
}

template <typename T>
std::unique_ptr<T[]> MakeTable(int32_t count) {
    // A table of no records still gets a block, so "allocated" never depends on the count.
    return std::unique_ptr<T[]>(new (std::nothrow) T[count > 0 ? static_cast<size_t>(count) : 1]);
}

}  // namespace

bool InterfaceManager::ReadXciFile(const char* fileName) {
    CloseScreen();
    while (mOpenDialogCount > 0) (void)CloseDialog(mOpenDialogs[mOpenDialogCount - 1]->number);
    FreeTables();

    auto fail = [this](int32_t code, int32_t detail) {
        mError = code;
        mErrorDetail = detail;
        FreeTables();
        return false;
    };

    FILE* file = fileName != nullptr ? PlatformFopen(fileName, "rb") : nullptr;
    if (file == nullptr) return fail(kInterfaceErrorOpen, 0);
    FileCloser closer(file);

    uint8_t headerBytes[kXciHeaderSize];
    if (std::fread(headerBytes, 1, sizeof headerBytes, file) != sizeof headerBytes) {
        return fail(kInterfaceErrorFileFormat, kInterfaceDetailHeader);
    }
    const XciHeaderRecord header = DecodeXciHeader(headerBytes);
    if (!XciSignatureMatches(header)) return fail(kInterfaceErrorFileFormat, kInterfaceDetailSignature);
    if (header.templateCount < 0 || header.dialogCount < 0 || header.screenCount < 0 ||
        header.stringListCount < 0) {
        return fail(kInterfaceErrorFileFormat, kInterfaceDetailHeader);
    }

    // Control templates.
    if (!TableFits(file, header.templateCount, kXciControlTemplateSize)) {
        return fail(kInterfaceErrorFileFormat, kInterfaceDetailTemplates);
    }
    mTemplates = MakeTable<ControlTemplate>(header.templateCount);
    if (!mTemplates) return fail(kInterfaceErrorMemory, kInterfaceDetailTemplates);
    mTemplateCount = header.templateCount;
    for (int32_t i = 0; i < mTemplateCount; ++i) {
        uint8_t bytes[kXciControlTemplateSize];
        if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
            return fail(kInterfaceErrorFileFormat, kInterfaceDetailTemplates);
        }
        mTemplates[i] = ControlTemplateFromRecord(DecodeXciControlTemplate(bytes));
        LimitTemplate(mTemplates[i]);
    }

    // Dialog templates.
    if (!TableFits(file, header.dialogCount, kXciDialogTemplateSize)) {
        return fail(kInterfaceErrorFileFormat, kInterfaceDetailDialogs);
    }
    mDialogs = MakeTable<DialogTemplate>(header.dialogCount);
    if (!mDialogs) return fail(kInterfaceErrorMemory, kInterfaceDetailDialogs);
    mDialogCount = header.dialogCount;
    {
        std::vector<uint8_t> bytes(kXciDialogTemplateSize);
        for (int32_t i = 0; i < mDialogCount; ++i) {
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                return fail(kInterfaceErrorFileFormat, kInterfaceDetailDialogs);
            }
            const XciDialogTemplateRecord record = DecodeXciDialogTemplate(bytes.data());
            if (record.controlCount < 0 || record.controlCount > kMaxDialogControls) {
                return fail(kInterfaceErrorFileFormat, kInterfaceDetailDialogs);
            }
            if (!DialogTemplateFromRecord(record, mDialogs[i])) {
                return fail(kInterfaceErrorMemory, kInterfaceDetailDialogControls);
            }
            for (int32_t c = 0; c < mDialogs[i].controlCount; ++c) {
                DialogControl& control = mDialogs[i].controls[c];
                LimitControl(control);
                control.drawHandle = ControlRegistry::Register(&control);
            }
        }
    }

    // Screen backdrops.
    if (!TableFits(file, header.screenCount, kXciScreenSize)) {
        return fail(kInterfaceErrorFileFormat, kInterfaceDetailScreens);
    }
    mScreens = MakeTable<ScreenTemplate>(header.screenCount);
    if (!mScreens) return fail(kInterfaceErrorMemory, kInterfaceDetailScreens);
    mScreenCount = header.screenCount;
    for (int32_t i = 0; i < mScreenCount; ++i) {
        uint8_t bytes[kXciScreenSize];
        if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
            return fail(kInterfaceErrorFileFormat, kInterfaceDetailScreens);
        }
        mScreens[i] = ScreenTemplateFromRecord(DecodeXciScreen(bytes));
    }

    // String lists: at most 8 lines each and 4096 in all.
    if (!TableFits(file, header.stringListCount, kXciStringListSize)) {
        return fail(kInterfaceErrorFileFormat, kInterfaceDetailStringLists);
    }
    mStringLists = MakeTable<StringList>(header.stringListCount);
    if (!mStringLists) return fail(kInterfaceErrorMemory, kInterfaceDetailStringLists);
    mStringListCount = header.stringListCount;
    int32_t totalLines = 0;
    for (int32_t i = 0; i < mStringListCount; ++i) {
        uint8_t bytes[kXciStringListSize];
        if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
            return fail(kInterfaceErrorFileFormat, kInterfaceDetailStringLists);
        }
        const XciStringListRecord record = DecodeXciStringList(bytes);
        if (record.lineCount < 0 || record.lineCount > kMaxStringListLines) {
            return fail(kInterfaceErrorFileFormat, kInterfaceDetailStringLists);
        }
        mStringLists[i].lineCount = static_cast<int16_t>(record.lineCount);
        for (const char*& line : mStringLists[i].lines) line = nullptr;
        totalLines += record.lineCount;
        if (totalLines > kMaxStringLines) return fail(kInterfaceErrorFileFormat, kInterfaceDetailStringLists);
    }

    if (totalLines > 0) {
        const std::string path = std::string(mLanguageFolder) + "XCIStrings.txt";
        FILE* strings = PlatformFopen(path.c_str(), "r");
        if (strings == nullptr) return fail(kInterfaceErrorStrings, kInterfaceDetailStringLists);
        std::vector<std::string> texts;
        texts.reserve(static_cast<size_t>(totalLines));
        size_t blockSize = 0;
        std::string line;
        {
            FileCloser stringsCloser(strings);
            while (static_cast<int32_t>(texts.size()) < totalLines) {
                if (!ReadLine(strings, line)) return fail(kInterfaceErrorStrings, kInterfaceDetailStringLists);
                texts.push_back(XciTextFromLine(line));
                blockSize += texts.back().size() + 1;
            }
        }
        mTextBlock.reset(new (std::nothrow) char[blockSize]);
        if (!mTextBlock) return fail(kInterfaceErrorMemory, kInterfaceDetailTextBlock);
        char* at = mTextBlock.get();
        size_t next = 0;
        for (int32_t i = 0; i < mStringListCount; ++i) {
            StringList& list = mStringLists[i];
            for (int32_t k = 0; k < list.lineCount; ++k) {
                const std::string& text = texts[next++];
                std::memcpy(at, text.c_str(), text.size() + 1);
                list.lines[k] = at;
                at += text.size() + 1;
            }
        }
    }

    // References by id and the texts templates show.
    for (int32_t d = 0; d < mDialogCount; ++d) {
        DialogTemplate& dialog = mDialogs[d];
        for (int32_t c = 0; c < dialog.controlCount; ++c) {
            DialogControl& control = dialog.controls[c];
            control.controlTemplate = FindControlTemplate(control.templateId);
        }
    }
    for (int32_t i = 0; i < mTemplateCount; ++i) {
        ControlTemplate& t = mTemplates[i];
        if (t.kind == kControlButton) {
            t.text = t.textList >= 0 ? GetXciString(t.textList, t.textLine) : nullptr;
        } else if (t.kind == kControlLabel) {
            const char* text = t.textList >= 0 ? GetXciString(t.textList, t.textLine) : "";
            CopyBoundedText(t.labelText, sizeof t.labelText, text);
        }
    }
    for (int32_t i = 0; i < mScreenCount; ++i) {
        mScreens[i].controlTemplate = FindControlTemplate(mScreens[i].templateId);
    }
    return true;
}
