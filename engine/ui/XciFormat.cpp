/*
 * Converts interface data between three forms: raw file bytes, fixed-layout records, and the
 * templates used at run time. The Decode and Encode functions move fields between bytes and
 * records by offset, without judging the values; the FromRecord and RecordFrom functions then give
 * the slots their meaning. A control record's numbered slots mean different things for different
 * control kinds, so the two control switches must stay mirror images. The byte functions take no
 * length, so the caller must supply a buffer as large as the whole record. Two helpers at the end
 * add and strip the prefix of a string line.
 */
#include "engine/ui/XciFormat.h"

#include "engine/core/LittleEndian.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

namespace {

// Reads or writes one slot of a record, found by its offset in the packed struct.
#define XCI_READ(record, bytes, field) (record).field = LoadI32((bytes) + offsetof(decltype(record), field))
// The encoders receive the record as a const reference, and offsetof needs the bare struct type,
// hence remove_cvref_t. The decoders work on a local record and can use decltype directly.
#define XCI_WRITE(record, bytes, field) StoreI32((bytes) + offsetof(std::remove_cvref_t<decltype(record)>, field), (record).field)
// Copies as many bytes as the field occupies, so it serves single-byte flags and also the whole
// colour array of a screen record.
#define XCI_READ_BYTE(record, bytes, field) \
    std::memcpy(&(record).field, (bytes) + offsetof(decltype(record), field), sizeof((record).field))
#define XCI_WRITE_BYTE(record, bytes, field) \
    std::memcpy((bytes) + offsetof(std::remove_cvref_t<decltype(record)>, field), &(record).field, sizeof((record).field))

// Red sits in the lowest byte: slot 0x00804020 gives red 0x20, green 0x40 and blue 0x80. The top
// byte is kept in unused, but SlotFromColour does not write it back.
InterfaceColour ColourFromSlot(int32_t slot) {
    const uint32_t bits = static_cast<uint32_t>(slot);
    InterfaceColour colour;
    colour.red = static_cast<uint8_t>(bits);
    colour.green = static_cast<uint8_t>(bits >> 8);
    colour.blue = static_cast<uint8_t>(bits >> 16);
    colour.unused = static_cast<uint8_t>(bits >> 24);
    return colour;
}

// The fourth byte is not read; a writer stores zero there.
int32_t SlotFromColour(const InterfaceColour& colour) {
    return static_cast<int32_t>(static_cast<uint32_t>(colour.red) | (static_cast<uint32_t>(colour.green) << 8) |
                                (static_cast<uint32_t>(colour.blue) << 16));
}

InterfaceColour ColourFromBytes(const uint8_t bytes[4]) { return {bytes[0], bytes[1], bytes[2], bytes[3]}; }

// Stores zero in the fourth byte just as SlotFromColour does, so both colour encodings agree on
// it.
void BytesFromColour(const InterfaceColour& colour, uint8_t bytes[4]) {
    bytes[0] = colour.red;
    bytes[1] = colour.green;
    bytes[2] = colour.blue;
    bytes[3] = 0;
}

XciDialogControlRecord DecodeDialogControl(const uint8_t* bytes) {
    XciDialogControlRecord record{};
    XCI_READ(record, bytes, templateId);
    XCI_READ(record, bytes, subIndex);
    XCI_READ(record, bytes, x);
    XCI_READ(record, bytes, y);
    XCI_READ(record, bytes, depth);
    XCI_READ(record, bytes, tooltipList);
    XCI_READ(record, bytes, tooltipLine);
    return record;
}

void EncodeDialogControl(const XciDialogControlRecord& record, uint8_t* bytes) {
    // Cleared first so that any byte without a field of its own is written as zero rather than as
    // whatever the buffer held.
    std::memset(bytes, 0, kXciDialogControlSize);
    XCI_WRITE(record, bytes, templateId);
    XCI_WRITE(record, bytes, subIndex);
    XCI_WRITE(record, bytes, x);
    XCI_WRITE(record, bytes, y);
    XCI_WRITE(record, bytes, depth);
    XCI_WRITE(record, bytes, tooltipList);
    XCI_WRITE(record, bytes, tooltipLine);
}

}  // namespace

XciHeaderRecord DecodeXciHeader(const uint8_t* bytes) {
    XciHeaderRecord header{};
    // The signature is copied as raw bytes and may lack a terminator; XciSignatureMatches deals
    // with that.
    std::memcpy(header.signature, bytes, sizeof header.signature);
    XCI_READ(header, bytes, templateCount);
    XCI_READ(header, bytes, dialogCount);
    XCI_READ(header, bytes, screenCount);
    XCI_READ(header, bytes, stringListCount);
    return header;
}

void EncodeXciHeader(const XciHeaderRecord& header, uint8_t* bytes) {
    std::memset(bytes, 0, kXciHeaderSize);
    std::memcpy(bytes, header.signature, sizeof header.signature);
    XCI_WRITE(header, bytes, templateCount);
    XCI_WRITE(header, bytes, dialogCount);
    XCI_WRITE(header, bytes, screenCount);
    XCI_WRITE(header, bytes, stringListCount);
}

XciHeaderRecord MakeXciHeader(int32_t templates, int32_t dialogs, int32_t screens, int32_t stringLists) {
    XciHeaderRecord header{};
    // sizeof includes the terminator that XciSignatureMatches looks for, and the rest of the field
    // is already zero from the initialiser.
    std::memcpy(header.signature, kXciSignature, sizeof kXciSignature);
    header.templateCount = templates;
    header.dialogCount = dialogs;
    header.screenCount = screens;
    header.stringListCount = stringLists;
    return header;
}

bool XciSignatureMatches(const XciHeaderRecord& header) {
    // strcmp would run on past the field if the signature had no terminator, so one is looked for
    // first. Bytes after the terminator do not affect the result.
    const void* end = std::memchr(header.signature, 0, sizeof header.signature);
    if (end == nullptr) return false;
    return std::strcmp(header.signature, kXciSignature) == 0;
}

// Reads the numbered slots whatever the kind, leaving ControlTemplateFromRecord to pick the ones
// that matter. Bytes outside the slots named here are dropped, so they do not survive a decode and
// encode.
XciControlTemplateRecord DecodeXciControlTemplate(const uint8_t* bytes) {
    XciControlTemplateRecord r{};
    XCI_READ(r, bytes, id);
    XCI_READ(r, bytes, kind);
    XCI_READ(r, bytes, style);
    XCI_READ(r, bytes, width);
    XCI_READ(r, bytes, height);
    XCI_READ(r, bytes, at52);
    XCI_READ(r, bytes, at56);
    XCI_READ(r, bytes, at60);
    XCI_READ(r, bytes, at64);
    XCI_READ(r, bytes, at88);
    XCI_READ(r, bytes, at92);
    XCI_READ(r, bytes, at96);
    XCI_READ(r, bytes, at100);
    XCI_READ(r, bytes, at104);
    XCI_READ(r, bytes, at124);
    XCI_READ(r, bytes, at140);
    XCI_READ(r, bytes, at144);
    XCI_READ(r, bytes, at148);
    XCI_READ(r, bytes, at152);
    XCI_READ(r, bytes, at156);
    XCI_READ(r, bytes, at160);
    XCI_READ(r, bytes, at164);
    XCI_READ(r, bytes, at168);
    XCI_READ_BYTE(r, bytes, at172);
    XCI_READ(r, bytes, at176);
    XCI_READ(r, bytes, at180);
    // These flags are single bytes next to each other; reading one as a 32-bit slot would pull its
    // neighbours in.
    XCI_READ_BYTE(r, bytes, at184);
    XCI_READ_BYTE(r, bytes, at185);
    XCI_READ_BYTE(r, bytes, at186);
    XCI_READ(r, bytes, at188);
    XCI_READ(r, bytes, at192);
    XCI_READ(r, bytes, at196);
    XCI_READ(r, bytes, at212);
    XCI_READ(r, bytes, at216);
    XCI_READ(r, bytes, at220);
    XCI_READ(r, bytes, at232);
    XCI_READ(r, bytes, at236);
    XCI_READ(r, bytes, at272);
    XCI_READ_BYTE(r, bytes, at276);
    XCI_READ(r, bytes, at280);
    return r;
}

// Must list the same fields, with the same widths, as DecodeXciControlTemplate; a field missing
// here would be written as zero by the clearing below.
void EncodeXciControlTemplate(const XciControlTemplateRecord& r, uint8_t* bytes) {
    std::memset(bytes, 0, kXciControlTemplateSize);
    XCI_WRITE(r, bytes, id);
    XCI_WRITE(r, bytes, kind);
    XCI_WRITE(r, bytes, style);
    XCI_WRITE(r, bytes, width);
    XCI_WRITE(r, bytes, height);
    XCI_WRITE(r, bytes, at52);
    XCI_WRITE(r, bytes, at56);
    XCI_WRITE(r, bytes, at60);
    XCI_WRITE(r, bytes, at64);
    XCI_WRITE(r, bytes, at88);
    XCI_WRITE(r, bytes, at92);
    XCI_WRITE(r, bytes, at96);
    XCI_WRITE(r, bytes, at100);
    XCI_WRITE(r, bytes, at104);
    XCI_WRITE(r, bytes, at124);
    XCI_WRITE(r, bytes, at140);
    XCI_WRITE(r, bytes, at144);
    XCI_WRITE(r, bytes, at148);
    XCI_WRITE(r, bytes, at152);
    XCI_WRITE(r, bytes, at156);
    XCI_WRITE(r, bytes, at160);
    XCI_WRITE(r, bytes, at164);
    XCI_WRITE(r, bytes, at168);
    XCI_WRITE_BYTE(r, bytes, at172);
    XCI_WRITE(r, bytes, at176);
    XCI_WRITE(r, bytes, at180);
    XCI_WRITE_BYTE(r, bytes, at184);
    XCI_WRITE_BYTE(r, bytes, at185);
    XCI_WRITE_BYTE(r, bytes, at186);
    XCI_WRITE(r, bytes, at188);
    XCI_WRITE(r, bytes, at192);
    XCI_WRITE(r, bytes, at196);
    XCI_WRITE(r, bytes, at212);
    XCI_WRITE(r, bytes, at216);
    XCI_WRITE(r, bytes, at220);
    XCI_WRITE(r, bytes, at232);
    XCI_WRITE(r, bytes, at236);
    XCI_WRITE(r, bytes, at272);
    XCI_WRITE_BYTE(r, bytes, at276);
    XCI_WRITE(r, bytes, at280);
}

XciDialogTemplateRecord DecodeXciDialogTemplate(const uint8_t* bytes) {
    XciDialogTemplateRecord record{};
    XCI_READ(record, bytes, number);
    XCI_READ(record, bytes, x);
    XCI_READ(record, bytes, y);
    XCI_READ_BYTE(record, bytes, moveEvents);
    XCI_READ_BYTE(record, bytes, timerEvents);
    XCI_READ_BYTE(record, bytes, keyEvents);
    XCI_READ(record, bytes, controlCount);
    // The table has a fixed kMaxDialogControls entries in the file, so all of them are decoded
    // whatever controlCount says. Entry 3 starts three control sizes after the start of the table.
    for (int32_t i = 0; i < kMaxDialogControls; ++i) {
        record.controls[i] =
            DecodeDialogControl(bytes + offsetof(XciDialogTemplateRecord, controls) + i * kXciDialogControlSize);
    }
    return record;
}

void EncodeXciDialogTemplate(const XciDialogTemplateRecord& record, uint8_t* bytes) {
    std::memset(bytes, 0, kXciDialogTemplateSize);
    XCI_WRITE(record, bytes, number);
    XCI_WRITE(record, bytes, x);
    XCI_WRITE(record, bytes, y);
    XCI_WRITE_BYTE(record, bytes, moveEvents);
    XCI_WRITE_BYTE(record, bytes, timerEvents);
    XCI_WRITE_BYTE(record, bytes, keyEvents);
    XCI_WRITE(record, bytes, controlCount);
    // Unused entries are written too, keeping the record at its fixed size; those from
    // RecordFromDialogTemplate are zero.
    for (int32_t i = 0; i < kMaxDialogControls; ++i) {
        EncodeDialogControl(record.controls[i],
                            bytes + offsetof(XciDialogTemplateRecord, controls) + i * kXciDialogControlSize);
    }
}

XciScreenRecord DecodeXciScreen(const uint8_t* bytes) {
    XciScreenRecord record{};
    XCI_READ(record, bytes, number);
    XCI_READ(record, bytes, kind);
    // XCI_READ handles one 32-bit field, so the four image numbers are loaded one by one, 4 bytes
    // apart.
    for (int i = 0; i < 4; ++i) {
        record.images[i] = LoadI32(bytes + offsetof(XciScreenRecord, images) + 4 * i);
    }
    XCI_READ_BYTE(record, bytes, colours);
    XCI_READ_BYTE(record, bytes, moveEvents);
    XCI_READ_BYTE(record, bytes, timerEvents);
    XCI_READ_BYTE(record, bytes, keyEvents);
    XCI_READ(record, bytes, templateId);
    return record;
}

void EncodeXciScreen(const XciScreenRecord& record, uint8_t* bytes) {
    std::memset(bytes, 0, kXciScreenSize);
    XCI_WRITE(record, bytes, number);
    XCI_WRITE(record, bytes, kind);
    for (int i = 0; i < 4; ++i) {
        StoreI32(bytes + offsetof(XciScreenRecord, images) + 4 * i, record.images[i]);
    }
    XCI_WRITE_BYTE(record, bytes, colours);
    // The copy above also took each colour's fourth byte. It is cleared here, at 3, 7 and 11 bytes
    // into the array, to keep the rule that writers store zero there.
    for (int i = 0; i < 3; ++i) bytes[offsetof(XciScreenRecord, colours) + 4 * i + 3] = 0;
    XCI_WRITE_BYTE(record, bytes, moveEvents);
    XCI_WRITE_BYTE(record, bytes, timerEvents);
    XCI_WRITE_BYTE(record, bytes, keyEvents);
    XCI_WRITE(record, bytes, templateId);
}

XciStringListRecord DecodeXciStringList(const uint8_t* bytes) {
    XciStringListRecord record{};
    XCI_READ(record, bytes, lineCount);
    return record;
}

// The line count is the one value carried; the rest of the record goes out as zero.
void EncodeXciStringList(const XciStringListRecord& record, uint8_t* bytes) {
    std::memset(bytes, 0, kXciStringListSize);
    XCI_WRITE(record, bytes, lineCount);
}

XciStringListRecord MakeXciStringListRecord(int32_t lineCount) {
    XciStringListRecord record{};
    record.lineCount = lineCount;
    return record;
}

// Builds the run-time template from the slots its kind uses. The same slot changes meaning with
// the kind: at88 is a button's normal font, a scroll bar's minimum and a label's text line. Fields
// the kind does not use keep the defaults of ControlTemplate.
ControlTemplate ControlTemplateFromRecord(const XciControlTemplateRecord& r) {
    ControlTemplate t;
    t.id = r.id;
    t.kind = r.kind;
    t.style = r.style;
    // An unknown kind keeps its id, kind and style but gets no size and no other data.
    // RecordFromControlTemplate stops at the same point.
    if (r.kind < 0 || r.kind >= kControlKindCount) return t;
    t.width = r.width;
    t.height = r.height;
    switch (r.kind) {
    case kControlButton:
        t.image = r.at52;
        t.fontNormal = r.at88;
        t.fontHover = r.at92;
        t.fontDisabled = r.at96;
        t.textList = r.at196;
        t.textLine = r.at232;
        t.tooltipList = r.at236;
        t.tooltipLine = r.at272;
        t.hotKey = r.at276;
        t.radioGroup = r.at280;
        break;
    case kControlEditBox:
        t.backColour = ColourFromSlot(r.at52);
        t.frameColour = ColourFromSlot(r.at56);
        t.caretColour = ColourFromSlot(r.at60);
        t.editUnused64 = r.at64;
        t.editUnused100 = r.at100;
        t.font = r.at104;
        t.editUnused140 = r.at140;
        t.partnerId = r.at144;
        t.maxLength = r.at180;
        t.numeric = r.at184;
        t.hasPartner = r.at185;
        t.readOnly = r.at186;
        t.minNumber = r.at188;
        t.maxNumber = r.at192;
        break;
    case kControlScrollBar:
        t.image = r.at52;
        t.minimum = r.at88;
        t.maximum = r.at92;
        t.pageStep = r.at96;
        // The flag is the low byte of a 32-bit slot: 1 gives 1, while 0x100 gives 0. On writing,
        // the byte is widened back and the upper bits become zero.
        t.keyboard = static_cast<uint8_t>(static_cast<uint32_t>(r.at100) & 0xFF);
        break;
    case kControlListBox:
        t.rowFont = r.at52;
        t.selectedFont = r.at56;
        t.backImage = r.at124;
        t.backColour = ColourFromSlot(r.at160);
        t.frameColour = ColourFromSlot(r.at164);
        t.selectColour = ColourFromSlot(r.at168);
        t.hasScrollBar = r.at172;
        t.scrollBarId = r.at176;
        t.backMode = r.at212;
        t.listUnused216 = r.at216;
        t.rowHeight = r.at220;
        break;
    case kControlLabel:
        t.textList = r.at52;
        t.textLine = r.at88;
        t.font = r.at92;
        break;
    case kControlProgressBar:
        t.image = r.at52;
        t.progressUnused = {r.at88, r.at92, r.at96, r.at100};
        t.font = r.at104;
        // Replaces the style taken from the common field above, so for a progress bar this slot
        // decides.
        t.style = r.at140;
        t.textX = r.at144;
        t.textY = r.at148;
        t.pictureX = r.at152;
        t.pictureY = r.at156;
        break;
    case kControlShape:
        t.colours[0] = ColourFromSlot(r.at52);
        t.colours[1] = ColourFromSlot(r.at56);
        t.colours[2] = ColourFromSlot(r.at60);
        break;
    case kControlPicture:
        t.image = r.at52;
        t.sourceX = r.at88;
        t.sourceY = r.at92;
        t.partWidth = r.at96;
        t.partHeight = r.at100;
        break;
    default:
        break;
    }
    return t;
}

// The inverse of ControlTemplateFromRecord, starting from an all-zero record so that slots the
// kind does not use are written as zero. A new field needs a line in both switches, on the same
// slot. Colours lose their fourth byte on the way.
XciControlTemplateRecord RecordFromControlTemplate(const ControlTemplate& t) {
    XciControlTemplateRecord r{};
    r.id = t.id;
    r.kind = t.kind;
    r.style = t.style;
    if (t.kind < 0 || t.kind >= kControlKindCount) return r;
    r.width = t.width;
    r.height = t.height;
    switch (t.kind) {
    case kControlButton:
        r.at52 = t.image;
        r.at88 = t.fontNormal;
        r.at92 = t.fontHover;
        r.at96 = t.fontDisabled;
        r.at196 = t.textList;
        r.at232 = t.textLine;
        r.at236 = t.tooltipList;
        r.at272 = t.tooltipLine;
        r.at276 = t.hotKey;
        r.at280 = t.radioGroup;
        break;
    case kControlEditBox:
        r.at52 = SlotFromColour(t.backColour);
        r.at56 = SlotFromColour(t.frameColour);
        r.at60 = SlotFromColour(t.caretColour);
        r.at64 = t.editUnused64;
        r.at100 = t.editUnused100;
        r.at104 = t.font;
        r.at140 = t.editUnused140;
        r.at144 = t.partnerId;
        r.at180 = t.maxLength;
        r.at184 = t.numeric;
        r.at185 = t.hasPartner;
        r.at186 = t.readOnly;
        r.at188 = t.minNumber;
        r.at192 = t.maxNumber;
        break;
    case kControlScrollBar:
        r.at52 = t.image;
        // These are the limits the template holds now; a range changed through SetScrollRange
        // would be written in place of the one that was loaded.
        r.at88 = t.minimum;
        r.at92 = t.maximum;
        r.at96 = t.pageStep;
        r.at100 = t.keyboard;
        break;
    case kControlListBox:
        r.at52 = t.rowFont;
        r.at56 = t.selectedFont;
        r.at124 = t.backImage;
        r.at160 = SlotFromColour(t.backColour);
        r.at164 = SlotFromColour(t.frameColour);
        r.at168 = SlotFromColour(t.selectColour);
        r.at172 = t.hasScrollBar;
        r.at176 = t.scrollBarId;
        r.at212 = t.backMode;
        r.at216 = t.listUnused216;
        r.at220 = t.rowHeight;
        break;
    case kControlLabel:
        r.at52 = t.textList;
        r.at88 = t.textLine;
        r.at92 = t.font;
        break;
    case kControlProgressBar:
        // The reader takes a progress bar's style from offset 140; 40 holds it too for readers
        // that look there first.
        r.at52 = t.image;
        r.at88 = t.progressUnused[0];
        r.at92 = t.progressUnused[1];
        r.at96 = t.progressUnused[2];
        r.at100 = t.progressUnused[3];
        r.at104 = t.font;
        r.at140 = t.style;
        r.at144 = t.textX;
        r.at148 = t.textY;
        r.at152 = t.pictureX;
        r.at156 = t.pictureY;
        break;
    case kControlShape:
        r.at52 = SlotFromColour(t.colours[0]);
        r.at56 = SlotFromColour(t.colours[1]);
        r.at60 = SlotFromColour(t.colours[2]);
        break;
    case kControlPicture:
        r.at52 = t.image;
        r.at88 = t.sourceX;
        r.at92 = t.sourceY;
        r.at96 = t.partWidth;
        r.at100 = t.partHeight;
        break;
    default:
        break;
    }
    return r;
}

// Refills a dialog from its record and returns false when the control array cannot be allocated.
// The dialog's own fields have been replaced by then, even on failure.
bool DialogTemplateFromRecord(const XciDialogTemplateRecord& record, DialogTemplate& dialog) {
    dialog.number = record.number;
    dialog.x = record.x;
    dialog.y = record.y;
    dialog.moveEvents = record.moveEvents;
    dialog.timerEvents = record.timerEvents;
    dialog.keyEvents = record.keyEvents;
    dialog.controlCount = record.controlCount;
    // Frees any earlier array first, so a reused dialog does not keep old controls. A count of
    // zero or less leaves it null, and the loop below does not run.
    dialog.controls.reset();
    if (record.controlCount > 0) {
        dialog.controls.reset(new (std::nothrow) DialogControl[static_cast<size_t>(record.controlCount)]);
        if (!dialog.controls) {
            // The count is cleared with the failed allocation, so code that loops up to
            // controlCount does not touch a null array.
            dialog.controlCount = 0;
            return false;
        }
    }
    for (int32_t i = 0; i < record.controlCount; ++i) {
        const XciDialogControlRecord& stored = record.controls[i];
        DialogControl& control = dialog.controls[static_cast<size_t>(i)];
        control.templateId = stored.templateId;
        control.subIndex = stored.subIndex;
        control.x = stored.x;
        control.y = stored.y;
        control.depth = stored.depth;
        control.tooltipList = stored.tooltipList;
        control.tooltipLine = stored.tooltipLine;
        // Neither field is in the file record, so both get starting values here. While text is
        // null, SyncScrollPartner leaves an edit box alone.
        control.overlay = -1;
        control.text = nullptr;
    }
    return true;
}

XciDialogTemplateRecord RecordFromDialogTemplate(const DialogTemplate& dialog) {
    XciDialogTemplateRecord record{};
    record.number = dialog.number;
    record.x = dialog.x;
    record.y = dialog.y;
    record.moveEvents = dialog.moveEvents;
    record.timerEvents = dialog.timerEvents;
    record.keyEvents = dialog.keyEvents;
    // The stored count must match what is written, so it is held between 0 and kMaxDialogControls.
    // A dialog without an array counts as 0 whatever its controlCount says, and a count of 70
    // stores 64 entries.
    int32_t stored = dialog.controls ? dialog.controlCount : 0;
    if (stored < 0) stored = 0;
    if (stored > kMaxDialogControls) stored = kMaxDialogControls;
    record.controlCount = stored;
    for (int32_t i = 0; i < stored; ++i) {
        const DialogControl& control = dialog.controls[i];
        XciDialogControlRecord& out = record.controls[i];
        out.templateId = control.templateId;
        out.subIndex = control.subIndex;
        out.x = control.x;
        out.y = control.y;
        out.depth = control.depth;
        out.tooltipList = control.tooltipList;
        out.tooltipLine = control.tooltipLine;
    }
    return record;
}

// Copies the screen fields one to one. The four colour bytes are all kept, including the unused
// one, which RecordFromScreenTemplate then writes as zero.
ScreenTemplate ScreenTemplateFromRecord(const XciScreenRecord& record) {
    ScreenTemplate screen;
    screen.number = record.number;
    screen.kind = record.kind;
    for (int i = 0; i < 4; ++i) screen.images[i] = record.images[i];
    for (int i = 0; i < 3; ++i) screen.colours[i] = ColourFromBytes(record.colours[i]);
    screen.moveEvents = record.moveEvents;
    screen.timerEvents = record.timerEvents;
    screen.keyEvents = record.keyEvents;
    screen.templateId = record.templateId;
    return screen;
}

XciScreenRecord RecordFromScreenTemplate(const ScreenTemplate& screen) {
    XciScreenRecord record{};
    record.number = screen.number;
    record.kind = screen.kind;
    for (int i = 0; i < 4; ++i) record.images[i] = screen.images[i];
    for (int i = 0; i < 3; ++i) BytesFromColour(screen.colours[i], record.colours[i]);
    record.moveEvents = screen.moveEvents;
    record.timerEvents = screen.timerEvents;
    record.keyEvents = screen.keyEvents;
    record.templateId = screen.templateId;
    return record;
}

// Strips the prefix and the last counted character, the place of the line end. With a
// nine-character prefix, "[0012.3] Start" plus a one-character line end counts 15, so 15 - 9 - 1 =
// 5 characters remain: "Start". A line passed without its line end would lose its last letter.
std::string XciTextFromLine(std::string_view line) {
    // Characters beyond kXciStringLineLimit are ignored, and the final character within the limit
    // is dropped like a line end.
    const size_t counted = line.size() < kXciStringLineLimit ? line.size() : kXciStringLineLimit;
    // With nothing between prefix and line end the text is empty. Returning here also keeps the
    // unsigned subtraction below from wrapping on short lines.
    if (counted <= kXciStringPrefix + 1) return std::string();
    return std::string(line.substr(kXciStringPrefix, counted - kXciStringPrefix - 1));
}

// Builds the line that XciTextFromLine reads, but without a line end; the caller must add one
// character before it can be read back whole.
std::string XciLineForText(int32_t list, int32_t line, std::string_view text) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "[%04d.%d] ", static_cast<int>(list % 10000),
                  static_cast<int>(line % 10));
    return std::string(prefix, kXciStringPrefix) + std::string(text);
}
