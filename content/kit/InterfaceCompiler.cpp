/*
 * Compiles text descriptions of templates, dialogs, screens and strings into a binary interface
 * definition and a matching strings file. Sources are parsed in sorted file order into one set,
 * which a Compiler then collects into tables keyed by number and encodes. References are resolved
 * to list and line numbers while collecting, so string lists come first, then templates, then the
 * dialogs and screens that name them. Every stage adds its problems to a shared error list, and
 * nothing is encoded once one has been added.
 */
#include "content/kit/InterfaceCompiler.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/Cp1252.h"
#include "engine/ui/XciFormat.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

constexpr const char* kDefinitionPath = "Vel4Int.xci";
constexpr const char* kStringsPath = "English\\XCIStrings.txt";

// The lines of one string list; a line's position here is the line number that references use.
struct CompiledList {
    std::vector<std::string> lines;   // CP1252
};

// Holds the state of one compilation. Run is the only entry and calls the Collect methods in the
// order they depend on each other. It keeps references to the sources and the error list, so both
// must outlive it.
class Compiler {
public:
    Compiler(const InterfaceSourceSet& sources, std::vector<std::string>& errors)
        : mSources(sources), mErrors(errors) {}

    bool Run(InterfaceFiles& files);

private:
    void Fail(const std::string& where, const std::string& message) { mErrors.push_back(where + ": " + message); }

    bool ConvertText(const std::string& where, const std::string& utf8, std::string& out);
    void CollectStringLists();
    // The list and line of a text; own texts get lines of the kit's own lists.
    void Resolve(const InterfaceTextRef& ref, int32_t& list, int32_t& line);
    void CollectTemplates();
    void CollectDialogs();
    void CollectScreens();
    void Encode(InterfaceFiles& files);

    const InterfaceSourceSet& mSources;
    std::vector<std::string>& mErrors;

    // Both the numbered lists and the kit's own ones, by list number. The ordering lets Encode
    // find the highest.
    std::map<int32_t, CompiledList> mLists;
    // Where each own text was put, keyed by its UTF-8 source, so that equal texts share one line.
    std::map<std::string, std::pair<int32_t, int32_t>> mOwnTexts;
    // The own list now being filled. It is valid only after CollectStringLists has seen every
    // numbered list.
    int32_t mNextOwnList = 0;
    std::vector<ControlTemplate> mTemplates;
    // Points into mTemplates, so that vector must not grow once this is filled.
    std::map<int32_t, const ControlTemplate*> mTemplateById;
    std::map<int32_t, XciDialogTemplateRecord> mDialogs;
    std::map<int32_t, ScreenTemplate> mScreens;
};

// Converts one text and checks that the format can hold it; on false the message has already been
// added.
bool Compiler::ConvertText(const std::string& where, const std::string& utf8, std::string& out) {
    std::string problem;
    if (!Utf8ToCp1252(utf8, out, problem)) {
        Fail(where, "text \"" + utf8 + "\": " + problem);
        return false;
    }
    // Measured after conversion, when each character is one byte; in UTF-8 an accented letter
    // would count twice.
    if (out.size() > kXciMaxStringText) {
        Fail(where, "text \"" + utf8 + "\" is longer than " + std::to_string(kXciMaxStringText) + " characters");
        return false;
    }
    for (char c : out) {
        // The cast keeps letters above 127 from being taken as negative and rejected. Line breaks
        // and tabs do fall below 32 and are refused.
        if (static_cast<unsigned char>(c) < 32) {
            Fail(where, "text \"" + utf8 + "\" holds a control character");
            return false;
        }
    }
    return true;
}

void Compiler::CollectStringLists() {
    // Starting just below the minimum keeps own lists clear of the numbers reserved for ordinary
    // lists, even when no list is declared.
    int32_t highest = kMinimumStringLists - 1;
    for (const InterfaceStringsSource& source : mSources.strings) {
        if (mLists.count(source.number) != 0) {
            Fail(source.where, "string list " + std::to_string(source.number) + " is declared twice");
            continue;
        }
        CompiledList& list = mLists[source.number];
        for (const std::string& line : source.lines) {
            std::string text;
            (void)ConvertText(source.where, line, text);
            // A line that failed to convert still takes its place, so later lines keep their
            // numbers and references to them raise no false errors.
            list.lines.push_back(text);
        }
        highest = std::max(highest, source.number);
    }
    mNextOwnList = highest + 1;
}

void Compiler::Resolve(const InterfaceTextRef& ref, int32_t& list, int32_t& line) {
    list = -1;
    line = 0;
    if (!ref.present) return;
    if (!ref.own) {
        const auto found = mLists.find(ref.list);
        // Lines count from 0, so the last valid line of a three-line list is 2.
        if (found == mLists.end() || ref.line >= static_cast<int32_t>(found->second.lines.size())) {
            Fail(ref.where, "string list " + std::to_string(ref.list) + " has no line " + std::to_string(ref.line));
            return;
        }
        list = ref.list;
        line = ref.line;
        return;
    }
    const auto known = mOwnTexts.find(ref.text);
    if (known != mOwnTexts.end()) {
        list = known->second.first;
        line = known->second.second;
        return;
    }
    std::string text;
    // A text that fails is not remembered, so each place that uses it gets its own message.
    if (!ConvertText(ref.where, ref.text, text)) return;
    // Own texts fill the kit's lists above every numbered one, eight lines each.
    CompiledList& current = mLists[mNextOwnList];
    if (current.lines.size() == static_cast<size_t>(kMaxStringListLines)) ++mNextOwnList;
    CompiledList& target = mLists[mNextOwnList];
    list = mNextOwnList;
    line = static_cast<int32_t>(target.lines.size());
    target.lines.push_back(text);
    mOwnTexts[ref.text] = {list, line};
}

// Copies each template with its text and tooltip resolved. Templates keep their source order,
// which is also their order in the definition.
void Compiler::CollectTemplates() {
    std::set<int32_t> ids;
    for (const InterfaceTemplateSource& source : mSources.templates) {
        if (!ids.insert(source.controlTemplate.id).second) {
            Fail(source.where, "template " + std::to_string(source.controlTemplate.id) + " is declared twice");
            continue;
        }
        ControlTemplate t = source.controlTemplate;
        int32_t list = -1;
        int32_t line = 0;
        Resolve(source.text, list, line);
        t.textList = list;
        t.textLine = line;
        Resolve(source.tooltip, list, line);
        t.tooltipList = list;
        t.tooltipLine = line;
        mTemplates.push_back(t);
    }
    // Done only after the last push_back, as growing the vector would leave these pointers
    // dangling.
    for (const ControlTemplate& t : mTemplates) mTemplateById[t.id] = &t;
    // Partners must be scroll bars.
    for (size_t i = 0; i < mTemplates.size(); ++i) {
        const ControlTemplate& t = mTemplates[i];
        int32_t partner = 0;
        if (t.kind == kControlListBox && t.hasScrollBar) partner = t.scrollBarId;
        if (t.kind == kControlEditBox && t.hasPartner) partner = t.partnerId;
        // Zero stands for no partner, so a template without a scroll bar needs no check.
        if (partner == 0) continue;
        const auto found = mTemplateById.find(partner);
        if (found == mTemplateById.end() || found->second->kind != kControlScrollBar) {
            Fail(mSources.templates[i].where, "template " + std::to_string(t.id) + " names scroll bar " +
                                                  std::to_string(partner) + ", which is not a scroll bar template");
        }
    }
}

// Builds one fixed-size record per dialog. It needs mTemplateById, so CollectTemplates must have
// run.
void Compiler::CollectDialogs() {
    for (const InterfaceDialogSource& source : mSources.dialogs) {
        if (mDialogs.count(source.number) != 0) {
            Fail(source.where, "dialog " + std::to_string(source.number) + " is declared twice");
            continue;
        }
        // Checked before the loop below writes into the record's control array by index.
        if (source.controls.size() > static_cast<size_t>(kMaxDialogControls)) {
            Fail(source.where, "dialog " + std::to_string(source.number) + " has more than 64 controls");
            continue;
        }
        XciDialogTemplateRecord record{};
        record.number = source.number;
        record.x = source.x;
        record.y = source.y;
        record.moveEvents = source.moveEvents;
        record.timerEvents = source.timerEvents;
        record.keyEvents = source.keyEvents;
        record.controlCount = static_cast<int32_t>(source.controls.size());
        // The template and sub-index pairs in this dialog; together they identify a control, so
        // one template may appear several times under different sub-indexes.
        std::set<std::pair<int32_t, int32_t>> places;
        for (size_t i = 0; i < source.controls.size(); ++i) {
            const InterfaceControlSource& control = source.controls[i];
            // An unknown template does not end the dialog, so its other problems are reported in
            // the same run.
            if (mTemplateById.count(control.templateId) == 0) {
                Fail(control.where, "no template " + std::to_string(control.templateId));
            }
            if (!places.insert({control.templateId, control.subIndex}).second) {
                Fail(control.where, "control " + std::to_string(control.templateId) + " sub-index " +
                                        std::to_string(control.subIndex) + " appears twice in the dialog");
            }
            XciDialogControlRecord& out = record.controls[i];
            out.templateId = control.templateId;
            out.subIndex = control.subIndex;
            out.x = control.x;
            out.y = control.y;
            out.depth = control.depth;
            int32_t list = -1;
            int32_t line = 0;
            Resolve(control.tooltip, list, line);
            out.tooltipList = list;
            out.tooltipLine = line;
        }
        // A list or numeric edit box finds its scroll bar by template id and its own sub-index.
        for (const InterfaceControlSource& control : source.controls) {
            const auto found = mTemplateById.find(control.templateId);
            // Already reported in the first pass.
            if (found == mTemplateById.end()) continue;
            const ControlTemplate& t = *found->second;
            int32_t partner = 0;
            if (t.kind == kControlListBox && t.hasScrollBar) partner = t.scrollBarId;
            if (t.kind == kControlEditBox && t.numeric && t.hasPartner) partner = t.partnerId;
            if (partner != 0 && places.count({partner, control.subIndex}) == 0) {
                Fail(control.where, "control " + std::to_string(control.templateId) + " needs scroll bar " +
                                        std::to_string(partner) + " sub-index " +
                                        std::to_string(control.subIndex) + " in the same dialog");
            }
        }
        mDialogs[source.number] = record;
    }
}

void Compiler::CollectScreens() {
    for (const InterfaceScreenSource& source : mSources.screens) {
        if (mScreens.count(source.screen.number) != 0) {
            Fail(source.where, "screen " + std::to_string(source.screen.number) + " is declared twice");
            continue;
        }
        // Template 0 means the screen has none and is accepted without a lookup.
        if (source.screen.templateId != 0 && mTemplateById.count(source.screen.templateId) == 0) {
            Fail(source.where, "no template " + std::to_string(source.screen.templateId));
        }
        mScreens[source.screen.number] = source.screen;
    }
}

void Append(std::vector<uint8_t>& bytes, const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }

// Writes header, templates, dialogs, screens and string list records in that order, then the text
// lines to the second file. It reports no errors, so Run calls it only with tables that passed
// every check.
void Compiler::Encode(InterfaceFiles& files) {
    // Dialogs and screens are stored by number, so the count is the highest number plus one: a
    // highest dialog of 12 needs at least 13 records.
    const int32_t dialogCount = std::max(kMinimumDialogs, mDialogs.empty() ? 0 : mDialogs.rbegin()->first + 1);
    const int32_t screenCount = std::max(kMinimumScreens, mScreens.empty() ? 0 : mScreens.rbegin()->first + 1);
    int32_t listCount = kMinimumStringLists;
    for (const auto& [number, list] : mLists) {
        // An empty list at or above the minimum does not raise the count by itself, but it still
        // gets a record when a higher list has lines.
        if (!list.lines.empty() || number < kMinimumStringLists) listCount = std::max(listCount, number + 1);
    }

    std::vector<uint8_t>& out = files.definition;
    out.clear();
    uint8_t header[kXciHeaderSize];
    EncodeXciHeader(MakeXciHeader(static_cast<int32_t>(mTemplates.size()), dialogCount, screenCount, listCount),
                    header);
    Append(out, header, sizeof header);
    for (const ControlTemplate& t : mTemplates) {
        uint8_t bytes[kXciControlTemplateSize];
        EncodeXciControlTemplate(RecordFromControlTemplate(t), bytes);
        Append(out, bytes, sizeof bytes);
    }
    std::vector<uint8_t> dialogBytes(kXciDialogTemplateSize);
    for (int32_t n = 0; n < dialogCount; ++n) {
        const auto found = mDialogs.find(n);
        XciDialogTemplateRecord record{};
        if (found != mDialogs.end()) record = found->second;
        // Set for found and empty slots alike, so a gap in the numbering still carries its own
        // number.
        record.number = n;
        EncodeXciDialogTemplate(record, dialogBytes.data());
        Append(out, dialogBytes.data(), dialogBytes.size());
    }
    for (int32_t n = 0; n < screenCount; ++n) {
        const auto found = mScreens.find(n);
        ScreenTemplate screen;
        if (found != mScreens.end()) {
            screen = found->second;
        } else {
            // A number without a screen becomes a black backdrop.
            screen.kind = kBackdropBlack;
        }
        screen.number = n;
        uint8_t bytes[kXciScreenSize];
        EncodeXciScreen(RecordFromScreenTemplate(screen), bytes);
        Append(out, bytes, sizeof bytes);
    }
    std::string strings;
    for (int32_t n = 0; n < listCount; ++n) {
        const auto found = mLists.find(n);
        // A list that does not exist is recorded with no lines and adds nothing to the strings
        // file.
        const int32_t lines = found != mLists.end() ? static_cast<int32_t>(found->second.lines.size()) : 0;
        uint8_t bytes[kXciStringListSize];
        EncodeXciStringList(MakeXciStringListRecord(lines), bytes);
        Append(out, bytes, sizeof bytes);
        // Texts follow in list order and then line order, so the strings file matches the line
        // counts in the records.
        for (int32_t k = 0; k < lines; ++k) strings += XciLineForText(n, k, found->second.lines[k]) + "\r\n";
    }
    files.strings.assign(strings.begin(), strings.end());
}

bool Compiler::Run(InterfaceFiles& files) {
    // The parser may have filled the list already; only problems added from here on count.
    const size_t errorsBefore = mErrors.size();
    CollectStringLists();
    CollectTemplates();
    CollectDialogs();
    CollectScreens();
    // Counted after the Collect steps, because templates and dialogs add own texts to the lists.
    int32_t total = 0;
    for (const auto& [number, list] : mLists) total += static_cast<int32_t>(list.lines.size());
    if (total > kMaxStringLines) {
        mErrors.push_back("the string lists hold " + std::to_string(total) + " lines; the game reads at most " +
                          std::to_string(kMaxStringLines));
    }
    if (mErrors.size() != errorsBefore) return false;
    Encode(files);
    return true;
}

}  // namespace

bool CompileInterface(const InterfaceSourceSet& sources, InterfaceFiles& files, std::vector<std::string>& errors) {
    Compiler compiler(sources, errors);
    return compiler.Run(files);
}

// Reads only regular .txt files directly in the folder and parses them all into one set, so a
// dialog may use a template from another file.
bool CompileInterfaceFolder(const std::string& folder, InterfaceFiles& files, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> paths;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing, and the check after the loop reports it.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") paths.push_back(entry.path());
    }
    if (error) {
        errors.push_back("cannot list the interface sources in " + folder + ": " + error.message());
        return false;
    }
    // Directory order is unspecified. Sorting makes the template order and the numbering of own
    // texts the same on every run.
    std::sort(paths.begin(), paths.end());
    InterfaceSourceSet sources;
    bool parsed = true;
    for (const fs::path& path : paths) {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened leaves the stream failed without reaching its end.
        if (!in && !in.eof()) {
            errors.push_back("cannot read " + path.string());
            parsed = false;
            continue;
        }
        // The parser runs before parsed is tested, so every file reports its problems even after
        // an earlier one failed.
        parsed = ParseInterfaceSource(text, "interface/" + path.filename().string(), sources, errors) && parsed;
    }
    if (!parsed) return false;
    return CompileInterface(sources, files, errors);
}

// Compiles everything in memory first, so a source problem leaves both game files unwritten. The
// strings file is written only after the definition succeeded.
bool WriteInterface(ContentBuild& build) {
    InterfaceFiles files;
    std::vector<std::string> errors;
    if (!CompileInterfaceFolder(build.SourceFolder() + "/interface", files, errors)) {
        build.Fail(errors);
        return false;
    }
    return build.WriteGameFile(kDefinitionPath, files.definition) && build.WriteGameFile(kStringsPath, files.strings);
}
