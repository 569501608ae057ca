/*
 * Reads the text sources of the interface into an InterfaceSourceSet. ParseInterfaceSource walks
 * the lines and collects the key lines of the open section; when the next header or the end of the
 * text closes it, the reader for that kind of section turns them into one record and appends it to
 * the set. The readers share a SectionReader, which converts values and adds each problem to the
 * caller's error list. Reading goes on after a problem, so one run can report many, and the set
 * may then hold incomplete records. Whether the ids and string lists that are named exist is not
 * checked here.
 */
#include "content/kit/InterfaceSource.h"

#include "content/kit/SourceLines.h"

#include <charconv>
#include <cstring>
#include <map>
#include <utility>

namespace {

// ---- Words of the source ----------------------------------------------------------------------

struct NamedValue {
    const char* name;
    int32_t value;
};

constexpr NamedValue kKinds[] = {
    {"button", kControlButton}, {"edit", kControlEditBox},       {"scrollbar", kControlScrollBar},
    {"list", kControlListBox},  {"label", kControlLabel},        {"progress", kControlProgressBar},
    {"shape", kControlShape},   {"picture", kControlPicture},
};

// Styles hang under their kind because the words repeat: "text" is one style for a button and
// another for a list, and "owner" fits both a list and a picture.
struct KindStyles {
    int32_t kind;
    std::vector<NamedValue> styles;
};

const std::vector<KindStyles>& StyleTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<KindStyles> table = {
        {kControlButton,
         {{"radio", kStyleRadioButton},
          {"check", kStyleCheckBox},
          {"strip", kStyleImageStrip},
          {"picture", kStylePictureButton},
          {"text", kStyleTextButton},
          {"invisible", kStyleInvisibleButton}}},
        {kControlEditBox, {{"single", kStyleEditSingleLine}, {"multi", kStyleEditMultiLine}}},
        {kControlScrollBar, {{"vertical", kStyleScrollVertical}, {"horizontal", kStyleScrollHorizontal}}},
        {kControlListBox, {{"text", kStyleListText}, {"owner", kStyleListOwnerDrawn}}},
        {kControlLabel, {{"plain", kStyleLabel}, {"alternate", kStyleLabelAlternate}}},
        {kControlProgressBar, {{"down", kStyleProgressDownward}, {"right", kStyleProgressRightward}}},
        {kControlShape,
         {{"pixel", kStyleShapePixel},
          {"outline", kStyleShapeOutline},
          {"fill", kStyleShapeFilled},
          {"bevel", kStyleShapeBevel},
          {"gradient", kStyleShapeGradient}}},
        {kControlPicture,
         {{"image", kStylePictureImage}, {"animation", kStylePictureAnimation}, {"owner", kStylePictureOwnerDrawn}}},
    };
    return table;
}

constexpr NamedValue kBackdrops[] = {
    {"image", kBackdropImage}, {"animation", kBackdropAnimation}, {"colour", kBackdropColour},
    {"empty", kBackdropEmpty}, {"black", kBackdropBlack},         {"gradient", kBackdropGradient},
};

// The keys a template of each kind takes, besides kind, style and size.
const std::map<int32_t, std::vector<std::string>>& TemplateKeys() {
    // This table and the chain of key tests in ReadTemplate must change together. A key listed
    // here without a branch there would be accepted and silently ignored; a branch without an
    // entry here is never reached, because the key is refused first.
    static const std::map<int32_t, std::vector<std::string>> keys = {
        {kControlButton, {"image", "fonts", "text", "tooltip", "hotkey", "group"}},
        {kControlEditBox,
         {"background", "frame", "caret", "font", "partner", "maxlength", "numeric", "readonly", "range"}},
        {kControlScrollBar, {"image", "range", "page", "keyboard"}},
        {kControlListBox, {"fonts", "background", "background-image", "frame", "selection", "scrollbar", "rowheight"}},
        {kControlLabel, {"text", "font"}},
        {kControlProgressBar, {"image", "font", "text-at", "picture-at"}},
        {kControlShape, {"colours"}},
        {kControlPicture, {"image", "animation", "source", "part"}},
    };
    return keys;
}

// The result is a view into text and lasts only as long as those characters do. A carriage return
// is dropped at the end only, which lets lines with CR LF ends read like the others.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        // Trailing blanks lead here with nothing left. Without this test an empty word would be
        // added and the word counts the callers compare would be one too high.
        if (at >= text.size()) break;
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole text must be one decimal number: from_chars stops at the first character that does not
// fit, so "12x" fails the end test, and a number beyond 32 bits fails on the status. A leading
// plus sign is refused too. After a failure value may have changed: "12x" leaves 12 in it.
bool ParseInt(std::string_view text, int32_t& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

// ---- One section being read -------------------------------------------------------------------

struct KeyLine {
    std::string key;
    std::string value;
    // Source name and line number, such as "main.txt:12", put in front of messages about this
    // line.
    std::string where;
};

// Converts the values of key lines into typed fields. A method that returns false has already
// reported the problem, so callers add no message of their own and may drop the result when
// nothing else depends on it.
class SectionReader {
public:
    SectionReader(std::vector<std::string>& errors) : mErrors(errors) {}

    void Fail(const std::string& where, const std::string& message) { mErrors.push_back(where + ": " + message); }

    // The word count is compared before anything is written, so out needs room for count numbers
    // and no more. It can be left half filled: "640 x" with a count of 2 stores 640 in out[0]
    // before the second word fails. Callers with separate fields therefore read into a local array
    // and copy on success.
    bool Numbers(const KeyLine& line, size_t count, int32_t* out) {
        const std::vector<std::string_view> words = Words(line.value);
        bool ok = words.size() == count;
        for (size_t i = 0; ok && i < count; ++i) ok = ParseInt(words[i], out[i]);
        if (!ok) Fail(line.where, line.key + " takes " + std::to_string(count) + " number(s), not \"" + line.value + "\"");
        return ok;
    }

    bool Number(const KeyLine& line, int32_t& out) { return Numbers(line, 1, &out); }

    // The words are matched exactly, in lower case; out keeps its old value when neither form
    // fits.
    bool Flag(const KeyLine& line, uint8_t& out) {
        if (line.value == "yes" || line.value == "1") {
            out = 1;
        } else if (line.value == "no" || line.value == "0") {
            out = 0;
        } else {
            Fail(line.where, line.key + " takes yes or no, not \"" + line.value + "\"");
            return false;
        }
        return true;
    }

    // "r g b" or "none" (magenta, the colour that is not drawn).
    bool Colour(const std::string& where, const std::string& key, std::string_view text, InterfaceColour& out) {
        text = Trim(text);
        if (text == "none") {
            out = kNoColour;
            return true;
        }
        const std::vector<std::string_view> words = Words(text);
        int32_t rgb[3] = {};
        bool ok = words.size() == 3;
        // The range is tested while the numbers are still 32 bits wide. After the narrowing below,
        // 256 would have become 0 and passed unnoticed.
        for (size_t i = 0; ok && i < 3; ++i) ok = ParseInt(words[i], rgb[i]) && rgb[i] >= 0 && rgb[i] <= 255;
        if (!ok) {
            Fail(where, key + " takes a colour as three numbers 0-255 or none, not \"" + std::string(text) + "\"");
            return false;
        }
        out = {static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2]), 0};
        return true;
    }

    // Up to max colours separated by commas.
    bool Colours(const KeyLine& line, InterfaceColour* out, size_t max) {
        // The value is cut at each comma: "10 20 30, none" fills out[0] and out[1] and leaves
        // later entries as they were. An empty part, as after a trailing comma, makes the line
        // fail.
        std::string_view rest = line.value;
        size_t count = 0;
        while (true) {
            const size_t comma = rest.find(',');
            const std::string_view part = rest.substr(0, comma);
            // Tested before the write, so with max 3 a fourth part is refused instead of landing
            // behind the array.
            if (count == max) {
                Fail(line.where, line.key + " takes at most " + std::to_string(max) + " colours");
                return false;
            }
            if (!Colour(line.where, line.key, part, out[count++])) return false;
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
        return true;
    }

    // A quoted text of its own, or "list line".
    bool Text(const KeyLine& line, std::string_view value, InterfaceTextRef& out) {
        value = Trim(value);
        out.where = line.where;
        // Set before the value is checked, so a text that fails to parse still counts as present.
        out.present = true;
        if (!value.empty() && value.front() == '"') {
            // A lone quote mark is both the first and the last character, hence the length test.
            // Two quote marks with nothing between them are accepted and give an empty text of its
            // own.
            if (value.size() < 2 || value.back() != '"') {
                Fail(line.where, line.key + ": a quoted text must end with a quote");
                return false;
            }
            out.own = true;
            out.text = std::string(value.substr(1, value.size() - 2));
            if (out.text.find('"') != std::string::npos) {
                Fail(line.where, line.key + ": a quoted text cannot hold a quote");
                return false;
            }
            return true;
        }
        const std::vector<std::string_view> words = Words(value);
        if (words.size() != 2 || !ParseInt(words[0], out.list) || !ParseInt(words[1], out.line) || out.list < 0 ||
            out.line < 0) {
            Fail(line.where, line.key + " takes a quoted text or a string list and a line, not \"" +
                                 std::string(value) + "\"");
            return false;
        }
        return true;
    }

    // Flags are only set, never cleared, so several events lines add up and an empty value changes
    // nothing. Words in front of an unknown one keep their effect.
    bool Events(const KeyLine& line, uint8_t& move, uint8_t& timer, uint8_t& keys) {
        for (std::string_view word : Words(line.value)) {
            if (word == "move") {
                move = 1;
            } else if (word == "timer") {
                timer = 1;
            } else if (word == "keys") {
                keys = 1;
            } else {
                Fail(line.where, "events are move, timer and keys, not \"" + std::string(word) + "\"");
                return false;
            }
        }
        return true;
    }

private:
    // A reference to the caller's list, which must outlive the reader.
    std::vector<std::string>& mErrors;
};

// A word that matches no name is tried as a number, so a source may give the value itself. Such a
// number is not compared with the table; callers must check its range. A word that is neither
// gives 0 with found false, so the result means nothing until found is tested.
int32_t LookUp(const NamedValue* table, size_t count, std::string_view word, bool& found) {
    for (size_t i = 0; i < count; ++i) {
        if (word == table[i].name) {
            found = true;
            return table[i].value;
        }
    }
    int32_t number = 0;
    found = ParseInt(word, number);
    return number;
}

// ---- Sections ---------------------------------------------------------------------------------

void ReadTemplate(int32_t id, const std::string& where, const std::vector<KeyLine>& lines, SectionReader& reader,
                  InterfaceSourceSet& set) {
    InterfaceTemplateSource source;
    source.where = where;
    ControlTemplate& t = source.controlTemplate;
    t.id = id;
    // These point into lines, which must not change while the template is being read.
    const KeyLine* kindLine = nullptr;
    const KeyLine* styleLine = nullptr;
    // Kind and style are picked out in a pass of their own because the kind decides which styles
    // and keys are valid. The source may thus write its keys in any order, and of two kind lines
    // the last one counts.
    for (const KeyLine& line : lines) {
        if (line.key == "kind") kindLine = &line;
        if (line.key == "style") styleLine = &line;
    }
    if (kindLine == nullptr || styleLine == nullptr) {
        reader.Fail(where, "a template needs a kind and a style");
        return;
    }
    bool found = false;
    t.kind = LookUp(kKinds, std::size(kKinds), kindLine->value, found);
    // Needed for kinds given as numbers, which LookUp passes through unchecked.
    if (!found || t.kind < 0 || t.kind >= kControlKindCount) {
        reader.Fail(kindLine->where, "unknown kind \"" + kindLine->value + "\"");
        return;
    }
    for (const KindStyles& entry : StyleTable()) {
        if (entry.kind != t.kind) continue;
        t.style = LookUp(entry.styles.data(), entry.styles.size(), styleLine->value, found);
        bool listed = false;
        for (const NamedValue& style : entry.styles) listed = listed || style.value == t.style;
        // Both tests are needed: an unknown word comes back as 0, which could equal a listed
        // style, and a number may parse well yet belong to no style of this kind.
        if (!found || !listed) {
            reader.Fail(styleLine->where, "unknown style \"" + styleLine->value + "\" for a " + kindLine->value);
            return;
        }
    }

    // The lookup throws for a kind without an entry, so a new kind needs a row in TemplateKeys as
    // well as in StyleTable.
    const std::vector<std::string>& allowed = TemplateKeys().at(t.kind);
    for (const KeyLine& line : lines) {
        const std::string& key = line.key;
        if (key == "kind" || key == "style") continue;
        // Taken by every kind, so it is handled before the list of allowed keys is consulted.
        if (key == "size") {
            int32_t size[2] = {};
            if (reader.Numbers(line, 2, size)) {
                t.width = size[0];
                t.height = size[1];
                if (t.width <= 0 || t.height <= 0) reader.Fail(line.where, "a size must be positive");
            }
            continue;
        }
        bool takes = false;
        for (const std::string& name : allowed) takes = takes || name == key;
        if (!takes) {
            reader.Fail(line.where, "a " + kindLine->value + " takes no \"" + key + "\"");
            continue;
        }
        // Both keys fill the same field. If a picture gives image and animation, the later line
        // wins.
        if (key == "image" || key == "animation") {
            (void)reader.Number(line, t.image);
        } else if (key == "fonts") {
            // The same key has two shapes: a button takes three fonts (normal, hover, disabled), a
            // list takes two (row, selected row).
            if (t.kind == kControlButton) {
                int32_t fonts[3] = {};
                if (reader.Numbers(line, 3, fonts)) {
                    t.fontNormal = fonts[0];
                    t.fontHover = fonts[1];
                    t.fontDisabled = fonts[2];
                }
            } else {
                int32_t fonts[2] = {};
                if (reader.Numbers(line, 2, fonts)) {
                    t.rowFont = fonts[0];
                    t.selectedFont = fonts[1];
                }
            }
        } else if (key == "font") {
            (void)reader.Number(line, t.font);
        } else if (key == "text") {
            (void)reader.Text(line, line.value, source.text);
        } else if (key == "tooltip") {
            (void)reader.Text(line, line.value, source.tooltip);
        } else if (key == "hotkey") {
            int32_t code = 0;
            if (reader.Number(line, code)) {
                // Checked before the cast to the signed byte that stores it; 200, for example,
                // would otherwise turn into -56.
                if (code < -128 || code > 127 || code == 0) {
                    reader.Fail(line.where, "a hot key is a key code from -128 to 127 other than 0");
                } else {
                    t.hotKey = static_cast<int8_t>(code);
                }
            }
        } else if (key == "group") {
            (void)reader.Number(line, t.radioGroup);
        } else if (key == "background") {
            (void)reader.Colour(line.where, key, line.value, t.backColour);
        } else if (key == "frame") {
            (void)reader.Colour(line.where, key, line.value, t.frameColour);
        } else if (key == "caret") {
            (void)reader.Colour(line.where, key, line.value, t.caretColour);
        } else if (key == "selection") {
            (void)reader.Colour(line.where, key, line.value, t.selectColour);
        } else if (key == "background-image") {
            (void)reader.Number(line, t.backImage);
        } else if (key == "partner") {
            // A flag of its own records that a partner was given, because template ids may be 0 or
            // negative and no id is left to mean "none". The scroll bar of a list works the same
            // way.
            if (reader.Number(line, t.partnerId)) t.hasPartner = 1;
        } else if (key == "scrollbar") {
            if (reader.Number(line, t.scrollBarId)) t.hasScrollBar = 1;
        } else if (key == "maxlength") {
            (void)reader.Number(line, t.maxLength);
        } else if (key == "numeric") {
            (void)reader.Flag(line, t.numeric);
        } else if (key == "readonly") {
            (void)reader.Flag(line, t.readOnly);
        } else if (key == "keyboard") {
            (void)reader.Flag(line, t.keyboard);
        } else if (key == "range") {
            int32_t range[2] = {};
            if (reader.Numbers(line, 2, range)) {
                // Edit boxes and scroll bars keep their limits in different fields. Equal ends are
                // accepted; only a reversed pair such as "10 1" is reported, and it is stored all
                // the same.
                if (t.kind == kControlEditBox) {
                    t.minNumber = range[0];
                    t.maxNumber = range[1];
                } else {
                    t.minimum = range[0];
                    t.maximum = range[1];
                }
                if (range[0] > range[1]) reader.Fail(line.where, "a range runs from its lower end to its upper end");
            }
        } else if (key == "page") {
            (void)reader.Number(line, t.pageStep);
        } else if (key == "rowheight") {
            if (reader.Number(line, t.rowHeight) && t.rowHeight <= 0) {
                reader.Fail(line.where, "a row height must be positive");
            }
        } else if (key == "text-at") {
            int32_t at[2] = {};
            if (reader.Numbers(line, 2, at)) {
                t.textX = at[0];
                t.textY = at[1];
            }
        } else if (key == "picture-at") {
            int32_t at[2] = {};
            if (reader.Numbers(line, 2, at)) {
                t.pictureX = at[0];
                t.pictureY = at[1];
            }
        } else if (key == "colours") {
            (void)reader.Colours(line, t.colours, 3);
        } else if (key == "source") {
            int32_t at[2] = {};
            if (reader.Numbers(line, 2, at)) {
                t.sourceX = at[0];
                t.sourceY = at[1];
            }
        } else if (key == "part") {
            int32_t part[2] = {};
            if (reader.Numbers(line, 2, part)) {
                t.partWidth = part[0];
                t.partHeight = part[1];
            }
        }
    }
    // Waits until all keys are read, since the size may stand on any line. A size line with a zero
    // in it is reported at that line and once more here.
    if (t.width <= 0 || t.height <= 0) reader.Fail(where, "a template needs a size");
    if (t.kind == kControlListBox) {
        if (t.rowHeight <= 0) reader.Fail(where, "a list needs a row height");
        // Derived from two keys, so it cannot be settled until both may have been seen. A
        // background image wins over a colour; with no image and the undrawn colour the mode is 0.
        t.backMode = t.backImage != 0 ? kListBackgroundImage
                                       : (IsNoColour(t.backColour) ? 0 : kListBackgroundColour);
    }
    // Reached even when single keys were wrong. Only a missing or unknown kind or style keeps a
    // template out of the set.
    set.templates.push_back(std::move(source));
}

void ReadDialog(int32_t number, const std::string& where, const std::vector<KeyLine>& lines, SectionReader& reader,
                InterfaceSourceSet& set) {
    InterfaceDialogSource dialog;
    dialog.number = number;
    dialog.where = where;
    for (const KeyLine& line : lines) {
        if (line.key == "position") {
            int32_t at[2] = {};
            if (reader.Numbers(line, 2, at)) {
                dialog.x = at[0];
                dialog.y = at[1];
            }
        } else if (line.key == "events") {
            (void)reader.Events(line, dialog.moveEvents, dialog.timerEvents, dialog.keyEvents);
        } else if (line.key == "control") {
            InterfaceControlSource control;
            control.where = line.where;
            std::string_view value = line.value;
            // Cuts a value such as 20901 0 340 300 10 tooltip "Quit" at the first " tooltip ", so
            // the word may occur again inside the text. It needs a space on both sides: after a
            // tab it would count as a sixth word and fail the test for five numbers.
            const size_t tooltip = value.find(" tooltip ");
            const std::string_view place = tooltip == std::string_view::npos ? value : value.substr(0, tooltip);
            int32_t numbers[5] = {};
            const std::vector<std::string_view> words = Words(place);
            bool ok = words.size() == 5;
            for (size_t i = 0; ok && i < 5; ++i) ok = ParseInt(words[i], numbers[i]);
            // A control that cannot be read is left out, while the dialog and its other controls
            // are kept and checked further.
            if (!ok) {
                reader.Fail(line.where, "a control is a template id, sub-index, x, y and depth, then optionally "
                                        "tooltip and its text");
                continue;
            }
            control.templateId = numbers[0];
            control.subIndex = numbers[1];
            control.x = numbers[2];
            control.y = numbers[3];
            control.depth = numbers[4];
            if (tooltip != std::string_view::npos &&
                !reader.Text(line, value.substr(tooltip + std::strlen(" tooltip ")), control.tooltip)) {
                continue;
            }
            // Controls stay in the order in which the source lists them.
            dialog.controls.push_back(std::move(control));
        } else {
            reader.Fail(line.where, "a dialog takes position, events and control, not \"" + line.key + "\"");
        }
    }
    set.dialogs.push_back(std::move(dialog));
}

void ReadScreen(int32_t number, const std::string& where, const std::vector<KeyLine>& lines, SectionReader& reader,
                InterfaceSourceSet& set) {
    InterfaceScreenSource source;
    source.where = where;
    ScreenTemplate& screen = source.screen;
    screen.number = number;
    // No valid backdrop is negative, so -1 still standing after the loop shows that the key was
    // missing.
    screen.kind = -1;
    for (const KeyLine& line : lines) {
        if (line.key == "backdrop") {
            bool found = false;
            screen.kind = LookUp(kBackdrops, std::size(kBackdrops), line.value, found);
            // A misspelt word leaves kind at 0, not -1, so it is reported here without a second
            // message about a missing backdrop.
            if (!found || screen.kind < kBackdropImage || screen.kind > kBackdropGradient) {
                reader.Fail(line.where, "unknown backdrop \"" + line.value + "\"");
            }
        } else if (line.key == "images") {
            const std::vector<std::string_view> words = Words(line.value);
            // One number stands for all screen widths: "images = 5" fills each slot with 5. Any
            // other count goes through the check for exactly four.
            if (words.size() == 1) {
                int32_t image = 0;
                if (reader.Number(line, image)) {
                    for (int32_t& slot : screen.images) slot = image;
                }
            } else {
                (void)reader.Numbers(line, 4, screen.images);
            }
        } else if (line.key == "colours") {
            (void)reader.Colours(line, screen.colours, 3);
        } else if (line.key == "events") {
            (void)reader.Events(line, screen.moveEvents, screen.timerEvents, screen.keyEvents);
        } else if (line.key == "template") {
            (void)reader.Number(line, screen.templateId);
        } else {
            reader.Fail(line.where,
                        "a screen takes backdrop, images, colours, events and template, not \"" + line.key + "\"");
        }
    }
    if (screen.kind < 0) reader.Fail(where, "a screen needs a backdrop");
    set.screens.push_back(std::move(source));
}

void ReadStrings(int32_t number, const std::string& where, const std::vector<KeyLine>& lines, SectionReader& reader,
                 InterfaceSourceSet& set) {
    InterfaceStringsSource strings;
    strings.number = number;
    strings.where = where;
    for (const KeyLine& line : lines) {
        if (line.key != "line") {
            reader.Fail(line.where, "a string list takes only line, not \"" + line.key + "\"");
            continue;
        }
        std::string_view text = line.value;
        // The value has already lost its outer blanks, so quotes are the way to keep leading or
        // trailing spaces in a line. Just the outer pair is removed; quote marks inside stay, and
        // a value without quotes is taken as it is.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        strings.lines.emplace_back(text);
    }
    if (strings.lines.size() > static_cast<size_t>(kMaxStringListLines)) {
        reader.Fail(where, "a string list holds at most 8 lines");
    }
    set.strings.push_back(std::move(strings));
}

}  // namespace

bool ParseInterfaceSource(std::string_view text, const std::string& sourceName, InterfaceSourceSet& set,
                          std::vector<std::string>& errors) {
    // The list may already hold messages from other sources; the result depends only on those
    // added by this call.
    const size_t errorsBefore = errors.size();
    SectionReader reader(errors);
    // Empty while no section is open. Both close and the test for stray keys rely on this.
    std::string kind;
    int32_t number = 0;
    std::string sectionWhere;
    std::vector<KeyLine> lines;

    // Hands the collected lines to the reader of the open section and resets the state. With no
    // section open it does nothing, so it can be called before the first header and after a bad
    // one.
    auto close = [&]() {
        if (kind.empty()) return;
        if (kind == "template") {
            ReadTemplate(number, sectionWhere, lines, reader, set);
        } else if (kind == "dialog") {
            ReadDialog(number, sectionWhere, lines, reader, set);
        } else if (kind == "screen") {
            ReadScreen(number, sectionWhere, lines, reader, set);
        } else {
            // The header check lets four words through, so what remains here is a string list.
            ReadStrings(number, sectionWhere, lines, reader, set);
        }
        kind.clear();
        // Without this the keys of one section would be read again as part of the next.
        lines.clear();
    };

    SourceLines sourceLines(text);
    std::string_view sourceLine;
    while (sourceLines.Next(sourceLine)) {
        const size_t lineNumber = sourceLines.Number();
        const std::string_view line = Trim(sourceLine);
        // A '#' starts a note only as the first character after blanks; further along it belongs
        // to the value.
        if (line.empty() || line.front() == '#') continue;
        const std::string where = sourceName + ":" + std::to_string(lineNumber);
        if (line.front() == '[') {
            // Must come before the header is parsed: ParseInt writes into number, which the
            // section being closed still needs as its own.
            close();
            const std::vector<std::string_view> words =
                line.back() == ']' ? Words(line.substr(1, line.size() - 2)) : std::vector<std::string_view>{};
            // After a bad header kind stays empty, so each key line below it is reported as
            // outside any section until a good header follows.
            if (words.size() != 2 || !ParseInt(words[1], number) ||
                (words[0] != "template" && words[0] != "dialog" && words[0] != "screen" && words[0] != "strings")) {
                reader.Fail(where, "a section is [template N], [dialog N], [screen N] or [strings N]");
                continue;
            }
            // Template ids may be negative; the other three kinds are refused below 0.
            if (number < 0 && words[0] != "template") {
                reader.Fail(where, "dialog, screen and string list numbers start at 0");
                continue;
            }
            kind = std::string(words[0]);
            sectionWhere = where;
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            reader.Fail(where, "expected \"key = value\"");
            continue;
        }
        if (kind.empty()) {
            reader.Fail(where, "a key outside any section");
            continue;
        }
        lines.push_back({std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))), where});
    }
    // No header follows the last section, so it has to be closed here or it would be lost.
    close();
    return errors.size() == errorsBefore;
}
