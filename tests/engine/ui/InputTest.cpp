/*
 * Feeds mouse, key and timer input to the interface and checks which button is hovered or pressed,
 * and which events reach the dialogs and the screen, in what order. Most tests press, move and
 * release in sequence, since what a release or move reports depends on the button or empty space
 * that took the press. Dialog and screen events go to two separate logs that keep growing, so a
 * test calls Forget before the input it wants to judge. The screen log fills only after
 * OpenScreen, and PointAt sets the position used by keys and ticks, which bring none of their own.
 */
#include "tests/engine/ui/InterfaceTestFixture.h"

#include <vector>

namespace {

using namespace uitest;

// Dialog 1 at (0, 0): text button 104 at (60, 40), picture button 103 at (60, 20), check box 101
// at (0, 60), radio buttons 100 at (0, 0), (0, 20), (0, 40). Nothing lies at (300, 300).
class Input : public InterfaceTest {
protected:
    // Opening comes before clearing, so nothing recorded while the dialog opens can shift the
    // event indexes in the tests.
    void SetUp() override {
        InterfaceTest::SetUp();
        OpenReady(1);
        Record().dialogEvents.clear();
    }
    std::vector<int32_t> DialogKinds() { return Kinds(Record().dialogEvents); }
    std::vector<int32_t> ScreenKinds() { return Kinds(Record().screenEvents); }
    // Both logs are emptied together, so a later check of one is never read against older entries
    // in the other.
    void Forget() {
        Record().dialogEvents.clear();
        Record().screenEvents.clear();
    }
};

using Events = std::vector<int32_t>;

}  // namespace

TEST_F(Input, APressReleasedElsewhereIsNoClick) {
    (void)Ui().OnLeftButtonDown(65, 45, 0);
    DialogControl* button = Control(1, 104);
    EXPECT_EQ(button->state, kStatePressed);
    EXPECT_EQ(Ui().GetPressedButton(), button);
    (void)Ui().OnLeftButtonUp(300, 300, 0);
    EXPECT_EQ(button->state, kStateNormal);
    EXPECT_EQ(Ui().GetPressedButton(), nullptr);
    EXPECT_EQ(Ui().GetHoveredButton(), nullptr);
    EXPECT_EQ(DialogKinds(), (Events{kEventHover}));
    // A hover event with control -1 means that no button is hovered any more. It is the only event
    // here: a left press on an ordinary button reports nothing until its release.
    EXPECT_EQ(Record().dialogEvents[0].controlId, -1);
}

TEST_F(Input, LeavingAndComingBackBeforeTheReleaseStillClicks) {
    DialogControl* button = Control(1, 104);
    (void)Ui().OnLeftButtonDown(65, 45, 0);
    (void)Ui().OnMouseMove(300, 300, 0);
    // Off the button, the pressed one falls back to the hover look and not to normal, because it
    // still owns the press. That is how coming back can make it pressed again.
    EXPECT_EQ(button->state, kStateHover);
    (void)Ui().OnMouseMove(66, 46, 0);
    EXPECT_EQ(button->state, kStatePressed);
    (void)Ui().OnLeftButtonUp(66, 46, 0);
    EXPECT_EQ(button->state, kStateHover);
    ASSERT_EQ(DialogKinds(), (Events{kEventHover, kEventClick}));
    const InterfaceEvent& click = Record().dialogEvents[1];
    EXPECT_EQ(click.controlId, 104);
    // Local coordinates count from the button's corner at (60, 40): the release at (66, 46) gives
    // (6, 6).
    EXPECT_EQ(click.localX, 6);
    EXPECT_EQ(click.localY, 6);
    EXPECT_EQ(click.modifiers, kEventModLeft);
}

TEST_F(Input, CheckBoxesToggleAndRadioButtonsSwitchOnRelease) {
    (void)Ui().OnLeftButtonDown(5, 65, 0);
    (void)Ui().OnLeftButtonUp(5, 65, 0);
    EXPECT_EQ(Control(1, 101)->value, 1);
    ASSERT_EQ(Record().dialogEvents.back().kind, kEventCheck);
    // The event carries the value after the toggle, 1 when checked and 0 when cleared, so a
    // listener need not read the control.
    EXPECT_EQ(Record().dialogEvents.back().extra, 1);
    (void)Ui().OnLeftButtonDown(5, 65, 0);
    (void)Ui().OnLeftButtonUp(5, 65, 0);
    EXPECT_EQ(Control(1, 101)->value, 0);
    EXPECT_EQ(Record().dialogEvents.back().extra, 0);

    // 7 is the number of the radio group, not of a control. Selecting entry 0 first makes the
    // later switch to entry 1 visible on both buttons.
    ASSERT_TRUE(Ui().SelectRadioButton(1, 7, 0));
    (void)Ui().OnLeftButtonDown(5, 25, 0);
    (void)Ui().OnLeftButtonUp(5, 25, 0);
    EXPECT_EQ(Control(1, 100, 0)->value, 0);
    EXPECT_EQ(Control(1, 100, 1)->value, 1);
    const InterfaceEvent& radio = Record().dialogEvents.back();
    EXPECT_EQ(radio.kind, kEventRadio);
    // A radio event names the group in controlId and the chosen button in subIndex; control number
    // 100 does not appear in it.
    EXPECT_EQ(radio.controlId, 7);
    EXPECT_EQ(radio.subIndex, 1);
    EXPECT_EQ(radio.extra, 1);
}

TEST_F(Input, WhileAButtonIsPressedOtherButtonsDoNotLightUp) {
    (void)Ui().OnLeftButtonDown(65, 45, 0);
    (void)Ui().OnMouseMove(65, 25, 0);
    EXPECT_EQ(Control(1, 103)->state, kStateNormal);
    // The pressed button also stays the hovered one while the pointer is over another, so there is
    // no change of hover to report.
    EXPECT_EQ(Ui().GetHoveredButton(), Control(1, 104));
    EXPECT_TRUE(Record().dialogEvents.empty());
}

TEST_F(Input, HoveringButtonsReportsComingAndGoing) {
    (void)Ui().OnMouseMove(65, 25, 0);
    EXPECT_EQ(Control(1, 103)->state, kStateHover);
    ASSERT_EQ(DialogKinds(), (Events{kEventHover}));
    EXPECT_EQ(Record().dialogEvents[0].controlId, 103);
    EXPECT_EQ(Record().dialogEvents[0].localX, 5);
    EXPECT_EQ(Record().dialogEvents[0].localY, 5);
    EXPECT_EQ(Record().dialogEvents[0].modifiers, 0);
    (void)Ui().OnMouseMove(65, 45, 0);
    EXPECT_EQ(Control(1, 103)->state, kStateNormal);
    EXPECT_EQ(Control(1, 104)->state, kStateHover);
    EXPECT_EQ(Record().dialogEvents.back().controlId, 104);
    // Leaving for empty space drops the hover without a word.
    (void)Ui().OnMouseMove(300, 300, 0);
    EXPECT_EQ(Control(1, 104)->state, kStateNormal);
    EXPECT_EQ(Ui().GetHoveredButton(), nullptr);
    EXPECT_EQ(Record().dialogEvents.size(), 2u);
    // A disabled button is no hover target: the hover ends with an event.
    (void)Ui().OnMouseMove(65, 45, 0);
    // Button 103 is disabled while the pointer is on 104, which sets up a move from a lit button
    // straight onto a dead one.
    ASSERT_TRUE(Ui().SetButtonState(1, 103, 0, kStateDisabled));
    Forget();
    (void)Ui().OnMouseMove(65, 25, 0);
    EXPECT_EQ(Control(1, 104)->state, kStateNormal);
    EXPECT_EQ(DialogKinds(), (Events{kEventHover}));
    // Moving onto a disabled button reports the end of the hover with -1, whereas moving to empty
    // space above reported nothing.
    EXPECT_EQ(Record().dialogEvents[0].controlId, -1);
}

TEST_F(Input, ThePointerHeldOnEmptyScreenSpace) {
    ASSERT_TRUE(Ui().OpenScreen(1, RecordScreenEvent));
    (void)Ui().OnLeftButtonDown(300, 300, kInputModShift);
    EXPECT_TRUE(Ui().ScreenHoldsPointer());
    // One press on empty space gives two events, first the raw button and then the press that the
    // screen now owns. The release mirrors this with kEventLeftUp and kEventClick.
    EXPECT_EQ(ScreenKinds(), (Events{kEventLeftDown, kEventPress}));
    EXPECT_EQ(Record().screenEvents[1].modifiers, kEventModLeft | kEventModShift);
    Forget();
    (void)Ui().OnTimerTick(0);
    (void)Ui().OnMouseMove(310, 300, 0);
    (void)Ui().OnTimerTick(0);
    // While the screen holds the pointer, each tick sends a hold before the tick itself, and a
    // move arrives as a drag. After the release the same move is a plain kEventMove again.
    EXPECT_EQ(ScreenKinds(), (Events{kEventHold, kEventTick, kEventDrag, kEventHold, kEventTick}));
    Forget();
    (void)Ui().OnLeftButtonUp(310, 300, 0);
    EXPECT_FALSE(Ui().ScreenHoldsPointer());
    EXPECT_EQ(ScreenKinds(), (Events{kEventLeftUp, kEventClick}));
    EXPECT_EQ(Record().screenEvents[1].controlId, 0);
    EXPECT_EQ(Record().screenEvents[1].localX, 310);
    Forget();
    (void)Ui().OnMouseMove(320, 300, 0);
    (void)Ui().OnLeftDoubleClick(320, 300, 0);
    EXPECT_EQ(ScreenKinds(), (Events{kEventMove, kEventDoubleClick}));
}

TEST_F(Input, RightPressesOnButtonsAndOnEmptySpace) {
    ASSERT_TRUE(Ui().OpenScreen(1, RecordScreenEvent));
    (void)Ui().OnRightButtonDown(65, 45, 0);
    EXPECT_EQ(DialogKinds(), (Events{kEventRightDown, kEventPress}));
    EXPECT_EQ(Record().dialogEvents[1].modifiers, kEventModRight);
    // A right press captures the button just as a left one does, but leaves its look unchanged.
    EXPECT_EQ(Ui().GetPressedButton(), Control(1, 104));
    EXPECT_EQ(Control(1, 104)->state, kStateNormal);
    (void)Ui().OnRightButtonUp(300, 300, 0);
    // Unlike the left button, a right release far away still counts as a click on the pressed
    // button. Its localX is the plain screen position 300; measured from the button it would be
    // 240.
    EXPECT_EQ(Record().dialogEvents.back().kind, kEventClick);
    EXPECT_EQ(Record().dialogEvents.back().localX, 300);
    EXPECT_EQ(Ui().GetPressedButton(), nullptr);
    // The screen hears the raw down and up even though a button took the press, but no press or
    // click, as those belong to whoever owns it.
    EXPECT_EQ(ScreenKinds(), (Events{kEventRightDown, kEventRightUp}));

    Forget();
    (void)Ui().OnRightButtonDown(300, 300, 0);
    (void)Ui().OnRightButtonUp(300, 300, 0);
    EXPECT_EQ(ScreenKinds(), (Events{kEventRightDown, kEventPress, kEventRightUp, kEventClick}));
    EXPECT_TRUE(Record().dialogEvents.empty());

    // A disabled button takes a right press without a word.
    ASSERT_TRUE(Ui().SetButtonState(1, 104, 0, kStateDisabled));
    Forget();
    (void)Ui().OnRightButtonDown(65, 45, 0);
    EXPECT_TRUE(Record().dialogEvents.empty());
    EXPECT_EQ(Ui().GetPressedButton(), nullptr);
}

TEST_F(Input, AnInvisibleButtonReportsPressDragHoldAndReleaseAnywhere) {
    OpenReady(6, 300, 300);
    Forget();
    (void)Ui().OnLeftButtonDown(305, 305, 0);
    (void)Ui().OnMouseMove(310, 312, 0);
    (void)Ui().OnTimerTick(0);
    (void)Ui().OnLeftButtonUp(10, 470, 0);
    // Four inputs give seven events: the press one, the move a drag and a move, the tick a hold
    // and a tick, and the release a hover and a click.
    EXPECT_EQ(DialogKinds(),
              (Events{kEventPress, kEventDrag, kEventMove, kEventHold, kEventTick, kEventHover, kEventClick}));
    const InterfaceEvent& drag = Record().dialogEvents[1];
    EXPECT_EQ(drag.controlId, 105);
    // The drag is measured from the button's corner at (300, 300), so (310, 312) becomes (10, 12).
    // The release below is not: it reports the screen position (10, 470) as it is.
    EXPECT_EQ(drag.localX, 10);
    EXPECT_EQ(drag.localY, 12);
    const InterfaceEvent& release = Record().dialogEvents.back();
    EXPECT_EQ(release.controlId, 105);
    EXPECT_EQ(release.localX, 10);
    EXPECT_EQ(release.localY, 470);
    EXPECT_EQ(Control(6, 105)->state, kStateNormal);
    EXPECT_EQ(Ui().GetPressedButton(), nullptr);
}

TEST_F(Input, KeysGoToTheFocusedBoxOrElseToEveryoneListening) {
    ASSERT_TRUE(Ui().OpenScreen(1, RecordScreenEvent));
    OpenReady(6, 300, 300);
    Forget();
    PointAt(12, 34);
    (void)Ui().OnKeyDown('q', kInputModControl);
    EXPECT_EQ(ScreenKinds(), (Events{kEventKey}));
    EXPECT_EQ(Record().screenEvents[0].controlId, 'q');
    // A key has no position of its own, so the event takes the one from PointAt. The key code
    // travels in controlId.
    EXPECT_EQ(Record().screenEvents[0].x, 12);
    EXPECT_EQ(Record().screenEvents[0].modifiers, kEventModControl);
    ASSERT_EQ(DialogKinds(), (Events{kEventKey}));
    EXPECT_EQ(Record().dialogEvents[0].controlId, 'q');

    // Space is never a hot key, though button 111 names it.
    Forget();
    (void)Ui().OnKeyDown(kKeySpace, 0);
    EXPECT_EQ(DialogKinds(), (Events{kEventKey}));
    // Asked directly, the hot key search does match Space. The exception is therefore made in
    // OnKeyDown, and other callers of HandleHotKeys do not get it.
    EXPECT_TRUE(Ui().HandleHotKeys(kKeySpace));

    // A hot key that matches ends there.
    Forget();
    (void)Ui().OnKeyDown(kKeyEscape, 0);
    EXPECT_TRUE(Record().screenEvents.empty());
    // The matched key arrives only as clicks; neither the screen nor a dialog also gets it as a
    // key event.
    EXPECT_EQ(DialogKinds(), (Events{kEventClick, kEventClick}));

    // With a box focused, nothing else hears a key.
    OpenReady(3, 200, 200);
    ASSERT_TRUE(Ui().SetEditFocus(3, 300, 0, 1));
    Forget();
    (void)Ui().OnKeyDown('a', 0);
    (void)Ui().OnKeyDown(kKeySpace, 0);
    EXPECT_TRUE(Record().screenEvents.empty());
    EXPECT_EQ(DialogKinds(), (Events{kEventEditKey, kEventEditKey}));
    (void)Ui().OnKeyDown(kKeyEnter, 0);
    // Enter has just ended the focus, so the next Space reaches the screen again. Its own edit
    // event is dropped here first.
    Forget();
    (void)Ui().OnKeyDown(kKeySpace, 0);
    EXPECT_EQ(ScreenKinds(), (Events{kEventKey}));
}

TEST_F(Input, TicksAndMovesReachTheListeners) {
    ASSERT_TRUE(Ui().OpenScreen(1, RecordScreenEvent));
    OpenReady(6, 300, 300);
    Forget();
    PointAt(50, 60);
    (void)Ui().OnTimerTick(kInputModAlt);
    ASSERT_EQ(ScreenKinds(), (Events{kEventTick}));
    EXPECT_EQ(Record().screenEvents[0].x, 50);
    EXPECT_EQ(Record().screenEvents[0].modifiers, kEventModAlt);
    ASSERT_EQ(DialogKinds(), (Events{kEventTick}));
    // The tick gives the dialog the pointer's screen position, 60, without subtracting the
    // dialog's top at 300.
    EXPECT_EQ(Record().dialogEvents[0].localY, 60);
    Forget();
    // Over a control every listener hears the move; over nothing only the screen does.
    (void)Ui().OnMouseMove(5, 5, 0);
    EXPECT_EQ(ScreenKinds(), (Events{kEventMove}));
    // Only the last event is compared, because lighting the button under (5, 5) may put a hover
    // event ahead of the move.
    EXPECT_EQ(Record().dialogEvents.back().kind, kEventMove);
    Forget();
    (void)Ui().OnMouseMove(600, 5, 0);
    EXPECT_EQ(ScreenKinds(), (Events{kEventMove}));
    EXPECT_TRUE(Record().dialogEvents.empty());
}

TEST_F(Input, ModifiersAreTranslatedIntoEventBits) {
    ASSERT_TRUE(Ui().OpenScreen(1, RecordScreenEvent));
    struct Case {
        int32_t flags;
        int32_t modifiers;
    };
    // The left bit is in every row since the left button makes the event. The last row sets all
    // the flags and shows that the middle and right ones add no bits.
    const Case cases[] = {
        {0, kEventModLeft},
        {kInputModShift, kEventModLeft | kEventModShift},
        {kInputModControl, kEventModLeft | kEventModControl},
        {kInputModAlt, kEventModLeft | kEventModAlt},
        {kInputModShift | kInputModControl | kInputModAlt | kInputModMiddle | kInputModRight,
         kEventModLeft | kEventModShift | kEventModControl | kEventModAlt},
    };
    // Each round releases what it pressed, so the next starts with no pointer held and its first
    // event is again the button going down.
    for (const Case& c : cases) {
        Forget();
        (void)Ui().OnLeftButtonDown(300, 300, c.flags);
        (void)Ui().OnLeftButtonUp(300, 300, c.flags);
        ASSERT_FALSE(Record().screenEvents.empty());
        EXPECT_EQ(Record().screenEvents[0].modifiers, c.modifiers) << "flags " << c.flags;
    }
}

namespace {

// Opens dialog 4 from inside the delivery of a key, the situation the next test needs. It records
// nothing, so the key event that triggers it does not show up in the dialog log.
int32_t OpenDialogFourOnAKey(InterfaceEvent* event) {
    if (event->kind == kEventKey) (void)gInterface->OpenDialog(4, 400, 400, 50, RecordDialogEvent);
    return 1;
}

}  // namespace

// A dialog that a key opens puts out the button lit under the pointer, with the end of its hover:
// the pointer has not moved, so no move would. One opened otherwise (a card stepped by a click)
// leaves it lit.
TEST_F(Input, ADialogOpenedByAKeyPutsOutTheButtonUnderThePointer) {
    (void)Ui().OnMouseMove(65, 45, 0);
    ASSERT_EQ(Control(1, 104)->state, kStateHover);
    ASSERT_TRUE(Ui().OpenDialog(4, 400, 400, 50, RecordDialogEvent));
    EXPECT_EQ(Control(1, 104)->state, kStateHover);
    EXPECT_EQ(Ui().GetHoveredButton(), Control(1, 104));
    // Dialog 4 is closed again so that finding it open after the key proves that the key opened
    // it.
    ASSERT_TRUE(Ui().CloseDialog(4));

    ASSERT_TRUE(Ui().OpenDialog(6, 300, 300, 20, OpenDialogFourOnAKey));
    Forget();
    // The move above passed its own coordinates; key handling reads the pointer position set here,
    // so it has to name the same button.
    PointAt(65, 45);
    (void)Ui().OnKeyDown('x', 0);
    ASSERT_TRUE(Ui().IsDialogOpen(4));
    EXPECT_EQ(Control(1, 104)->state, kStateNormal);
    EXPECT_EQ(Ui().GetHoveredButton(), nullptr);
    ASSERT_EQ(DialogKinds(), (Events{kEventHover}));
    EXPECT_EQ(Record().dialogEvents[0].controlId, -1);
    // The next move over it lights it again.
    (void)Ui().OnMouseMove(66, 45, 0);
    EXPECT_EQ(Control(1, 104)->state, kStateHover);
}
