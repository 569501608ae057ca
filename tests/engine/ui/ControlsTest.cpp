/*
 * Sets the state, value, text and picture of single controls through the interface and checks what
 * reaches the screen. A test opens one of the fixture's dialogs, changes controls, calls Draw and
 * compares single pixels with known colours; other tests read the control's fields, its overlay's
 * content or the recorded events instead. With a dialog at (100, 100), an expected pixel is 100
 * plus the offset inside the dialog. Expected colours tell which picture cell or font was used,
 * and a pixel of 0 means that nothing was drawn there.
 */
#include "engine/gfx/Overlay.h"
#include "tests/engine/ui/InterfaceTestFixture.h"

#include <string>

namespace {

using namespace uitest;

class Controls : public InterfaceTest {
protected:
    // Dialogs 1 (buttons) and 2 (texts, shapes, pictures) open at (100, 100).
    void OpenButtons() { OpenReady(1, 100, 100); }
    void OpenTexts() { OpenReady(2, 100, 100); }
    // Clearing first is what makes the checks for 0 work: otherwise a control that stopped drawing
    // would still show its pixels from the Draw before.
    void Draw() {
        ClearBack();
        Present();
    }
};

}  // namespace

TEST_F(Controls, ButtonsStartHiddenAndTheirStatesSetTheEnabledFlag) {
    // Opened directly and not through OpenButtons, because the test needs the state that opening
    // itself leaves behind.
    ASSERT_TRUE(Ui().OpenDialog(1, 0, 0, 0, nullptr));
    DialogControl* button = Control(1, 104);
    EXPECT_EQ(button->state, kStateHidden);
    EXPECT_EQ(button->enabled, 0);
    struct Step {
        int32_t state;
        uint8_t enabled;
    };
    // The steps run in order on one button, so each starts from the flag the last one left: 3
    // clears it, 1 brings it back, and -1 is tried straight after 1 and after 2, where the flag
    // stays 1.
    const Step steps[] = {{0, 1}, {3, 0}, {1, 1}, {-1, 1}, {2, 1}, {-1, 1}, {3, 0}};
    for (const Step& step : steps) {
        EXPECT_TRUE(Ui().SetButtonState(1, 104, 0, step.state));
        EXPECT_EQ(button->state, step.state);
        EXPECT_EQ(button->enabled, step.enabled) << "state " << step.state;
    }
    EXPECT_FALSE(Ui().SetButtonState(1, 104, 5, 0));
    // A dialog that never opened has no overlays: the state is kept but the call reports it.
    EXPECT_FALSE(Ui().SetButtonState(6, 104, 0, 1));
    // The false result above does not mean that the call had no effect: the new state is already
    // stored in the control.
    EXPECT_EQ(Control(6, 104)->state, 1);
}

TEST_F(Controls, CheckAndRadioButtonsDrawTheirCellAndTextByStateAndValue) {
    OpenButtons();
    struct Case {
        int32_t state;
        int32_t value;
        uint32_t cell;
        uint32_t text;
    };
    // The cell is 4 * value + state, so value 1 in state 3 gives cell 7. The text colour follows
    // the state alone: red for 0, blue for 1 and 2, white for 3.
    const Case cases[] = {
        {0, 0, kCells[0], kRed}, {1, 0, kCells[1], kBlue}, {2, 0, kCells[2], kBlue},
        {3, 0, kCells[3], kWhite}, {0, 1, kCells[4], kRed}, {3, 1, kCells[7], kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " value " + std::to_string(c.value));
        ASSERT_TRUE(Ui().SetButtonState(1, 101, 0, c.state));
        ASSERT_TRUE(Ui().SetControlValue(1, 101, 0, c.value));
        Draw();
        EXPECT_EQ(Pixel(100, 160), Pack565(c.cell));
        // Together with the check above this pins both corners of a 10 by 10 cell; the text then
        // starts at 100 + 10 + 5 = 115.
        EXPECT_EQ(Pixel(109, 169), Pack565(c.cell));
        // Text at the image's width plus 5, centred on the button's height.
        EXPECT_EQ(Pixel(115, 162), Pack565(c.text));
        // The row just above the text is empty, which fixes the vertical centring to the pixel.
        EXPECT_EQ(Pixel(115, 161), 0);
    }
    ASSERT_TRUE(Ui().SetButtonState(1, 101, 0, kStateHidden));
    Draw();
    EXPECT_EQ(Pixel(100, 160), 0);
    EXPECT_EQ(Pixel(115, 162), 0);
}

TEST_F(Controls, ImageStripButtonsMoveTheirSourceWithTheState) {
    OpenButtons();
    const DialogControl* strip = Control(1, 102);
    for (int32_t state = 0; state <= 3; ++state) {
        ASSERT_TRUE(Ui().SetButtonState(1, 102, 0, state));
        OverlayContent content{};
        // Read before Draw, so the source has to move inside SetButtonState itself. The column
        // stays at 20 and the row goes down 10 per state: state 3 reads from row 30, which holds
        // cell 7.
        ASSERT_TRUE(Device().GetOverlayContent(strip->overlay, &content));
        EXPECT_EQ(content.second, 20);
        EXPECT_EQ(content.third, 10 * state);
        Draw();
        EXPECT_EQ(Pixel(160, 100), Pack565(kCells[4 + state]));
    }
    // Hidden keeps the last picture: strips still show.
    ASSERT_TRUE(Ui().SetButtonState(1, 102, 0, kStateHidden));
    Draw();
    // Cell 7 is what state 3, the last round of the loop, left in the overlay.
    EXPECT_EQ(Pixel(160, 100), Pack565(kCells[7]));
}

TEST_F(Controls, PictureButtonTextFallsBackToTheNarrowFontWhenTooWide) {
    OpenButtons();
    Draw();
    EXPECT_EQ(Pixel(160, 129), Pack565(kCells[0]));
    // Seven glyphs of font 1 are 40 wide: centred at 175 they start at 155, clipped to the button.
    EXPECT_EQ(Pixel(161, 123), Pack565(kRed));
    // Font 2 now stands in for font 1 where a text does not fit. It starts at 165, 10 left of the
    // centre at 175, so x 161 lies outside the text and shows the button's picture again.
    Ui().SetNarrowFont(1, 2);
    Draw();
    EXPECT_EQ(Pixel(165, 123), Pack565(kGreen));
    EXPECT_EQ(Pixel(161, 123), Pack565(kCells[0]));
    // Pressed: the pressed row, and the text one pixel right and down.
    ASSERT_TRUE(Ui().SetButtonState(1, 103, 0, kStatePressed));
    Draw();
    EXPECT_EQ(Pixel(160, 120), Pack565(kCells[2]));
    // The same spot of the text was red at (161, 123) in the first draw; pressed, it is blue and
    // has moved by (1, 1).
    EXPECT_EQ(Pixel(162, 124), Pack565(kBlue));
    EXPECT_EQ(Pixel(162, 122), Pack565(kCells[2]));
}

TEST_F(Controls, TextButtonsDrawOnlyTheirTextCentred) {
    OpenButtons();
    Draw();
    EXPECT_EQ(Pixel(173, 140), Pack565(kRed));
    // Both neighbours of the text stay 0, so no picture lies behind it and the text covers no more
    // than x 173 to 176, around the centre at 175.
    EXPECT_EQ(Pixel(172, 140), 0);
    EXPECT_EQ(Pixel(177, 140), 0);
}

TEST_F(Controls, ButtonAndLabelTextsAreCutAt79Characters) {
    OpenButtons();
    // Both dialogs have to be open here, since a control has a text buffer only between opening
    // and closing.
    OpenTexts();
    const std::string longText(100, 'A');
    // The call returns true although 21 of the 100 characters are dropped, so a caller cannot
    // learn of the cut from the result.
    EXPECT_TRUE(Ui().SetButtonText(1, 104, 0, longText.c_str()));
    EXPECT_EQ(std::string(Control(1, 104)->text), std::string(79, 'A'));
    EXPECT_TRUE(Ui().SetLabelText(2, 200, 0, longText.c_str()));
    EXPECT_EQ(std::string(Control(2, 200)->text), std::string(79, 'A'));
    // Each setter checks the kind of control: 200 is a label and 104 a button, and the wrong
    // pairing is refused even with both dialogs open.
    EXPECT_FALSE(Ui().SetButtonText(2, 200, 0, "x"));
    EXPECT_FALSE(Ui().SetLabelText(1, 104, 0, "x"));
    // Closed: a button without its buffer accepts and drops the text; a label refuses it.
    ASSERT_TRUE(Ui().CloseDialog(1));
    ASSERT_TRUE(Ui().CloseDialog(2));
    EXPECT_TRUE(Ui().SetButtonText(1, 104, 0, "x"));
    EXPECT_FALSE(Ui().SetLabelText(2, 200, 0, "x"));
}

TEST_F(Controls, LabelsAlignAndNarrowTheirText) {
    OpenTexts();
    struct Case {
        int32_t alignment;
        int32_t firstX;
    };
    // "AAAA" in font 1 is 22 wide; the label is 40 wide at x 100.
    const Case cases[] = {{0, 100}, {1, 109}, {2, 117}};
    // Centred, the text starts at 100 + (40 - 22) / 2 = 109. Right-aligned it starts at 117, one
    // less than 100 + 40 - 22 = 118, so it ends one pixel short of the label's edge.
    for (const Case& c : cases) {
        ASSERT_TRUE(Ui().SetLabelAlignment(2, 200, 0, c.alignment));
        Draw();
        EXPECT_EQ(Pixel(c.firstX, 100), Pack565(kRed)) << "alignment " << c.alignment;
        // The empty pixel to the left proves that the text starts at firstX and not earlier; for
        // alignment 0 it lies outside the label.
        EXPECT_EQ(Pixel(c.firstX - 1, 100), 0) << "alignment " << c.alignment;
    }
    EXPECT_FALSE(Ui().SetLabelAlignment(1, 100, 0, 1));
    // Back to the left edge, because the last check of the test looks for "AAAA" at x 100 again.
    ASSERT_TRUE(Ui().SetLabelAlignment(2, 200, 0, 0));
    Draw();
    // "Zero" is wider than its 10-pixel label.
    EXPECT_EQ(Pixel(100, 110), Pack565(kRed));
    Ui().SetNarrowFont(1, 2);
    Draw();
    EXPECT_EQ(Pixel(100, 110), Pack565(kGreen));
    // "AAAA" fits its label, 22 in 40, and so keeps font 1 although a narrow font is now set for
    // it.
    EXPECT_EQ(Pixel(100, 100), Pack565(kRed));
}

TEST_F(Controls, ProgressBarsFillDownwardByWholeHundredths) {
    OpenTexts();
    // One hundredth of the first bar is one row, so 50 fills rows 100 to 149 and row 150 is the
    // first unfilled one. The second bar gets the full 100 to show that its value makes no
    // difference.
    ASSERT_TRUE(Ui().SetControlValue(2, 202, 0, 50));
    ASSERT_TRUE(Ui().SetControlValue(2, 203, 0, 100));
    Draw();
    EXPECT_EQ(Pixel(150, 100), Pack565(kYellow));
    EXPECT_EQ(Pixel(159, 149), Pack565(kYellow));
    EXPECT_EQ(Pixel(150, 150), Pack565(kGrey));
    EXPECT_EQ(Pixel(160, 100), 0);
    // The percentage, at the text position of the template.
    EXPECT_EQ(Pixel(162, 100), Pack565(kRed));
    // An image 80 high has no whole hundredth: no fill at any value.
    EXPECT_EQ(Pixel(210, 100), Pack565(kGrey));
    // Top and bottom row of the 80 high image are both unfilled.
    EXPECT_EQ(Pixel(210, 179), Pack565(kGrey));
    // Drawn in states 0 and 3 only.
    ASSERT_TRUE(Ui().SetControlState(2, 202, 0, 1));
    Draw();
    EXPECT_EQ(Pixel(150, 100), 0);
}

TEST_F(Controls, ShapesAndPictures) {
    OpenTexts();
    Draw();
    EXPECT_EQ(Pixel(250, 100), Pack565(kRed));
    EXPECT_EQ(Pixel(250, 110), Pack565(kGreen));
    EXPECT_EQ(Pixel(269, 119), Pack565(kGreen));
    // Inside the green rectangle, whose corners are checked above: it is an outline, 20 by 10,
    // with nothing in the middle.
    EXPECT_EQ(Pixel(255, 115), 0);
    EXPECT_EQ(Pixel(260, 135), Pack565(kBlue));
    // This frame has a white left edge and a grey right edge, and its inside stays empty.
    EXPECT_EQ(Pixel(250, 155), Pack565(kWhite));
    EXPECT_EQ(Pixel(269, 155), Pack565(kGrey));
    EXPECT_EQ(Pixel(260, 155), 0);
    EXPECT_NE(Pixel(250, 170), 0);
    // A "pixel" shape bigger than one pixel draws nothing and hides nothing.
    EXPECT_EQ(Pixel(250, 190), 0);
    EXPECT_EQ(Pixel(252, 192), 0);
    // The image part from (4, 4), and the first frame of the animation.
    EXPECT_EQ(Pixel(280, 100), Pack565(PicturePixel(4, 4)));
    // Seven pixels further on the screen is seven further in the picture, 4 + 7 = 11, so the part
    // is copied without scaling.
    EXPECT_EQ(Pixel(287, 107), Pack565(PicturePixel(11, 11)));
    EXPECT_EQ(Pixel(280, 120), Pack565(kRed));
}

TEST_F(Controls, OwnerDrawnPicturesGoToTheGlobalHook) {
    OpenTexts();
    // Opening may already have drawn, so the list is emptied and only requests from the Draw below
    // are checked.
    Record().ownerDraws.clear();
    Draw();
    bool seen = false;
    for (const OwnerDrawRequest& request : Record().ownerDraws) {
        if (request.templateId != 211) continue;
        seen = true;
        EXPECT_EQ(request.subIndex, 0);
        // The hook gets screen coordinates: the dialog's 100 plus the control's offset of 180
        // across and 40 down.
        EXPECT_EQ(request.left, 280);
        EXPECT_EQ(request.top, 140);
        EXPECT_EQ(request.width, 10);
        EXPECT_EQ(request.height, 10);
        EXPECT_EQ(request.clipWidth, 10);
        EXPECT_EQ(request.clipHeight, 10);
    }
    // Without this flag the test would pass when no request for 211 came at all, as the loop skips
    // the others.
    EXPECT_TRUE(seen);
}

TEST_F(Controls, RadioButtonsOfAGroupTakeTurns) {
    OpenButtons();
    // The three buttons share id 100 and differ only in their sub-index. The pointers stay good
    // across the calls, so the values can be read through them each time.
    const DialogControl* first = Control(1, 100, 0);
    const DialogControl* second = Control(1, 100, 1);
    const DialogControl* third = Control(1, 100, 2);
    EXPECT_EQ(first->group, 7);
    EXPECT_TRUE(Ui().SelectRadioButton(1, 7, 1));
    EXPECT_EQ(second->value, 1);
    EXPECT_TRUE(Ui().SelectRadioButton(1, 7, 2));
    EXPECT_EQ(second->value, 0);
    EXPECT_EQ(third->value, 1);
    // Already on: nothing changes, nothing is sent.
    EXPECT_TRUE(Ui().SelectRadioButton(1, 7, 2));
    EXPECT_EQ(third->value, 1);
    // The list covers the two earlier selections as well: choosing a radio button from code sends
    // no event.
    EXPECT_TRUE(Record().dialogEvents.empty());
    // A group without buttons still counts as success; the invalid dialog number is what fails.
    EXPECT_TRUE(Ui().SelectRadioButton(1, 99, 0));
    EXPECT_FALSE(Ui().SelectRadioButton(-1, 7, 0));
    Draw();
    // The third button shows cell 4, that is value 1 in state 0, and the first shows cell 0.
    EXPECT_EQ(Pixel(100, 140), Pack565(kCells[4]));
    EXPECT_EQ(Pixel(100, 100), Pack565(kCells[0]));
}

TEST_F(Controls, HotKeysReportTheirButtonWhateverItsState) {
    OpenButtons();
    // The value is 1 beforehand, so the event's extra of 1 is the value as it stands. A hot key
    // only reports and does not toggle the box, as the check after the loop confirms.
    ASSERT_TRUE(Ui().SetControlValue(1, 101, 0, 1));
    ASSERT_TRUE(Ui().SetButtonState(1, 106, 0, kStateHidden));
    PointAt(7, 8);
    struct Case {
        int32_t key;
        int32_t kind;
        int32_t id;
        int32_t subIndex;
        int32_t extra;
    };
    const Case cases[] = {
        {3, kEventCheck, 101, 0, 1},
        {18, kEventRadio, 8, 0, 0},   // the group as id; the first matching button reports
        {27, kEventClick, 104, 0, 0},
    };
    for (const Case& c : cases) {
        // Emptied for each key, so that the size of 1 below counts this key's events alone.
        Record().dialogEvents.clear();
        EXPECT_TRUE(Ui().HandleHotKeys(c.key));
        ASSERT_EQ(Record().dialogEvents.size(), 1u) << "key " << c.key;
        const InterfaceEvent& event = Record().dialogEvents[0];
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.controlId, c.id);
        EXPECT_EQ(event.subIndex, c.subIndex);
        EXPECT_EQ(event.extra, c.extra);
        // No mouse button was pressed in this test: a hot key reports itself like a left click, at
        // the pointer's position.
        EXPECT_EQ(event.modifiers, kEventModLeft);
        EXPECT_EQ(event.x, 7);
        EXPECT_EQ(event.y, 8);
    }
    EXPECT_EQ(Control(1, 101)->value, 1);
    EXPECT_FALSE(Ui().HandleHotKeys(4));
    EXPECT_FALSE(Ui().HandleHotKeys(0));
}

TEST_F(Controls, ValuesArePeekedSteppedAndChanged) {
    OpenTexts();
    // An unknown control reads as 0, which a caller cannot tell from a real value of 0.
    EXPECT_EQ(Ui().GetControlValue(2, 4242, 0), 0);
    EXPECT_EQ(Ui().PeekControlValue(2, 4242, 0), 0);
    EXPECT_TRUE(Ui().StepControlValue(2, 202, 0, 70, 100));
    // Steps are held within 0 and the given limit: from 70 another 70 would make 140 and gives
    // 100, and -500 from there gives 0.
    EXPECT_TRUE(Ui().StepControlValue(2, 202, 0, 70, 100));
    EXPECT_EQ(Ui().GetControlValue(2, 202, 0), 100);
    EXPECT_TRUE(Ui().StepControlValue(2, 202, 0, -500, 100));
    EXPECT_EQ(Ui().PeekControlValue(2, 202, 0), 0);
    // The value is 0 already; asking for the same value again still returns true.
    EXPECT_TRUE(Ui().ChangeControlValue(2, 202, 0, 0));
    EXPECT_TRUE(Ui().ChangeControlValue(2, 202, 0, 5));
    EXPECT_EQ(Ui().GetControlValue(2, 202, 0), 5);
    EXPECT_FALSE(Ui().ChangeControlValue(2, 4242, 0, 5));
    // (o): a dialog that never opened keeps the value but reports the missing overlay.
    EXPECT_FALSE(Ui().SetControlValue(6, 104, 0, 3));
    EXPECT_EQ(Ui().GetControlValue(6, 104, 0), 3);
}

TEST_F(Controls, PicturesAndTemplatesAreSharedByEveryControlUsingThem) {
    OpenButtons();
    EXPECT_TRUE(Ui().SetControlPicture(1, 100, 2, 3));
    // The picture was set through sub-index 2 and is read through sub-index 0, as both point to
    // one template. Changing it for one control changes it for the others.
    EXPECT_EQ(Control(1, 100, 0)->controlTemplate->image, 3);
    EXPECT_TRUE(Ui().SetControlPictureOrigin(1, 102, 0, 4, 5));
    OverlayContent content{};
    ASSERT_TRUE(Device().GetOverlayContent(Control(1, 102)->overlay, &content));
    EXPECT_EQ(content.second, 4);
    EXPECT_EQ(content.third, 5);
    // Dialog 6 is not open here and the call succeeds all the same, unlike SetButtonState and
    // SetControlValue, which return false for a dialog without overlays.
    EXPECT_TRUE(Ui().SetControlPictureOrigin(6, 104, 0, 1, 1));
    EXPECT_FALSE(Ui().SetControlPicture(1, 4242, 0, 3));
}

TEST_F(Controls, TheShippedMainMenuHasItsStripOfSevenButtons) {
    WriteInterface([] {
        InterfaceFiles files;
        std::vector<std::string> errors;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a lambda that returns the files.
        EXPECT_TRUE(CompileInterfaceFolder(SourceFolder() + "/content/interface", files, errors));
        return files;
    }());
    // The manager has to be loaded again after the files are written, or the test would go on with
    // the fixture's own interface.
    ASSERT_TRUE(LoadManager());
    ASSERT_TRUE(Ui().OpenScreen(0, RecordScreenEvent));
    ASSERT_TRUE(Ui().OpenDialog(209, 0, 0, 100, RecordDialogEvent));
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Control(209, 192, i), nullptr);
        EXPECT_EQ(Control(209, 192, i)->controlTemplate->style, kStyleInvisibleButton);
        // Two controls belong to each button, with ids two apart: for button 3 they are 21194 and
        // 21195.
        ASSERT_NE(Control(209, 21188 + 2 * i), nullptr);
        ASSERT_NE(Control(209, 21189 + 2 * i), nullptr);
    }
    // The strip's buttons report a press, then the click where the button is let go.
    ASSERT_TRUE(Ui().SetButtonState(209, 192, 3, 0));
    // The strip starts at x 15 with 110 per button, so button 3 is hit 50 pixels in at x 395. The
    // handler returns false even though the press is reported.
    EXPECT_FALSE(Ui().OnLeftButtonDown(15 + 110 * 3 + 50, 550, 1));
    EXPECT_FALSE(Ui().OnLeftButtonUp(15 + 110 * 3 + 50, 550, 0));
    // Fatal, because front() and back() must not be called on an empty list. Other events may come
    // between the press and the click.
    ASSERT_GE(Record().dialogEvents.size(), 2u);
    EXPECT_EQ(Record().dialogEvents.front().kind, kEventPress);
    EXPECT_EQ(Record().dialogEvents.back().kind, kEventClick);
    EXPECT_EQ(Record().dialogEvents.back().subIndex, 3);
}
