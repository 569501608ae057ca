#pragma once
// The stored layout of "Vel4Int.xci" and "XCIStrings.txt", shared by the interface manager's
// reader and the content kit's interface compiler, so both lay records out the same way.
// Records are little-endian; bytes nobody reads are written as zeros.

#include "engine/ui/InterfaceRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char kXciSignature[] = "xci File 1.00";
inline constexpr size_t kXciHeaderSize = 308;
inline constexpr size_t kXciControlTemplateSize = 284;
inline constexpr size_t kXciDialogControlSize = 92;
inline constexpr size_t kXciDialogTemplateSize = 5940;
inline constexpr size_t kXciScreenSize = 236;
inline constexpr size_t kXciStringListSize = 44;

// Of each line of the strings file the first 80 characters count; of those the first 9 and the
// last (normally the line end) are dropped, so a text holds at most 70 characters.
inline constexpr size_t kXciStringLineLimit = 80;
inline constexpr size_t kXciStringPrefix = 9;
inline constexpr size_t kXciMaxStringText = 70;

#pragma pack(push, 1)
struct XciHeaderRecord {
    char signature[36];
    int32_t templateCount;
    int32_t dialogCount;
    int32_t screenCount;
    int32_t stringListCount;
    uint8_t unused52[256];
};
static_assert(sizeof(XciHeaderRecord) == kXciHeaderSize);

// The slots of a control template record, named by offset: what each holds depends on the kind
// (ControlTemplateFromRecord gives the meaning).
struct XciControlTemplateRecord {
    int32_t id;
    uint8_t unused4[32];
    int32_t kind;
    int32_t style;
    int32_t width;
    int32_t height;
    int32_t at52;
    int32_t at56;
    int32_t at60;
    int32_t at64;
    uint8_t unused68[20];
    int32_t at88;
    int32_t at92;
    int32_t at96;
    int32_t at100;
    int32_t at104;
    uint8_t unused108[16];
    int32_t at124;
    uint8_t unused128[12];
    int32_t at140;
    int32_t at144;
    int32_t at148;
    int32_t at152;
    int32_t at156;
    int32_t at160;
    int32_t at164;
    int32_t at168;
    uint8_t at172;
    uint8_t unused173[3];
    int32_t at176;
    int32_t at180;
    uint8_t at184;
    uint8_t at185;
    uint8_t at186;
    uint8_t unused187;
    int32_t at188;
    int32_t at192;
    int32_t at196;
    uint8_t unused200[12];
    int32_t at212;
    int32_t at216;
    int32_t at220;
    uint8_t unused224[8];
    int32_t at232;
    int32_t at236;
    uint8_t unused240[32];
    int32_t at272;
    int8_t at276;
    uint8_t unused277[3];
    int32_t at280;
};
static_assert(sizeof(XciControlTemplateRecord) == kXciControlTemplateSize);
static_assert(offsetof(XciControlTemplateRecord, at172) == 172);
static_assert(offsetof(XciControlTemplateRecord, at212) == 212);
static_assert(offsetof(XciControlTemplateRecord, at276) == 276);

struct XciDialogControlRecord {
    int32_t templateId;
    uint8_t unused4[32];
    int32_t subIndex;
    int32_t x;
    int32_t y;
    int32_t depth;
    int32_t tooltipList;
    uint8_t unused56[32];
    int32_t tooltipLine;
};
static_assert(sizeof(XciDialogControlRecord) == kXciDialogControlSize);

struct XciDialogTemplateRecord {
    int32_t number;
    uint8_t unused4[32];
    int32_t x;
    int32_t y;
    uint8_t moveEvents;
    uint8_t timerEvents;
    uint8_t unused46;
    uint8_t keyEvents;
    int32_t controlCount;
    XciDialogControlRecord controls[kMaxDialogControls];
};
static_assert(sizeof(XciDialogTemplateRecord) == kXciDialogTemplateSize);

struct XciScreenRecord {
    int32_t number;
    uint8_t unused4[32];
    int32_t kind;
    int32_t images[4];
    uint8_t unused56[128];
    uint8_t colours[3][4];
    uint8_t moveEvents;
    uint8_t timerEvents;
    uint8_t unused198;
    uint8_t keyEvents;
    int32_t templateId;
    uint8_t unused204[32];
};
static_assert(sizeof(XciScreenRecord) == kXciScreenSize);
static_assert(offsetof(XciScreenRecord, colours) == 184);

struct XciStringListRecord {
    uint8_t unused0[36];
    int32_t lineCount;
    uint8_t unused40[4];
};
static_assert(sizeof(XciStringListRecord) == kXciStringListSize);
#pragma pack(pop)

// Decoding reads every slot with explicit little-endian reads; encoding writes them back and
// zero-fills the bytes nobody reads.
XciHeaderRecord DecodeXciHeader(const uint8_t* bytes);
void EncodeXciHeader(const XciHeaderRecord& header, uint8_t* bytes);
XciControlTemplateRecord DecodeXciControlTemplate(const uint8_t* bytes);
void EncodeXciControlTemplate(const XciControlTemplateRecord& record, uint8_t* bytes);
XciDialogTemplateRecord DecodeXciDialogTemplate(const uint8_t* bytes);
void EncodeXciDialogTemplate(const XciDialogTemplateRecord& record, uint8_t* bytes);
XciScreenRecord DecodeXciScreen(const uint8_t* bytes);
void EncodeXciScreen(const XciScreenRecord& record, uint8_t* bytes);
XciStringListRecord DecodeXciStringList(const uint8_t* bytes);
void EncodeXciStringList(const XciStringListRecord& record, uint8_t* bytes);

// A header with the signature and the four counts.
XciHeaderRecord MakeXciHeader(int32_t templates, int32_t dialogs, int32_t screens, int32_t stringLists);
// The signature compared as a zero-terminated text within its field.
bool XciSignatureMatches(const XciHeaderRecord& header);

// A template from its record: id, kind and style, then the size and the fields of its kind.
// A kind above 7 keeps only id, kind and style. Texts are not resolved here.
ControlTemplate ControlTemplateFromRecord(const XciControlTemplateRecord& record);
// The record of a template: the fields of its kind at their offsets, every other byte zero.
XciControlTemplateRecord RecordFromControlTemplate(const ControlTemplate& controlTemplate);

// A dialog from its record; the control count must already be known to lie in 0 to 64. False
// when its control array cannot be made.
[[nodiscard]] bool DialogTemplateFromRecord(const XciDialogTemplateRecord& record, DialogTemplate& dialog);
// The record of a dialog; controls beyond 64 are not stored.
XciDialogTemplateRecord RecordFromDialogTemplate(const DialogTemplate& dialog);

ScreenTemplate ScreenTemplateFromRecord(const XciScreenRecord& record);
XciScreenRecord RecordFromScreenTemplate(const ScreenTemplate& screen);

XciStringListRecord MakeXciStringListRecord(int32_t lineCount);

// The text a line of the strings file holds (the line as read in text mode, line end included).
std::string XciTextFromLine(std::string_view line);
// The line (without its line end) that holds text: a nine-character prefix naming the list and
// line, then the text. The text must hold at most 70 characters and no line break.
std::string XciLineForText(int32_t list, int32_t line, std::string_view text);
