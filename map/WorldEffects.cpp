/*
 * Keeps the pixels of the map view intact around message boxes that are drawn straight into the
 * back buffer, and runs the chat line that uses those boxes. Each frame, RestoreUnderMessageBoxes
 * puts back what the last frame covered, and DrawMessageBoxes later saves the new background and
 * draws over it; the savedValid flags link the two steps. Showing and hiding only change flags and
 * counters, which the next draw and MessageBoxesActive act on. Typed keys collect in mChatText and
 * are mirrored in the main box, while a received message appears in the small box of its sender.
 */
#include "map/WorldEffects.h"

#include "audio/SoundSystem.h"
#include "audio/SoundTypes.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/Options.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "net/ChatMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/PlayerNames.h"
#include "net/PlayerState.h"
#include "net/PlayersTable.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "scenario/GameBanners.h"
#include "scenario/GameWorldState.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

WorldEffects* gWorldEffects = nullptr;
GAME_STATE(gWorldEffects);

namespace {

constexpr int32_t kWideScreenWidth = 1024;
constexpr int32_t kSmallBoxX = 20;
constexpr int32_t kSmallBoxTop = 50;
constexpr int32_t kSmallBoxStep = 30;
constexpr int32_t kTextTopOffset = 5;
constexpr int32_t kLeftTextOffset = 30;
constexpr int32_t kChatBoxPosition = 1;
constexpr int32_t kChatShownUnits = 5;
constexpr int32_t kBackspaceKey = 8;
constexpr int32_t kUntilHidden = -1;

// Positions 0-3 at 1024 wide, then at 800: the main box's corner.
constexpr int32_t kMainBoxCorner[2][4][2] = {
    {{160, 275}, {20, 380}, {240, 275}, {20, 380}},
    {{272, 345}, {20, 480}, {352, 345}, {20, 480}},
};

// Letters of Latin-1 a line may hold besides printable ASCII.
constexpr uint8_t kChatLetters[] = {196, 214, 220, 223, 224, 226, 228, 231, 232, 233,
                                    234, 235, 238, 239, 241, 244, 246, 249, 251, 252};

// Decides which of the two kinds of box a number means; callers send every number that fails here
// to the main box.
bool IsSmallBox(int32_t box) { return box >= 0 && box < kSmallMessageBoxCount; }

// Null text gives an empty string, and longer text is cut at 49 characters, so the terminator
// lands at index 49 at the latest, the last element of out.
void CopyText(char (&out)[kMessageBoxTextLength + 1], const char* text) {
    int length = 0;
    if (text != nullptr) {
        while (length < kMessageBoxTextLength && text[length] != '\0') {
            out[length] = text[length];
            ++length;
        }
    }
    out[length] = '\0';
}

// An invalid player gives -1, which draws the box without a team colour.
int16_t SideColour(int32_t player) { return IsValidSide(player) ? gSides[player].colour : int16_t{-1}; }

// Folds only A-Z, independent of the locale; accented Latin-1 bytes pass through unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Both strings must end together, so neither a longer line that begins with the word nor one with
// a trailing space matches.
bool SameWord(const char* text, const char* word) {
    for (; *text != '\0' && *word != '\0'; ++text, ++word) {
        if (LowerAscii(*text) != LowerAscii(*word)) return false;
    }
    return *text == '\0' && *word == '\0';
}

// The part of the back buffer a strip at (x, y) covers: rows and columns outside the surface are
// neither saved nor written back.
struct StripSpan {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Without a surface the span stays all zero, so the callers' row loops do not run.
StripSpan SpanOnSurface(int32_t x, int32_t y) {
    StripSpan span;
    const ImageSurface* surface = gGraphics->GetImageSurface(0);
    if (surface == nullptr) return span;
    const int32_t width = surface->description.width;
    const int32_t height = surface->description.height;
    // Clamping the size to at least 0 here, and using left and top as lower bounds below, keeps
    // each clamp's low bound at or under its high one, which std::clamp requires.
    span.left = std::clamp(x, 0, std::max(width, 0));
    span.top = std::clamp(y, 0, std::max(height, 0));
    // With x = 352 on a surface 800 wide, the strip would end at 832 and is cut to 800, leaving
    // 448 of its 480 columns. A strip wholly past the right edge gets left equal to right and
    // copies nothing.
    span.right = std::clamp(x + kMessageStripWidth, span.left, std::max(width, 0));
    span.bottom = std::clamp(y + kMessageStripHeight, span.top, std::max(height, 0));
    return span;
}

}  // namespace

WorldEffects::WorldEffects() {
    // The box structs have no member initialisers, so they are zeroed here; the -1 values and the
    // small boxes' places must be set after this, or the memset would wipe them.
    std::memset(&mMain, 0, sizeof mMain);
    mMain.position = -1;
    mMain.savedPosition = -1;
    mMain.framesLeft = kUntilHidden;
    std::memset(mSmall, 0, sizeof mSmall);
    for (int n = 0; n < kSmallMessageBoxCount; ++n) {
        mSmall[n].framesLeft = kUntilHidden;
        SmallBoxPlace(n, mSmall[n].x, mSmall[n].y);
    }
    // Measured once: the box places follow this flag for the object's whole life, not later
    // changes of the map's screen width.
    mWide = gMap != nullptr && gMap->GetScreenWidth() == kWideScreenWidth ? 1 : 0;
    mWeatherRollTime = gGameTimeMs;
    BuildCircleTables();
    BuildCircleColourRamps();
}

// Copies the object as raw bytes in the gaps between the skipped buffers. The savedValid flags are
// copied although their pixels are not, so a flag taken over as set would make the next restore
// write this object's own older strip.
void WorldEffects::CopyStateFrom(const WorldEffects& other) {
    static_assert(std::is_trivially_copyable_v<WorldEffects>);
    // memcpy must not be given overlapping ranges, which a copy onto itself would be.
    if (&other == this) return;
    // The bytes between the pixel buffers, found by address so members may come and go.
    struct Span {
        size_t at;
        size_t size;
    };
    const auto* base = reinterpret_cast<const uint8_t*>(this);
    auto span = [base](const void* member, size_t size) {
        return Span{static_cast<size_t>(static_cast<const uint8_t*>(member) - base), size};
    };
    // The 4 counts the buffers listed here, and the loop below fills the slots after them; another
    // skipped buffer in this list has to raise both.
    Span skipped[kSmallMessageBoxCount + 4] = {
        span(mMain.saved, sizeof mMain.saved),
        span(mDropSaved, sizeof mDropSaved),
        span(mCircleSavedDots, sizeof mCircleSavedDots),
        span(mCircleSavedMask, sizeof mCircleSavedMask),
    };
    for (int n = 0; n < kSmallMessageBoxCount; ++n) skipped[4 + n] = span(mSmall[n].saved, sizeof mSmall[n].saved);
    // The copy loop needs ascending offsets, because each gap's size is the next start minus the
    // last end. With spans at 100 and 300, each 50 long, it copies bytes 0-99, 150-299 and then
    // from 350 to the end.
    std::sort(std::begin(skipped), std::end(skipped), [](const Span& a, const Span& b) { return a.at < b.at; });
    auto* to = reinterpret_cast<uint8_t*>(this);
    const auto* from = reinterpret_cast<const uint8_t*>(&other);
    size_t at = 0;
    for (const Span& s : skipped) {
        std::memcpy(to + at, from + at, s.at - at);
        at = s.at + s.size;
    }
    std::memcpy(to + at, from + at, sizeof(WorldEffects) - at);
}

// The wide flag selects the second set of corners: position 0 stands at (272, 345) when wide and
// at (160, 275) otherwise.
MessageBoxPlace WorldEffects::MainBoxPlace(int32_t position, bool wide) {
    // The clamp keeps the table index in range even for -1, the position before the first show,
    // which is treated as 0.
    const int32_t row = std::clamp(position, 0, 3);
    MessageBoxPlace place{};
    place.x = kMainBoxCorner[wide ? 1 : 0][row][0];
    place.y = kMainBoxCorner[wide ? 1 : 0][row][1];
    place.picture = static_cast<int16_t>(kMessageBoxFirstPicture + row);
    // Positions 0 and 2 centre their text on the screen, under pictures 480 and 320 wide.
    place.centred = row == 0 || row == 2;
    // Half the picture's width is added to its left edge. For position 0 that gives 272 + 240 =
    // 512 on the 1024 screen and 160 + 240 = 400 on the 800 one.
    place.textX = row == 0 ? place.x + 240 : row == 2 ? place.x + 160 : place.x + kLeftTextOffset;
    return place;
}

// Boxes 0-5 start at rows 50, 80, 110, 140, 170 and 200. The step equals the saved strip's height,
// so no two small strips share pixels, and the last ends at row 229, above every main box corner.
// The order of saving and restoring among boxes therefore does not matter.
void WorldEffects::SmallBoxPlace(int box, int32_t& x, int32_t& y) {
    x = kSmallBoxX;
    y = kSmallBoxTop + kSmallBoxStep * box;
}

// Changes the text only: a hidden box stays hidden, and a visible one shows the new text at its
// next draw without restarting its count.
void WorldEffects::SetMessageText(const char* text, int16_t box) {
    if (IsSmallBox(box)) {
        CopyText(mSmall[box].text, text);
    } else {
        CopyText(mMain.text, text);
    }
}

// Leaves the text alone, so callers set it separately. A duration of 5 units becomes 90 frames;
// showing a box again replaces the frames it had left.
void WorldEffects::ShowMessageBox(int32_t position, int32_t durationUnits, int16_t colour, int16_t box) {
    const int32_t frames = durationUnits == kUntilHidden ? kUntilHidden : durationUnits * kMessageBoxFramesPerUnit;
    if (IsSmallBox(box)) {
        mSmall[box].visible = 1;
        mSmall[box].clearOut = 0;
        mSmall[box].framesLeft = frames;
        return;
    }
    if (position < 0 || position > 3) return;
    mMain.position = position;
    mMain.visible = 1;
    // Showing again cancels a clear-out still running from an earlier hide.
    mMain.clearOut = 0;
    if (colour != kMessageBoxKeepColour) mMain.colour = colour;
    mMain.framesLeft = frames;
}

// Leaves savedValid set, so the next RestoreUnderMessageBoxes still removes the picture drawn
// last. The text is kept too.
void WorldEffects::HideMessageBox(int16_t box) {
    if (IsSmallBox(box)) {
        mSmall[box].clearOut = kMessageBoxClearOutFrames;
        mSmall[box].visible = 0;
        return;
    }
    mMain.clearOut = kMessageBoxClearOutFrames;
    mMain.visible = 0;
}

const char* WorldEffects::MessageText(int16_t box) const { return IsSmallBox(box) ? mSmall[box].text : mMain.text; }

bool WorldEffects::IsMessageBoxShown(int16_t box) const {
    return (IsSmallBox(box) ? mSmall[box].visible : mMain.visible) != 0;
}

int32_t WorldEffects::MessageFramesLeft(int16_t box) const {
    return IsSmallBox(box) ? mSmall[box].framesLeft : mMain.framesLeft;
}

// Copies only the part on the surface, but at its offset within the strip: with x = -10, surface
// column 0 goes to strip column 10. RestoreStrip uses the same offsets, so it must be given the
// same x and y.
void WorldEffects::SaveStrip(uint16_t (&strip)[kMessageStripHeight][kMessageStripWidth], int32_t x, int32_t y) {
    if (gGraphics == nullptr) return;
    int32_t pitch = 0;
    uint8_t* pixels = gGraphics->LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) return;
    const StripSpan span = SpanOnSurface(x, y);
    for (int32_t row = span.top; row < span.bottom; ++row) {
        // The pitch counts bytes while columns count 16-bit pixels, hence the factor 2 on offsets
        // and sizes.
        std::memcpy(&strip[row - y][span.left - x], pixels + row * pitch + span.left * 2,
                    static_cast<size_t>(span.right - span.left) * 2);
    }
    gGraphics->UnlockImage(0);
}

void WorldEffects::RestoreStrip(const uint16_t (&strip)[kMessageStripHeight][kMessageStripWidth], int32_t x,
                                int32_t y) {
    if (gGraphics == nullptr) return;
    int32_t pitch = 0;
    uint8_t* pixels = gGraphics->LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) return;
    const StripSpan span = SpanOnSurface(x, y);
    for (int32_t row = span.top; row < span.bottom; ++row) {
        std::memcpy(pixels + row * pitch + span.left * 2, &strip[row - y][span.left - x],
                    static_cast<size_t>(span.right - span.left) * 2);
    }
    gGraphics->UnlockImage(0);
}

void WorldEffects::DrawBox(int16_t picture, int32_t x, int32_t y, int16_t colour, const char* text, int32_t textX,
                           bool centred) {
    if (gGraphics == nullptr) return;
    // Without a sprite set the text is still drawn, just with no picture behind it.
    if (gSprites != nullptr) {
        // The colour is the picture's team row; -1 (all bits set, like any value outside the
        // rows) names none and leaves the team entries as they are. Day and night never tint a
        // box: palette 0.
        const int16_t sprite = gSprites->GetCategoryIndex(kSpriteCategoryEffects, picture);
        gSprites->DrawFrame(sprite, 0, colour, 0, 0, x, y, 0, 0, gGraphics->GetWidth(), gGraphics->GetHeight(), -1,
                            -1, 0);
    }
    if (centred) {
        (void)gGraphics->DrawTextCentred(kMessageBoxFont, 0, textX, y + kTextTopOffset, text);
    } else {
        (void)gGraphics->DrawTextLeft(kMessageBoxFont, 0, textX, y + kTextTopOffset, text);
    }
}

// Counts are lowered here, so this should run once per drawn frame.
void WorldEffects::DrawMessageBoxes() {
    if (mMain.visible != 0) {
        const MessageBoxPlace place = MainBoxPlace(mMain.position, mWide != 0);
        // Must come before DrawBox, or the strip would hold the box itself and restoring it would
        // leave the box on screen.
        SaveStrip(mMain.saved, place.x, place.y);
        DrawBox(place.picture, place.x, place.y, mMain.colour, mMain.text, place.textX, place.centred);
        mMain.savedValid = 1;
        // Remembered apart from position because ShowMessageBox may move the box before the next
        // restore, which has to write to the old place.
        mMain.savedPosition = mMain.position;
        // Only a count above 0 runs down: -1 (and 0 or less) stays until the box is hidden.
        if (mMain.framesLeft > 0 && --mMain.framesLeft == 0) {
            mMain.framesLeft = kUntilHidden;
            HideMessageBox(kMainMessageBox);
        }
    }
    for (int n = 0; n < kSmallMessageBoxCount; ++n) {
        SmallBox& box = mSmall[n];
        if (box.visible == 0) continue;
        SaveStrip(box.saved, box.x, box.y);
        DrawBox(kSmallMessageBoxPicture, box.x, box.y, SideColour(n), box.text, box.x + kLeftTextOffset, false);
        box.savedValid = 1;
        if (box.framesLeft > 0 && --box.framesLeft == 0) {
            box.framesLeft = kUntilHidden;
            HideMessageBox(static_cast<int16_t>(n));
        }
    }
}

void WorldEffects::RestoreUnderMessageBoxes() {
    if (mMain.savedValid != 0) {
        const MessageBoxPlace place = MainBoxPlace(mMain.savedPosition, mWide != 0);
        RestoreStrip(mMain.saved, place.x, place.y);
        // Cleared so that one save is written back only once; otherwise a hidden box's stale
        // background would be painted again every frame.
        mMain.savedValid = 0;
    }
    for (SmallBox& box : mSmall) {
        if (box.savedValid == 0) continue;
        RestoreStrip(box.saved, box.x, box.y);
        box.savedValid = 0;
    }
}

// After a hide it answers true for 4 more calls. Calling it twice in a frame would shorten that
// clear-out.
bool WorldEffects::MessageBoxesActive() {
    bool result = false;
    if (mMain.clearOut > 0) {
        --mMain.clearOut;
        result = true;
    }
    // Visits each box even when the answer is already known, since every clear-out count has to go
    // down.
    for (SmallBox& box : mSmall) {
        if (box.clearOut > 0) {
            --box.clearOut;
            result = true;
        } else if (box.visible != 0) {
            result = true;
        }
    }
    return result || mMain.visible != 0;
}

// Compares key codes as unsigned byte values, so an accented letter must arrive as 196-252; a
// negative key is refused.
bool WorldEffects::IsChatCharacter(int32_t key) {
    if (key >= 32 && key <= 126) return true;
    return std::find(std::begin(kChatLetters), std::end(kChatLetters), key) != std::end(kChatLetters);
}

void WorldEffects::ChatKey(int32_t key) {
    if (key == 0) {
        ShowMessageBox(kChatBoxPosition, kUntilHidden, SideColour(gLocalPlayer), kMainMessageBox);
        SetMessageText(mChatText, kMainMessageBox);
        return;
    }
    if (key == kBackspaceKey) {
        // The box is refreshed only when a character was removed, and backspace does not open a
        // hidden box.
        if (mChatLength > 0) {
            --mChatLength;
            mChatText[mChatLength] = '\0';
            SetMessageText(mChatText, kMainMessageBox);
        } else {
            mChatLength = 0;
        }
        return;
    }
    // At 28 characters further keys are dropped; the buffer has one more element, so the
    // terminator written below still fits.
    if (!IsChatCharacter(key) || mChatLength >= kChatLineLength) return;
    mChatText[mChatLength] = static_cast<char>(static_cast<uint8_t>(key));
    ++mChatLength;
    mChatText[mChatLength] = '\0';
    ShowMessageBox(kChatBoxPosition, kUntilHidden, SideColour(gLocalPlayer), kMainMessageBox);
    SetMessageText(mChatText, kMainMessageBox);
}

// Skips leading spaces only. A false result has had no effect, and the caller then treats the line
// as ordinary chat.
bool WorldEffects::ApplyChatWord(const char* line) {
    while (*line == ' ') ++line;
    if (SameWord(line, "ZEBUSTORMCALL")) {
        gFreeSpellsCheat = 1;
    } else if (SameWord(line, "ZEBUVICTOR")) {
        if (gMap != nullptr) gMap->ClosePopup();
        ShowVictoryBanner();
    } else if (SameWord(line, "ZEBUFALLS")) {
        if (gMap != nullptr) gMap->ClosePopup();
        ShowDefeatBanner();
    } else if (SameWord(line, "ZEBUSAGE")) {
        if (gScene != nullptr) gScene->MarkAllSpritesSeen();
        if (gFogOfWar != nullptr) {
            gFogOfWar->SetFog(false);
            gFogOfWar->SetShroud(false);
        }
        if (gMap != nullptr) gMap->RequestFullRedraw();
    } else if (SameWord(line, "ZEBUROCK")) {
        gInvulnerableCheat = 1;
    } else {
        return false;
    }
    return true;
}

// Hides the box first, so even an empty line closes it. The text is copied into the record before
// the members are cleared, and everything after works on that copy.
void WorldEffects::SubmitChatLine(int32_t recipients) {
    HideMessageBox(kMainMessageBox);
    ChatMessage record{};
    std::memcpy(record.text, mChatText, sizeof mChatText);
    if (record.text[0] == '\0' || std::strcmp(record.text, " ") == 0) return;
    mChatLength = 0;
    mChatText[0] = '\0';

    // A machine without a session object plays alone, as the message sends treat it.
    const bool alone = gNetSession == nullptr || gNetSession->GetPlayerCount() == 1;
    // The order matters: ApplyChatWord runs its effect as part of the test, so it must come last,
    // reached only when playing alone with the option off.
    if (alone && gGameOptions[kGameOptionNoChatWords] == 0 && ApplyChatWord(record.text)) {
        if (gSoundSystem != nullptr) {
            (void)gSoundSystem->PlaySoundOnce("Bing.wav", 0, static_cast<float>(kCentrePan), gOptions.soundVolume,
                                              kSoundSourceEffects);
        }
        gCheatsUsed = 1;
        return;
    }

    record.sender = static_cast<int16_t>(gLocalPlayer);
    if (recipients == 0) {
        SendChatMessage(kGameMessageToAll, record);
        return;
    }
    // Any other value sends nothing, though the box is hidden and the line emptied by now.
    if (recipients != 1 && recipients != 2) return;
    const bool wantAllies = recipients == 1;
    for (int i = 0; i < kSmallMessageBoxCount; ++i) {
        if (gSides[i].active == 0) continue;
        // Reads the alliance from the local player's row, so it is this side's stance that counts.
        // Without a valid local player nobody is an ally.
        const bool ally = IsValidSide(gLocalPlayer) && gAlliances[gLocalPlayer][i] != 0;
        // With local player 0 allied to 1 but not to 2, recipients 1 reaches players 0 and 1, and
        // recipients 2 reaches 0 and 2.
        if (i != gLocalPlayer && ally != wantAllies) continue;
        // Without a session every id is -1, so nothing goes out to allies or enemies.
        const int32_t id = gNetSession != nullptr ? gNetSession->GetPlayerDpid(gPlayerNetSlot[i]) : -1;
        // A player the session cannot name is skipped rather than sent to everyone.
        if (id < 0) continue;
        SendChatMessage(id, record);
    }
}

void WorldEffects::ShowChatMessage(const GameMessage* message) {
    ChatMessage record{};
    if (message == nullptr || !DecodeChatMessage(message->payload, record)) {
        CountDroppedMessage();
        return;
    }
    // Name (up to 19 characters), ": " and the text, before the box cuts it.
    char line[kPlayerNameSize + 2 + kChatTextSize] = {};
    size_t length = 0;
    const char* name = gPlayerNames[record.sender];
    // Bounded by the array size as well as the terminator, so a name that fills its array is still
    // read within bounds.
    for (int i = 0; i < kPlayerNameSize && name[i] != '\0'; ++i) line[length++] = name[i];
    line[length++] = ':';
    line[length++] = ' ';
    for (int i = 0; i < kChatTextSize && record.text[i] != '\0'; ++i) line[length++] = record.text[i];
    // Name and text at full size would fill the array completely; the minimum then gives up the
    // last character for the terminator.
    line[std::min(length, sizeof line - 1)] = '\0';
    // The box keeps 49 characters: a 19-character name and the separator take 21, which leaves
    // exactly the 28 a typed line can hold.
    SetMessageText(line, record.sender);
    // For a small box the position and colour passed here have no effect. A second message from
    // the same sender replaces the first and starts the 90 frames again.
    ShowMessageBox(kChatBoxPosition, kChatShownUnits, SideColour(record.sender), record.sender);
}
