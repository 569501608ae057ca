/*
 * Pins the stored byte layout of control templates, dialog templates, the header signature and
 * string lines. A ControlTemplate is turned into a record and encoded to bytes; the tests look at
 * those bytes by literal offset, then decode some of them back through the record into a template.
 * Checking the bytes as well as the return trip matters because an offset that is wrong in the
 * same way in both directions would still round-trip. Buffers are mostly prefilled with a nonzero
 * pattern, so a byte that was never written, or a field read by mistake, shows in the result.
 */
#include "engine/ui/XciFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Assembles the number from single bytes, lowest first, so the result does not depend on the
// host's byte order or on alignment. Each byte is widened to unsigned before its shift, which
// keeps a top byte of 0x80 or more out of signed arithmetic. The caller must leave four readable
// bytes at the offset.
int32_t At(const uint8_t* bytes, size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                                static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// One expected number in the encoded bytes. Width 1 reads a single signed byte; every other width
// reads four bytes.
struct SlotCase {
    const char* what;
    size_t offset;
    int32_t expected;
    size_t width = 4;
};

// Encodes a template, checks its slots land at the stored offsets, and decodes it back.
std::vector<uint8_t> EncodeChecked(const ControlTemplate& t, const std::vector<SlotCase>& slots) {
    // The 0xAA fill makes a skipped slot read as 0xAAAAAAAA, so an expected 0 passes only if the
    // encoder really wrote zeros.
    std::vector<uint8_t> bytes(kXciControlTemplateSize, 0xAA);
    EncodeXciControlTemplate(RecordFromControlTemplate(t), bytes.data());
    for (const SlotCase& slot : slots) {
        // The signed cast lets a stored 0xFE compare equal to a hot key of -2.
        const int32_t stored = slot.width == 1 ? static_cast<int8_t>(bytes[slot.offset]) : At(bytes.data(), slot.offset);
        EXPECT_EQ(stored, slot.expected) << slot.what << " at " << slot.offset;
    }
    // Handed back so that the caller can decode the same bytes.
    return bytes;
}

}  // namespace

TEST(XciFormat, StoredRecordSizes) {
    EXPECT_EQ(sizeof(XciHeaderRecord), 308u);
    EXPECT_EQ(sizeof(XciControlTemplateRecord), 284u);
    EXPECT_EQ(sizeof(XciDialogControlRecord), 92u);
    // 52 bytes come before the controls, and the remaining 5888 are room for 64 control records of
    // 92 bytes.
    EXPECT_EQ(sizeof(XciDialogTemplateRecord), 5940u);
    EXPECT_EQ(sizeof(XciScreenRecord), 236u);
    EXPECT_EQ(sizeof(XciStringListRecord), 44u);
}

TEST(XciFormat, ButtonAndListFieldsSitAtTheirOffsets) {
    ControlTemplate button;
    button.id = 192;
    button.kind = kControlButton;
    button.style = kStylePictureButton;
    button.width = 110;
    button.height = 40;
    button.image = 285;
    button.fontNormal = 1;
    button.fontHover = 3;
    button.fontDisabled = 4;
    button.textList = 17;
    button.textLine = 2;
    button.tooltipList = 18;
    button.tooltipLine = 5;
    button.hotKey = -2;
    button.radioGroup = 9;
    // The hot key is one byte wide, so its slot is read with width 1. The two unread slots must be
    // written as zero, not left alone.
    const std::vector<uint8_t> bytes = EncodeChecked(
        button, {{"id", 0, 192}, {"kind", 36, 0}, {"style", 40, 3}, {"width", 44, 110}, {"height", 48, 40},
                 {"image", 52, 285}, {"font normal", 88, 1}, {"font hover", 92, 3}, {"font disabled", 96, 4},
                 {"text list", 196, 17}, {"text line", 232, 2}, {"tooltip list", 236, 18}, {"tooltip line", 272, 5},
                 {"hot key", 276, -2, 1}, {"group", 280, 9}, {"unread 4", 4, 0}, {"unread 240", 240, 0}});
    const ControlTemplate back = ControlTemplateFromRecord(DecodeXciControlTemplate(bytes.data()));
    EXPECT_EQ(back.image, 285);
    EXPECT_EQ(back.hotKey, -2);
    EXPECT_EQ(back.textList, 17);
    EXPECT_EQ(back.tooltipLine, 5);
    EXPECT_EQ(back.radioGroup, 9);

    // The meaning of a slot depends on the kind: offset 52 held the button's image and holds the
    // row font here.
    ControlTemplate list;
    list.id = 9018;
    list.kind = kControlListBox;
    list.style = kStyleListText;
    list.width = 200;
    list.height = 100;
    list.rowFont = 5;
    list.selectedFont = 6;
    list.backImage = 399;
    // Colours are stored with their first member in the lowest byte, so {1, 2, 3, 0} becomes
    // 0x030201.
    list.backColour = {1, 2, 3, 0};
    list.frameColour = {4, 5, 6, 0};
    list.selectColour = {7, 8, 9, 0};
    list.hasScrollBar = 1;
    list.scrollBarId = 6009;
    list.backMode = kListBackgroundImage;
    list.rowHeight = 12;
    const std::vector<uint8_t> listBytes =
        EncodeChecked(list, {{"row font", 52, 5},
                             {"selected font", 56, 6},
                             {"background image", 124, 399},
                             {"background colour", 160, 0x030201},
                             {"frame colour", 164, 0x060504},
                             {"selection colour", 168, 0x090807},
                             {"has scroll bar", 172, 1, 1},
                             {"scroll bar", 176, 6009},
                             {"mode", 212, 27},
                             {"row height", 220, 12}});
    const ControlTemplate listBack = ControlTemplateFromRecord(DecodeXciControlTemplate(listBytes.data()));
    EXPECT_EQ(listBack.selectColour.blue, 9);
    EXPECT_EQ(listBack.scrollBarId, 6009);
    EXPECT_EQ(listBack.rowHeight, 12);
}

TEST(XciFormat, EditScrollBarLabelAndPictureFields) {
    ControlTemplate edit;
    edit.kind = kControlEditBox;
    edit.style = kStyleEditSingleLine;
    edit.backColour = {255, 0, 255, 0};
    edit.caretColour = {9, 9, 9, 0};
    edit.font = 7;
    edit.partnerId = 6007;
    edit.maxLength = 40;
    // The three flags are neighbouring single bytes at 184 to 186. A four-byte read at 184 would
    // mix them into one number.
    edit.numeric = 1;
    edit.hasPartner = 1;
    edit.readOnly = 1;
    edit.minNumber = -5;
    edit.maxNumber = 500;
    (void)EncodeChecked(edit, {{"background", 52, 0xFF00FF}, {"caret", 60, 0x090909}, {"font", 104, 7},
                               {"partner", 144, 6007}, {"maximum length", 180, 40}, {"numeric", 184, 1, 1},
                               {"has partner", 185, 1, 1}, {"read-only", 186, 1, 1}, {"minimum", 188, -5},
                               {"maximum", 192, 500}});

    ControlTemplate bar;
    bar.kind = kControlScrollBar;
    bar.style = kStyleScrollVertical;
    bar.image = 3;
    bar.minimum = 1;
    bar.maximum = 500;
    bar.pageStep = 25;
    bar.keyboard = 1;
    const std::vector<uint8_t> barBytes = EncodeChecked(
        bar, {{"image", 52, 3}, {"minimum", 88, 1}, {"maximum", 92, 500}, {"page", 96, 25}, {"keyboard", 100, 1}});
    // Only the keyboard flag's first byte is read.
    std::vector<uint8_t> noisy = barBytes;
    // Read as four bytes, the slot would now give 0x7F01, which is 32513 instead of 1.
    noisy[101] = 0x7F;
    EXPECT_EQ(ControlTemplateFromRecord(DecodeXciControlTemplate(noisy.data())).keyboard, 1);

    ControlTemplate label;
    label.kind = kControlLabel;
    label.style = kStyleLabel;
    label.textList = 4;
    label.textLine = 3;
    label.font = 2;
    (void)EncodeChecked(label, {{"text list", 52, 4}, {"text line", 88, 3}, {"font", 92, 2}});

    ControlTemplate picture;
    picture.kind = kControlPicture;
    picture.style = kStylePictureImage;
    picture.image = 320;
    picture.sourceX = 11;
    picture.sourceY = 12;
    picture.partWidth = 13;
    picture.partHeight = 14;
    (void)EncodeChecked(picture, {{"image", 52, 320}, {"source x", 88, 11}, {"source y", 92, 12},
                                  {"part width", 96, 13}, {"part height", 100, 14}});
}

TEST(XciFormat, ProgressBarsTakeTheirStyleFromOffset140) {
    std::vector<uint8_t> bytes(kXciControlTemplateSize, 0);
    bytes[36] = kControlProgressBar;
    // The ordinary style slot gets its own value, while the decoded style is expected from offset
    // 140. In a zeroed buffer, setting the lowest byte sets the whole number.
    bytes[40] = 12;
    bytes[140] = kStyleProgressRightward;
    bytes[104] = 3;
    bytes[144] = 20;
    bytes[156] = 7;
    const ControlTemplate t = ControlTemplateFromRecord(DecodeXciControlTemplate(bytes.data()));
    EXPECT_EQ(t.style, kStyleProgressRightward);
    EXPECT_EQ(t.font, 3);
    EXPECT_EQ(t.textX, 20);
    EXPECT_EQ(t.pictureY, 7);
    // The writer stores the style in both places.
    std::vector<uint8_t> written(kXciControlTemplateSize, 0);
    EncodeXciControlTemplate(RecordFromControlTemplate(t), written.data());
    EXPECT_EQ(At(written.data(), 40), kStyleProgressRightward);
    EXPECT_EQ(At(written.data(), 140), kStyleProgressRightward);
}

TEST(XciFormat, AnUnknownKindKeepsOnlyIdKindAndStyle) {
    // Any further slot that was decoded would come out as 0x11111111 instead of 0. The id, kind
    // and style slots are cleared first because only their lowest bytes are set below.
    std::vector<uint8_t> bytes(kXciControlTemplateSize, 0x11);
    std::memset(bytes.data(), 0, 4);
    bytes[0] = 5;
    std::memset(bytes.data() + 36, 0, 8);
    bytes[36] = 8;
    bytes[40] = 2;
    const ControlTemplate t = ControlTemplateFromRecord(DecodeXciControlTemplate(bytes.data()));
    EXPECT_EQ(t.id, 5);
    EXPECT_EQ(t.kind, 8);
    EXPECT_EQ(t.style, 2);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_EQ(t.image, 0);
}

TEST(XciFormat, SignatureIsComparedAsATerminatedText) {
    struct Case {
        std::string bytes;
        bool matches;
    };
    // The explicit lengths keep the embedded zero in each string. Text after that zero is ignored,
    // while letter case and an extra character before it count.
    const Case cases[] = {
        {std::string("xci File 1.00\0", 14), true},
        {std::string("xci File 1.00\0trailing", 22), true},
        {std::string("xci File 1.00X\0", 15), false},
        {std::string("XCI File 1.00\0", 14), false},
        {std::string("xci File 1.0\0", 13), false},
        {std::string(36, 'x'), false},
    };
    for (const Case& c : cases) {
        XciHeaderRecord header{};
        // The header starts zeroed and the copy is capped at the field, so short cases end in
        // zeros and long ones cannot run into the next field.
        std::memcpy(header.signature, c.bytes.data(), std::min<size_t>(c.bytes.size(), sizeof header.signature));
        EXPECT_EQ(XciSignatureMatches(header), c.matches) << c.bytes;
    }
}

TEST(XciFormat, StringLinesKeepTheirSeventyCharacters) {
    // The characters repeat only after 90, so the 70 expected from index 9 are all different and a
    // window shifted by one would not match.
    const std::string hundredTwenty = [] {
        std::string line;
        for (int i = 0; i < 120; ++i) line.push_back(static_cast<char>('!' + i % 90));
        return line;
    }();
    struct Case {
        std::string line;
        std::string text;
    };
    // Nine prefix characters are skipped and the last character of the line is dropped, whether or
    // not it is a line end. At most 70 of the rest are kept: "123456789xy" has 11 characters,
    // which leaves just "x".
    const Case cases[] = {
        {"[0001.0] Twenty characters here\n", "Twenty characters here"},
        {"123456789" + std::string(20, 'a') + "\n", std::string(20, 'a')},
        {hundredTwenty + "\n", hundredTwenty.substr(9, 70)},
        {"123456789" + std::string(70, 'b') + "\n", std::string(70, 'b')},
        {"short\n", ""},
        {"123456789\n", ""},
        {"123456789x", ""},
        {"123456789xy", "x"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(XciTextFromLine(c.line), c.text) << c.line;
}

TEST(XciFormat, LinesWrittenForTextsReadBackAsTheText) {
    for (const std::string& text : {std::string(), std::string("Quit"), std::string(70, 'z')}) {
        const std::string line = XciLineForText(237, 7, text);
        EXPECT_EQ(line.size(), kXciStringPrefix + text.size());
        // The written line has no line end, so one is added for the reader to drop; without it
        // "Quit" would come back as "Qui".
        EXPECT_EQ(XciTextFromLine(line + "\n"), text);
    }
}

TEST(XciFormat, DialogRecordsRoundTrip) {
    XciDialogTemplateRecord record{};
    record.number = 209;
    record.x = -5;
    record.y = 600;
    record.moveEvents = 1;
    record.keyEvents = 1;
    record.controlCount = 2;
    // The empty braces are the stretch between the id at 0 and the 3 at offset 36, and the one
    // before the 4 at offset 88.
    record.controls[0] = {192, {}, 3, 10, 20, 30, 15, {}, 4};
    record.controls[1] = {193, {}, 0, 1, 2, 3, 0, {}, 0};
    std::vector<uint8_t> bytes(kXciDialogTemplateSize, 0xEE);
    EncodeXciDialogTemplate(record, bytes.data());
    EXPECT_EQ(At(bytes.data(), 48), 2);
    // The flags are single bytes just before the count at 48.
    EXPECT_EQ(bytes[44], 1);
    EXPECT_EQ(bytes[45], 0);
    EXPECT_EQ(bytes[47], 1);
    EXPECT_EQ(At(bytes.data(), 52 + 36), 3);
    EXPECT_EQ(At(bytes.data(), 52 + 52), 15);
    EXPECT_EQ(At(bytes.data(), 52 + 88), 4);
    // Control records follow each other every 92 bytes from offset 52, so the second one starts at
    // 144 with its id.
    EXPECT_EQ(At(bytes.data(), 52 + 92), 193);
    // The last byte belongs to an unused control slot; zero there shows that the encoder overwrote
    // the 0xEE fill beyond the two controls in use.
    EXPECT_EQ(bytes[kXciDialogTemplateSize - 1], 0);

    DialogTemplate dialog;
    ASSERT_TRUE(DialogTemplateFromRecord(DecodeXciDialogTemplate(bytes.data()), dialog));
    // Stops the test before the control entries are read if the count is wrong.
    ASSERT_EQ(dialog.controlCount, 2);
    EXPECT_EQ(dialog.x, -5);
    EXPECT_EQ(dialog.controls[0].templateId, 192);
    EXPECT_EQ(dialog.controls[0].depth, 30);
    // None of this control's stored numbers is -1, so the conversion supplies it.
    EXPECT_EQ(dialog.controls[0].overlay, -1);
    EXPECT_EQ(dialog.controls[1].subIndex, 0);
}
