/*
 * Drives the text boxes, scroll bars and lists of dialogs 3 and 7 through the interface's own
 * input calls, then checks control fields, recorded events and drawn pixels. Input goes in as key,
 * mouse, wheel and timer calls; the interface changes the control, may pass the change to its
 * partner (box and bar, or list and bar), and may send an event that the fixture records. Pointer
 * position is shared state set with PointAt, which the tick and wheel handling read, so it has to
 * be set before those calls. Pixel checks need Present after the change, because drawing happens
 * there.
 */
#include "tests/engine/ui/InterfaceTestFixture.h"

#include <string>
#include <vector>

namespace {

using namespace uitest;

// Read as a signed 16-bit number this is -120, the exact opposite of kWheelAway. It is passed in
// an unsigned 32-bit value without sign extension, so the receiver has to look at the low 16 bits
// to see a negative turn.
constexpr uint32_t kWheelToward = 0xFF88;
constexpr uint32_t kWheelAway = 120;

// Dialog 3 at (100, 100): text box 300, numeric box 301 with scroll bar 302, list 303 with scroll
// bar 304, read-only box 305, multi-line box 306, owner-drawn list 308, short scroll bar 309.
class Fields : public InterfaceTest {
protected:
    // The events are cleared last, so the counts and indexes in the tests start at zero after the
    // dialog has opened.
    void SetUp() override {
        InterfaceTest::SetUp();
        OpenReady(3, 100, 100);
        Record().dialogEvents.clear();
    }
    // Each character goes in as a key code of its own, which is why "\b" in a string acts as
    // Backspace. The cast to uint8_t keeps characters above 127 from turning into negative key
    // codes.
    void Type(const std::string& keys) {
        for (char c : keys) (void)Ui().OnKeyDown(static_cast<uint8_t>(c), 0);
    }
    std::string Text(int32_t id) { return Ui().GetEditText(3, id, 0); }
    // One call is one timer tick; caret blinking and arrow repeat are both counted in these ticks,
    // so no test has to wait for real time.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) (void)Ui().OnTimerTick(0);
    }
};

}  // namespace

TEST_F(Fields, AFocusedTextBoxEditsItsTextAndReportsEveryKey) {
    // The dialog stands at (100, 100), so this press lands at (5, 5) inside it, on text box 300,
    // and gives the box the focus.
    EXPECT_FALSE(Ui().OnLeftButtonDown(105, 105, 0));
    EXPECT_EQ(Ui().GetFocusedEdit(), Control(3, 300));
    EXPECT_EQ(Control(3, 300)->state, kStateHover);
    Type("hi");
    EXPECT_EQ(Text(300), "hi");
    Type("\b");
    EXPECT_EQ(Text(300), "h");
    (void)Ui().OnKeyDown(kKeyHome, 0);
    // Home empties the whole box instead of moving a caret to the start.
    EXPECT_EQ(Text(300), "");
    // Two letters, Backspace and Home make four events: index 1 is the 'i' and index 3 is Home.
    // The key code travels in extra.
    ASSERT_EQ(Record().dialogEvents.size(), 4u);
    EXPECT_EQ(Record().dialogEvents[0].kind, kEventEditKey);
    EXPECT_EQ(Record().dialogEvents[0].controlId, 300);
    EXPECT_EQ(Record().dialogEvents[1].extra, 'i');
    EXPECT_EQ(Record().dialogEvents[3].extra, kKeyHome);

    // Escape gives back what the box held when it got the focus.
    ASSERT_TRUE(Ui().SetEditText(3, 300, 0, "keep"));
    // Taking the focus is the moment the box saves its text for Escape, so "keep" has to be set
    // before this call.
    ASSERT_TRUE(Ui().SetEditFocus(3, 300, 0, 1));
    Type("xy");
    (void)Ui().OnKeyDown(kKeyEscape, 0);
    EXPECT_EQ(Text(300), "keep");
    EXPECT_EQ(Ui().GetFocusedEdit(), nullptr);
    EXPECT_EQ(Control(3, 300)->state, kStateNormal);

    // Enter keeps the text, ends the focus and says so in the modifiers.
    ASSERT_TRUE(Ui().SetEditFocus(3, 300, 0, 1));
    Type("!");
    // The log still holds the keys typed so far; without clearing it, the single event of Enter
    // could not be counted.
    Record().dialogEvents.clear();
    (void)Ui().OnKeyDown(kKeyEnter, 0);
    EXPECT_EQ(Text(300), "keep!");
    EXPECT_EQ(Ui().GetFocusedEdit(), nullptr);
    ASSERT_EQ(Record().dialogEvents.size(), 1u);
    EXPECT_EQ(Record().dialogEvents[0].modifiers, 1);
    EXPECT_EQ(Record().dialogEvents[0].extra, kKeyEnter);
}

TEST_F(Fields, TypingStopsAtTheMaximumLengthAndAtTheBuffer) {
    ASSERT_TRUE(Ui().SetEditFocus(3, 300, 0, 1));
    // Twelve letters go in and ten fit. The refused 'k' and 'l' produce no event either, so the
    // log below ends at ten.
    Type("abcdefghijkl");
    EXPECT_EQ(Text(300), "abcdefghij");
    // Keys beyond the maximum are ignored altogether.
    EXPECT_EQ(Record().dialogEvents.size(), 10u);

    // A maximum of 200 still leaves room for the terminator of the 80-byte buffer.
    ASSERT_TRUE(Ui().SetEditFocus(3, 306, 0, 1));
    Type(std::string(100, 'A'));
    EXPECT_EQ(Text(306), std::string(79, 'A'));
    EXPECT_EQ(Control(3, 306)->textStore[79], '\0');
    // Setting a text that is too long fails as a whole instead of cutting it. For box 306 the
    // limit is the buffer: 80 characters leave no room for the terminator, 79 do. For box 300 it
    // is the maximum of ten: "eleven char" has 11 characters, "ten chars!" has 10.
    EXPECT_FALSE(Ui().SetEditText(3, 306, 0, std::string(80, 'B').c_str()));
    EXPECT_TRUE(Ui().SetEditText(3, 306, 0, std::string(79, 'B').c_str()));
    EXPECT_FALSE(Ui().SetEditText(3, 300, 0, "eleven char"));
    EXPECT_TRUE(Ui().SetEditText(3, 300, 0, "ten chars!"));
}

TEST_F(Fields, APasswordBoxShowsStarsAndAFilteredBoxTakesOnlyWhatItAccepts) {
    // What the box shows, pixel by pixel, over its text row.
    auto shown = [&](const char* text, uint8_t masked) {
        // EXPECT is used here because the fatal ASSERT macros return without a value and would not
        // compile in a lambda that returns pixels.
        EXPECT_TRUE(Ui().SetEditText(3, 300, 0, text));
        EXPECT_TRUE(Ui().SetEditMasked(3, 300, 0, masked));
        ClearBack();
        Present();
        std::vector<uint16_t> pixels;
        for (int32_t y = 101; y < 112; ++y) {
            for (int32_t x = 101; x < 160; ++x) pixels.push_back(Pixel(x, y));
        }
        return pixels;
    };
    // The fixture's font draws every printable character as the same block and a space as a gap,
    // so a hidden space shows as a block.
    const std::vector<uint16_t> stars = shown("***", 0);
    // The unmasked picture must differ first; otherwise the equality on the next line would hold
    // even if masking did nothing.
    ASSERT_NE(shown("a b", 0), stars);
    EXPECT_EQ(shown("a b", 1), stars);
    // The mask changes only the look: the text read back is what was typed.
    EXPECT_EQ(Text(300), "a b");

    ASSERT_TRUE(Ui().SetEditText(3, 300, 0, ""));
    ASSERT_TRUE(Ui().SetEditFilter(3, 300, 0, [](char c) { return c >= 'a' && c <= 'z'; }));
    ASSERT_TRUE(Ui().SetEditFocus(3, 300, 0, 1));
    // The filter refuses '1' and '/', leaving "ab". Backspace lies outside 'a' to 'z' as well, yet
    // it still deletes below, so the filter does not stand in its way.
    Type("a1/b");
    EXPECT_EQ(Text(300), "ab");
    Type("\b");
    EXPECT_EQ(Text(300), "a");

    // Opening the dialog again gives the box back its plain look and every character.
    ASSERT_TRUE(Ui().CloseDialog(3));
    OpenReady(3, 100, 100);
    ASSERT_TRUE(Ui().SetEditFocus(3, 300, 0, 1));
    // The digit that the filter refused before is now accepted, which shows that the filter went
    // away with the closed dialog, just as the mask did.
    Type("a1");
    EXPECT_EQ(Text(300), "a1");
    EXPECT_EQ(Control(3, 300)->masked, 0);
}

TEST_F(Fields, ANumericBoxKeepsItsNumberInRangeAndItsScrollBarInStep) {
    // Box 301 and bar 302 point at each other through partner, so a change on either side can
    // reach the other. The test goes through both directions.
    DialogControl* bar = Control(3, 302);
    EXPECT_EQ(Control(3, 301)->partner, bar);
    EXPECT_EQ(bar->partner, Control(3, 301));
    ASSERT_TRUE(Ui().SetEditFocus(3, 301, 0, 1));
    Type("9");
    EXPECT_EQ(Text(301), "9");
    EXPECT_EQ(bar->value, 9);
    EXPECT_EQ(bar->controlTemplate->pageStep, 1);
    // 97 is above the maximum of 50: the digit is refused and the bar keeps 9.
    Type("7");
    EXPECT_EQ(Text(301), "9");
    EXPECT_EQ(bar->value, 9);
    Type("x");
    EXPECT_EQ(Text(301), "9");
    // A minus replaces the 9 instead of being appended to it. Alone it is not yet a number, so the
    // bar keeps its last value, 9.
    Type("-");
    EXPECT_EQ(Text(301), "-");
    EXPECT_EQ(bar->value, 9);
    (void)Ui().OnKeyDown(kKeyEscape, 0);

    // A text set from code obeys the same maximum of 50 as typed digits: 60 is refused, and 12
    // reaches both the box and the bar.
    EXPECT_FALSE(Ui().SetEditText(3, 301, 0, "60"));
    ASSERT_TRUE(Ui().SetEditText(3, 301, 0, "12"));
    EXPECT_EQ(Control(3, 301)->value, 12);
    EXPECT_EQ(bar->value, 12);
    // 12 lies strictly between the ends 0 and 50, so the bar is in neither of its end states.
    EXPECT_EQ(bar->state, kStateNormal);
    // Enter on a lone minus gives back the text the box had when it got the focus.
    ASSERT_TRUE(Ui().SetEditFocus(3, 301, 0, 1));
    Type("-");
    (void)Ui().OnKeyDown(kKeyEnter, 0);
    EXPECT_EQ(Text(301), "12");
    EXPECT_EQ(bar->value, 12);

    // The bar's value written back into the box.
    ASSERT_TRUE(Ui().SetScrollValue(3, 302, 0, 33));
    EXPECT_EQ(Text(301), "33");
    // The call succeeds for 99 although the box accepts no more than 50. The box then keeps 33, so
    // a true result does not prove that the text followed.
    ASSERT_TRUE(Ui().SetScrollValue(3, 302, 0, 99));
    EXPECT_EQ(Text(301), "33");
}

TEST_F(Fields, AReadOnlyBoxTakesNoKeys) {
    EXPECT_EQ(Control(3, 305)->state, kStateDisabled);
    EXPECT_FALSE(Ui().OnLeftButtonDown(105, 245, 0));
    EXPECT_EQ(Ui().GetFocusedEdit(), nullptr);
    // The call returns true even for a disabled box, so its result says nothing about whether keys
    // will be accepted. The typed letter changes no text and sends no event.
    ASSERT_TRUE(Ui().SetEditFocus(3, 305, 0, 1));
    Type("a");
    EXPECT_EQ(Text(305), "");
    EXPECT_EQ(Control(3, 305)->enabled, 0);
    EXPECT_TRUE(Record().dialogEvents.empty());
}

TEST_F(Fields, ScrollBarStatesFollowTheValue) {
    OpenReady(7);
    DialogControl* bar = Control(7, 307);
    struct Case {
        int32_t value;
        int32_t request;
        int32_t state;
        uint8_t enabled;
    };
    // The bar runs from 10 to 20.
    const Case cases[] = {
        {10, 0, kStateAtMinimum, 1}, {15, 10, kStateNormal, 1}, {20, 0, kStateAtMaximum, 1},
        {15, 11, kStateNormal, 1},   {10, 10, kStateAtMinimum, 1}, {15, 3, kStateDisabled, 0},
        {25, 0, kStateAtMaximum, 1}, {12, 7, kStateIncreaseArrow, 1},
    };
    // Requests 0, 10 and 11 let the value choose the state, and 25 counts as at the maximum
    // although it lies past 20. Request 3 disables the bar and 7 lights the increase arrow
    // whatever the value. The rows share one bar, so the row after the disabling one also shows
    // that a later request enables it again.
    for (const Case& c : cases) {
        bar->value = c.value;
        EXPECT_TRUE(Ui().SetScrollBarState(7, 307, 0, c.request));
        EXPECT_EQ(bar->state, c.state) << "value " << c.value << " request " << c.request;
        EXPECT_EQ(bar->enabled, c.enabled) << "value " << c.value << " request " << c.request;
    }
    EXPECT_FALSE(Ui().SetScrollBarState(7, 300, 0, 0));

    bar->value = 70;
    // The bounds are passed in reverse and come out sorted as 0 and 50. A page step of -1 asks for
    // a computed one, here 5 for a span of 50, and the value 70 is pulled down to the new maximum.
    ASSERT_TRUE(Ui().SetScrollRange(7, 307, 0, 50, 0, -1));
    EXPECT_EQ(bar->controlTemplate->minimum, 0);
    EXPECT_EQ(bar->controlTemplate->maximum, 50);
    EXPECT_EQ(bar->controlTemplate->pageStep, 5);
    EXPECT_EQ(bar->value, 50);
}

TEST_F(Fields, TheThumbAndThePartsOfABar) {
    DialogControl* bar = Control(3, 302);
    struct Case {
        int32_t value;
        int32_t offset;
        int32_t parts[5];   // at y 5, 15, 25, 35, 45
    };
    // 50 long with 10-pixel arrows: 20 pixels of travel over the values 0 to 50.
    const Case cases[] = {
        {0, 0, {0, 2, 3, 3, 4}},
        {25, 9, {0, 1, 2, 3, 4}},
        {50, 20, {0, 1, 1, 2, 4}},
        {-4, 0, {0, 2, 3, 3, 4}},
    };
    // The thumb starts 10 pixels down, after the first arrow, plus its offset. At value 25 the
    // offset is 9, not the 10 that an even share of 20 would give, so the thumb begins at y 19: y
    // 15 lies before it (1), y 25 on it (2) and y 35 after it (3). Parts 0 and 4 are the arrows. A
    // value of -4 gives the same result as 0.
    for (const Case& c : cases) {
        bar->value = c.value;
        EXPECT_EQ(InterfaceManager::GetThumbOffset(bar), c.offset) << "value " << c.value;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Ui().GetScrollBarPart(bar, 5, 5 + 10 * i), c.parts[i]) << "value " << c.value << " y " << 5 + 10 * i;
        }
    }
    // Coordinates are relative to the bar, and its right edge is exclusive: x 10 is already
    // outside and gives -1.
    EXPECT_EQ(Ui().GetScrollBarPart(bar, 10, 5), -1);
    EXPECT_EQ(Ui().GetScrollBarPart(bar, 5, -1), -1);

    // A bar shorter than its arrows and thumb has no travel: no thumb to drag.
    DialogControl* shortBar = Control(3, 309);
    shortBar->value = 7;
    EXPECT_EQ(InterfaceManager::GetThumbOffset(shortBar), 0);
    // The bar is put into a live state first, so that the refused press below comes from the
    // missing travel and not from a disabled bar.
    ASSERT_TRUE(Ui().SetScrollBarState(3, 309, 0, 0));
    EXPECT_FALSE(Ui().OnLeftButtonDown(285, 112, 0));
    EXPECT_EQ(Ui().GetPressedScrollBar(), nullptr);
    EXPECT_FALSE(Ui().OnMouseMove(285, 300, 0));
    // The 7 was set beforehand as a marker: a drag that had started after all would have changed
    // it on the move to y 300.
    EXPECT_EQ(shortBar->value, 7);
}

TEST_F(Fields, DraggingTheThumbStopsAtTheEnds) {
    DialogControl* bar = Control(3, 302);
    ASSERT_EQ(bar->value, 0);
    EXPECT_FALSE(Ui().OnLeftButtonDown(155, 135, 0));
    EXPECT_EQ(bar->state, kStateThumbDrag);
    EXPECT_EQ(Ui().GetRepeatMode(), kRepeatThumb);
    (void)Ui().OnMouseMove(155, 145, 0);
    // The pointer moved 10 pixels, half of the 20 pixels of travel, so the value becomes half of
    // 50. The box follows while the drag is still going on.
    EXPECT_EQ(bar->value, 25);
    EXPECT_EQ(Text(301), "25");
    (void)Ui().OnMouseMove(155, 400, 0);
    EXPECT_EQ(bar->value, 50);
    (void)Ui().OnMouseMove(155, 500, 0);
    // Three moves give only two events: the one to y 500 finds the bar already at 50, and a drag
    // reports changes only.
    ASSERT_EQ(Record().dialogEvents.size(), 2u);
    EXPECT_EQ(Record().dialogEvents[0].kind, kEventScroll);
    EXPECT_EQ(Record().dialogEvents[0].extra, 25);
    EXPECT_EQ(Record().dialogEvents[1].extra, 50);
    (void)Ui().OnLeftButtonUp(155, 500, 0);
    // Letting go takes the bar out of its drag state and derives the new state from the value,
    // here the maximum.
    EXPECT_EQ(bar->state, kStateAtMaximum);
    EXPECT_EQ(Ui().GetPressedScrollBar(), nullptr);
}

TEST_F(Fields, AHeldArrowRepeatsOnEveryTickWhileThePointerStaysOnIt) {
    DialogControl* bar = Control(3, 302);
    ASSERT_TRUE(Ui().SetScrollValue(3, 302, 0, 25));
    ASSERT_TRUE(Ui().SetScrollBarState(3, 302, 0, 0));
    // The tick handler tests the pointer position and not the coordinates of the press, so both
    // have to name the arrow.
    PointAt(155, 165);
    EXPECT_FALSE(Ui().OnLeftButtonDown(155, 165, 0));
    EXPECT_EQ(bar->state, kStateIncreaseArrow);
    // The press only arms the repeat; the first step comes with the first tick, from 25 to 30.
    EXPECT_EQ(bar->value, 25);
    Tick();
    EXPECT_EQ(bar->value, 30);
    EXPECT_EQ(Text(301), "30");
    ASSERT_FALSE(Record().dialogEvents.empty());
    EXPECT_EQ(Record().dialogEvents.back().kind, kEventScroll);
    EXPECT_EQ(Record().dialogEvents.back().extra, 30);
    // Four more steps of 5 pass 35, 40 and 45 and end exactly at 50. The tick after that must not
    // go beyond it.
    Tick(4);
    EXPECT_EQ(bar->value, 50);
    EXPECT_EQ(bar->state, kStateAtMaximum);
    Tick();
    EXPECT_EQ(bar->value, 50);
    (void)Ui().OnLeftButtonUp(155, 165, 0);

    // An arrow repeats only while the pointer stays on it.
    ASSERT_TRUE(Ui().SetScrollRange(3, 302, 0, 0, 50, 20));
    // With a step of 20, even a single stray repeat would take 45 down to 25, so an unchanged
    // value proves that the pointer's absence stopped it.
    ASSERT_TRUE(Ui().SetScrollValue(3, 302, 0, 45));
    ASSERT_TRUE(Ui().SetScrollBarState(3, 302, 0, 0));
    PointAt(155, 125);
    EXPECT_FALSE(Ui().OnLeftButtonDown(155, 125, 0));
    EXPECT_EQ(bar->state, kStateDecreaseArrow);
    PointAt(300, 300);
    Tick(3);
    EXPECT_EQ(bar->value, 45);
}

TEST_F(Fields, TheWheelStepsABarAndReportsTheEnd) {
    DialogControl* bar = Control(3, 302);
    ASSERT_TRUE(Ui().SetScrollValue(3, 302, 0, 9));
    // This point differs from the one given to the wheel call, so the x of 1 in the event shows
    // that events carry the pointer position and not the wheel's coordinates.
    PointAt(1, 2);
    EXPECT_FALSE(Ui().OnMouseWheel(155, 140, kWheelToward));
    EXPECT_EQ(bar->value, 24);
    EXPECT_EQ(Text(301), "24");
    // A wheel turn leaves the bar marked as pressed, though with no repeat running. It stays so
    // until a button release, which is why the test sends one before going on.
    EXPECT_EQ(Ui().GetPressedScrollBar(), bar);
    EXPECT_EQ(Ui().GetRepeatMode(), kRepeatNone);
    ASSERT_EQ(Record().dialogEvents.size(), 1u);
    EXPECT_EQ(Record().dialogEvents[0].kind, kEventScroll);
    // Unlike a drag or an arrow, the wheel does not put the new value into extra; a listener has
    // to read it from the bar.
    EXPECT_EQ(Record().dialogEvents[0].extra, 0);
    EXPECT_EQ(Record().dialogEvents[0].x, 1);
    EXPECT_EQ(Record().dialogEvents[0].modifiers, 0);
    EXPECT_FALSE(Ui().OnMouseWheel(155, 140, kWheelAway));
    EXPECT_EQ(bar->value, 9);
    EXPECT_FALSE(Ui().OnMouseWheel(155, 140, kWheelAway));
    // One turn is worth 15 and is not clamped at the minimum, so 9 becomes -6. Only a turn that
    // starts at or below the minimum is refused.
    EXPECT_EQ(bar->value, -6);
    // At or below its minimum a turn away does nothing but say so.
    EXPECT_TRUE(Ui().OnMouseWheel(155, 140, kWheelAway));
    EXPECT_EQ(bar->value, -6);
    EXPECT_EQ(Record().dialogEvents.size(), 3u);
    (void)Ui().OnLeftButtonUp(0, 0, 0);
    EXPECT_EQ(Ui().GetPressedScrollBar(), nullptr);
    // Over a control that scrolls nothing, the dialog hears of the turn.
    Record().dialogEvents.clear();
    EXPECT_FALSE(Ui().OnMouseWheel(105, 105, kWheelToward));
    ASSERT_EQ(Record().dialogEvents.size(), 1u);
    EXPECT_EQ(Record().dialogEvents[0].kind, kEventWheelToward);
    EXPECT_EQ(Record().dialogEvents[0].controlId, 300);
}

TEST_F(Fields, ListsHoldItemsAndDriveTheirScrollBar) {
    DialogControl* list = Control(3, 303);
    DialogControl* bar = Control(3, 304);
    EXPECT_EQ(list->partner, bar);
    EXPECT_EQ(bar->state, kStateDisabled);
    EXPECT_EQ(list->controlTemplate->visibleRows, 3);
    ASSERT_TRUE(Ui().AddListItem(3, 303, 0, std::string(45, 'L').c_str()));
    // An item that is too long is cut to 39 characters and still accepted, whereas SetEditText
    // refuses such a text.
    EXPECT_EQ(std::string(list->items[0].data()), std::string(39, 'L'));
    ASSERT_TRUE(Ui().AddListItem(3, 303, 0, "B"));
    ASSERT_TRUE(Ui().AddListItem(3, 303, 0, "C"));
    EXPECT_EQ(bar->state, kStateDisabled);
    // The fourth row passes the list's height: the bar gets a range and comes alive.
    ASSERT_TRUE(Ui().AddListItem(3, 303, 0, "D"));
    // Rows are 10 pixels apart and three are visible, so the fourth leaves one row, 10 pixels, to
    // scroll.
    EXPECT_EQ(bar->controlTemplate->minimum, 0);
    EXPECT_EQ(bar->controlTemplate->maximum, 10);
    EXPECT_EQ(bar->controlTemplate->pageStep, 22);
    EXPECT_EQ(bar->state, kStateAtMinimum);

    EXPECT_EQ(Ui().GetSelectedListText(3, 303, 0), nullptr);
    EXPECT_TRUE(Ui().SelectListItemByText(3, 303, 0, "C"));
    EXPECT_STREQ(Ui().GetSelectedListText(3, 303, 0), "C");
    // The search by text is case-sensitive.
    EXPECT_FALSE(Ui().SelectListItemByText(3, 303, 0, "c"));
    EXPECT_EQ(Ui().GetListItemOffset(3, 303, 0, 3), 30);

    ASSERT_TRUE(Ui().SetListScroll(3, 303, 0, 10));
    EXPECT_EQ(bar->value, 10);
    EXPECT_EQ(Ui().GetListScroll(3, 303, 0), 10);
    // The wheel over the list moves its bar by 15 and the list with it, without an event.
    EXPECT_FALSE(Ui().OnMouseWheel(105, 185, kWheelAway));
    EXPECT_EQ(bar->value, -5);
    EXPECT_EQ(list->scrollOffset, -5);
    EXPECT_TRUE(Record().dialogEvents.empty());
    (void)Ui().OnLeftButtonUp(0, 0, 0);

    // Clearing also drops the selection, with -1 meaning none, and disables the bar again. Filling
    // the list to its capacity afterwards shows that the old slots are free.
    ASSERT_TRUE(Ui().ClearList(3, 303, 0));
    EXPECT_EQ(list->itemCount, 0);
    EXPECT_EQ(list->value, -1);
    EXPECT_EQ(bar->state, kStateDisabled);
    EXPECT_FALSE(Ui().SelectListItemByText(3, 303, 0, "C"));
    for (int32_t i = 0; i < kListItemCapacity; ++i) ASSERT_TRUE(Ui().AddListItem(3, 303, 0, "x"));
    EXPECT_FALSE(Ui().AddListItem(3, 303, 0, "one too many"));
}

TEST_F(Fields, ClickingAListSelectsAndActivatesRows) {
    for (const char* item : {"A", "B", "C"}) ASSERT_TRUE(Ui().AddListItem(3, 303, 0, item));
    // Rows are 10 pixels high and the first starts at y 181, so y 195 is in row 1, y 185 in row 0,
    // and y 211 is the first pixel below row 2.
    EXPECT_FALSE(Ui().OnLeftButtonDown(105, 195, 0));
    EXPECT_EQ(Control(3, 303)->value, 1);
    EXPECT_FALSE(Ui().OnLeftButtonDown(105, 195, 0));
    // Below the last item nothing is selected.
    EXPECT_FALSE(Ui().OnLeftButtonDown(105, 211, 0));
    EXPECT_EQ(Control(3, 303)->value, 1);
    // The double click moves the selection from row 1 to row 0 by itself, without a single click
    // on that row before it.
    EXPECT_FALSE(Ui().OnLeftDoubleClick(105, 185, 0));
    EXPECT_EQ(Control(3, 303)->value, 0);
    EXPECT_FALSE(Ui().OnRightButtonDown(105, 185, 0));
    EXPECT_EQ(Kinds(Record().dialogEvents), (std::vector<int32_t>{kEventSelect, kEventActivate, kEventActivate}));
    EXPECT_EQ(Record().dialogEvents[2].modifiers, kEventModRight);
}

TEST_F(Fields, ListsDrawTheirRowsAndTheSelection) {
    for (const char* item : {"A", "B", "C"}) ASSERT_TRUE(Ui().AddListItem(3, 303, 0, item));
    ASSERT_TRUE(Ui().SelectListItemByText(3, 303, 0, "B"));
    ClearBack();
    Present();
    EXPECT_EQ(Pixel(102, 181), Pack565(kRed));
    EXPECT_EQ(Pixel(102, 191), Pack565(kBlue));
    // This pixel lies far to the right of the one-letter text, so it shows that the selection's
    // background fills the row and not just the text.
    EXPECT_EQ(Pixel(150, 195), Pack565(0x404040));
    EXPECT_EQ(Pixel(102, 201), Pack565(kRed));
    // Rows start inside the list's frame: nothing at its left two columns.
    EXPECT_EQ(Pixel(101, 191), 0);

    for (const char* item : {"a", "b", "c"}) ASSERT_TRUE(Ui().AddListItem(3, 308, 0, item));
    // The earlier Present may have logged requests too, so the log is emptied before the drawing
    // that is counted.
    Record().ownerDraws.clear();
    Present();
    std::vector<OwnerDrawRequest> rows;
    for (const OwnerDrawRequest& request : Record().ownerDraws) {
        if (request.templateId == 308) rows.push_back(request);
    }
    ASSERT_EQ(rows.size(), 3u);
    for (int32_t row = 0; row < 3; ++row) {
        EXPECT_EQ(rows[row].subIndex, row);
        EXPECT_EQ(rows[row].left, 202);
        // Owner-drawn rows are 10 high but 11 apart, leaving a one-pixel gap. Row 2 therefore asks
        // for top 203 and offsetY -159.
        EXPECT_EQ(rows[row].top, 181 + 11 * row);
        EXPECT_EQ(rows[row].offsetX, 2);
        EXPECT_EQ(rows[row].offsetY, -181 + 11 * row);
        EXPECT_EQ(rows[row].width, 56);
        EXPECT_EQ(rows[row].height, 10);
    }
}

TEST_F(Fields, TheCaretBlinksEveryFifthTick) {
    ASSERT_TRUE(Ui().SetEditFocus(3, 300, 0, 1));
    DialogControl* edit = Control(3, 300);
    ClearBack();
    Present();
    EXPECT_EQ(Pixel(100, 100), Pack565(kWhite));
    EXPECT_EQ(Pixel(102, 103), Pack565(0x000040));
    // For a text box, value holds the caret's phase: 0 hidden, 1 shown. Focus starts it hidden, so
    // four ticks change nothing and the fifth shows it.
    Tick(4);
    EXPECT_EQ(edit->value, 0);
    Tick();
    EXPECT_EQ(edit->value, 1);
    Present();
    // An empty text puts the caret one pixel past the text's start.
    EXPECT_EQ(Pixel(102, 103), Pack565(kYellow));
    Tick(5);
    EXPECT_EQ(edit->value, 0);
    Present();
    EXPECT_EQ(Pixel(102, 103), Pack565(0x000040));
}

TEST_F(Fields, KeyboardScrollBarsTakeTheirKeys) {
    OpenReady(7);
    DialogControl* bar = Control(7, 307);
    ASSERT_EQ(bar->value, 10);
    struct Step {
        int32_t key;
        bool taken;
        int32_t value;
    };
    // Horizontal, 10 to 20, page 3.
    const Step steps[] = {
        {kKeyRight, true, 11}, {kKeyLeft, true, 10},    {kKeyLeft, true, 10},  {kKeyPageUp, true, 13},
        {kKeyPageDown, true, 10}, {kKeyEnd, true, 20}, {kKeyRight, true, 20}, {kKeyHome, true, 10},
        {kKeyUp, false, 10},    {kKeyDown, false, 10},
    };
    // The steps run on one bar, each starting from the value the last one left. Page Up adds 3 and
    // Page Down takes 3 away. A key at the end of the range is still taken though the value stays,
    // while Up and Down are not taken by a horizontal bar.
    for (const Step& step : steps) {
        EXPECT_EQ(Ui().HandleScrollKeys(step.key), step.taken) << "key " << step.key;
        EXPECT_EQ(bar->value, step.value) << "key " << step.key;
    }
    EXPECT_TRUE(Record().dialogEvents.empty());
    (void)Ui().HandleScrollKeys(kKeyEnd);
    EXPECT_EQ(bar->state, kStateAtMaximum);
}
