#pragma once
// Values shared by the interface framework and its users: events and owner-draw requests, the
// control kinds and styles, modifiers, callbacks and the manager's error codes.

#include <cstdint>

class InterfaceManager;

// One piece of input as the dialog and screen callbacks see it.
struct InterfaceEvent {
    int32_t kind;        // kEvent...
    int32_t controlId;   // template id; 0 for screen events; -1 when a hover ends; group or key for some kinds
    int32_t subIndex;
    int32_t x;           // client coordinates for mouse events, screen coordinates for the others
    int32_t y;
    int32_t localX;      // relative to the control's top-left
    int32_t localY;
    int32_t modifiers;   // EventModifiers
    int32_t time;        // platform milliseconds
    int32_t extra;
};
static_assert(sizeof(InterfaceEvent) == 40);

// What the global event hook receives to draw an owner-drawn picture or list row.
struct OwnerDrawRequest {
    int32_t templateId;
    int32_t subIndex;    // the sub-index of a picture, the row of a list
    int32_t left;
    int32_t top;
    int32_t offsetX;
    int32_t offsetY;
    int32_t width;
    int32_t height;
    int32_t clipX;
    int32_t clipY;
    int32_t clipWidth;
    int32_t clipHeight;
};
static_assert(sizeof(OwnerDrawRequest) == 48);

// Dialog and screen callbacks; the result is not used.
using InterfaceEventCallback = int32_t (*)(InterfaceEvent* event);
// The global event hook: draws owner-drawn content by template id.
using OwnerDrawHook = int32_t (*)(OwnerDrawRequest* request);
using InterfaceTimerCallback = void (*)(InterfaceManager* manager);

// Event kinds.
inline constexpr int32_t kEventPress = 1;
inline constexpr int32_t kEventClick = 2;
inline constexpr int32_t kEventDrag = 3;
inline constexpr int32_t kEventHold = 4;
inline constexpr int32_t kEventKey = 5;
inline constexpr int32_t kEventScroll = 6;
inline constexpr int32_t kEventSelect = 7;
inline constexpr int32_t kEventActivate = 8;
inline constexpr int32_t kEventTick = 9;
inline constexpr int32_t kEventMove = 10;
inline constexpr int32_t kEventLeftDown = 11;
inline constexpr int32_t kEventLeftUp = 12;
inline constexpr int32_t kEventRightDown = 13;
inline constexpr int32_t kEventRightUp = 14;
inline constexpr int32_t kEventEditKey = 15;
inline constexpr int32_t kEventCheck = 16;
inline constexpr int32_t kEventRadio = 17;
inline constexpr int32_t kEventHover = 18;
inline constexpr int32_t kEventDoubleClick = 19;
inline constexpr int32_t kEventWheelAway = 20;
inline constexpr int32_t kEventWheelToward = 21;

// EventModifiers: the modifiers field of an event.
inline constexpr int32_t kEventModLeft = 1;
inline constexpr int32_t kEventModRight = 2;
inline constexpr int32_t kEventModControl = 4;
inline constexpr int32_t kEventModShift = 8;
inline constexpr int32_t kEventModAlt = 16;

// InputModifiers: the window procedure's gKeyModifiers, which the input handlers receive.
inline constexpr int32_t kInputModLeft = 1;
inline constexpr int32_t kInputModRight = 2;
inline constexpr int32_t kInputModShift = 4;
inline constexpr int32_t kInputModControl = 8;
inline constexpr int32_t kInputModMiddle = 16;
inline constexpr int32_t kInputModAlt = 32;

// ControlKind.
enum ControlKind : int32_t {
    kControlButton = 0,
    kControlEditBox = 1,
    kControlScrollBar = 2,
    kControlListBox = 3,
    kControlLabel = 4,
    kControlProgressBar = 5,
    kControlShape = 6,
    kControlPicture = 7,
};
inline constexpr int32_t kControlKindCount = 8;

// Styles, by kind.
inline constexpr int32_t kStyleRadioButton = 0;
inline constexpr int32_t kStyleCheckBox = 1;
inline constexpr int32_t kStyleImageStrip = 2;
inline constexpr int32_t kStylePictureButton = 3;
inline constexpr int32_t kStyleTextButton = 4;
inline constexpr int32_t kStyleInvisibleButton = 5;
inline constexpr int32_t kStyleEditSingleLine = 6;
inline constexpr int32_t kStyleEditMultiLine = 7;
inline constexpr int32_t kStyleScrollVertical = 8;
inline constexpr int32_t kStyleScrollHorizontal = 9;
inline constexpr int32_t kStyleListText = 10;
inline constexpr int32_t kStyleListOwnerDrawn = 11;
inline constexpr int32_t kStyleLabel = 12;
inline constexpr int32_t kStyleLabelAlternate = 13;
inline constexpr int32_t kStyleShapePixel = 17;
inline constexpr int32_t kStyleShapeOutline = 18;
inline constexpr int32_t kStyleShapeFilled = 19;
inline constexpr int32_t kStyleShapeBevel = 20;
inline constexpr int32_t kStyleShapeGradient = 21;
inline constexpr int32_t kStylePictureImage = 22;
inline constexpr int32_t kStylePictureAnimation = 23;
inline constexpr int32_t kStylePictureOwnerDrawn = 25;
inline constexpr int32_t kStyleProgressDownward = 30;
inline constexpr int32_t kStyleProgressRightward = 31;

// Control states.
inline constexpr int32_t kStateHidden = -1;
inline constexpr int32_t kStateNormal = 0;
inline constexpr int32_t kStateHover = 1;     // buttons; the focus for edit boxes
inline constexpr int32_t kStatePressed = 2;
inline constexpr int32_t kStateDisabled = 3;
inline constexpr int32_t kStatePageIncrease = 4;
inline constexpr int32_t kStatePageDecrease = 5;
inline constexpr int32_t kStateThumbDrag = 6;
inline constexpr int32_t kStateIncreaseArrow = 7;
inline constexpr int32_t kStateDecreaseArrow = 8;
inline constexpr int32_t kStateAtMinimum = 10;
inline constexpr int32_t kStateAtMaximum = 11;

// ScrollRepeatMode of a pressed scroll bar, also the parts GetScrollBarPart reports.
inline constexpr int32_t kRepeatNone = -1;
inline constexpr int32_t kRepeatDecreaseArrow = 0;
inline constexpr int32_t kRepeatPageDecrease = 1;
inline constexpr int32_t kRepeatThumb = 2;
inline constexpr int32_t kRepeatPageIncrease = 3;
inline constexpr int32_t kRepeatIncreaseArrow = 4;

// Screen backdrop kinds.
inline constexpr int32_t kBackdropImage = 0;
inline constexpr int32_t kBackdropAnimation = 1;
inline constexpr int32_t kBackdropColour = 2;
inline constexpr int32_t kBackdropEmpty = 3;
inline constexpr int32_t kBackdropBlack = 4;
inline constexpr int32_t kBackdropGradient = 5;

// List box background modes.
inline constexpr int32_t kListBackgroundImage = 27;
inline constexpr int32_t kListBackgroundColour = 28;

// Key codes the framework itself reacts to (the window procedure's codes).
inline constexpr int32_t kKeyBackspace = 8;
inline constexpr int32_t kKeyTab = 9;
inline constexpr int32_t kKeyEnter = 13;
inline constexpr int32_t kKeyEscape = 27;
inline constexpr int32_t kKeySpace = 32;
inline constexpr int32_t kKeyUp = 256;
inline constexpr int32_t kKeyDown = 257;
inline constexpr int32_t kKeyLeft = 258;
inline constexpr int32_t kKeyRight = 259;
inline constexpr int32_t kKeyPageUp = 260;
inline constexpr int32_t kKeyPageDown = 261;
inline constexpr int32_t kKeyHome = 264;
inline constexpr int32_t kKeyEnd = 265;

// InterfaceManager error codes.
inline constexpr int32_t kInterfaceErrorOpen = 6001;
inline constexpr int32_t kInterfaceErrorMemory = 6002;
inline constexpr int32_t kInterfaceErrorNoDevice = 6003;
inline constexpr int32_t kInterfaceErrorNoFileName = 6004;
inline constexpr int32_t kInterfaceErrorFileFormat = 6005;
inline constexpr int32_t kInterfaceErrorNoScreen = 6006;
inline constexpr int32_t kInterfaceErrorStrings = 6007;

// Error details: which table a 6002 or 6005 concerns.
inline constexpr int32_t kInterfaceDetailHeader = 0;
inline constexpr int32_t kInterfaceDetailSignature = 1;
inline constexpr int32_t kInterfaceDetailTemplates = 2;
inline constexpr int32_t kInterfaceDetailDialogs = 3;
inline constexpr int32_t kInterfaceDetailDialogControls = 4;
inline constexpr int32_t kInterfaceDetailScreens = 5;
inline constexpr int32_t kInterfaceDetailStringLists = 6;
inline constexpr int32_t kInterfaceDetailTextBlock = 9;

// Limits.
inline constexpr int32_t kMaxOpenDialogs = 32;
inline constexpr int32_t kMaxDialogControls = 64;
inline constexpr int32_t kMaxStringListLines = 8;
inline constexpr int32_t kMaxStringLines = 4096;
inline constexpr int32_t kNarrowFontPairs = 16;
inline constexpr int32_t kControlTextSize = 80;      // text buffers, terminator included
inline constexpr int32_t kLabelTemplateTextSize = 112;
inline constexpr int32_t kListItemCapacity = 1024;
inline constexpr int32_t kListItemSize = 40;         // terminator included
inline constexpr int32_t kInterfaceTimerId = 1;
inline constexpr uint32_t kInterfaceTimerMs = 50;
