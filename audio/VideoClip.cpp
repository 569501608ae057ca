/*
 * Plays video clips through a decoder handle and keeps the open ones in a singly linked list that
 * the frame loop ticks. Play changes the display mode if asked, opens the video, adds to the
 * global input counts and links the clip; Close undoes this, and RemoveOpenVideoClip then unlinks
 * the clip and deletes it when it is auto-delete. Tick draws one due frame through
 * RenderVideoFrame and loops or closes at the end. End callbacks may delete or start clips, so the
 * tick and stop walks run over a copy and Close checks whether its clip survived.
 */
#include "audio/VideoClip.h"

#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/video/VideoDecoder.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

uint8_t gVideoReady = 0;
PROGRAM_STATE(gVideoReady);
VideoClipNode* gVideoClips = nullptr;
uint8_t gVideoInputCount = 0;
PROGRAM_STATE(gVideoInputCount);
// Counts playing clips that accept a key skip, so that one clip closing doesn't switch skipping
// off for another.
uint8_t gVideoKeySkipCount = 0;
PROGRAM_STATE(gVideoKeySkipCount);
uint8_t gVideoClickSkipCount = 0;
PROGRAM_STATE(gVideoClickSkipCount);
VideoClip* gVideoSkipTarget = nullptr;
// One saved size serves all clips, which is why a clip that changed no mode must drop its restore
// flag.
int32_t gVideoSavedWidth = 0;
PROGRAM_STATE(gVideoSavedWidth);
int32_t gVideoSavedHeight = 0;
PROGRAM_STATE(gVideoSavedHeight);
VideoPixelLayout gVideoSurfaceType = VideoPixelLayout::Rgb565;
PROGRAM_STATE(gVideoSurfaceType);
uint8_t gVideoSoftwareCursor = 0;
PROGRAM_STATE(gVideoSoftwareCursor);

namespace {

constexpr uintptr_t kSkipKeys[] = {13, 27, 32};

std::unique_ptr<VideoHandle> OpenWithDecoder(const char* fileName, const void* image, size_t size) {
    auto decoder = std::make_unique<VideoDecoder>();
    const bool opened = image ? decoder->OpenMemory(image, size) : decoder->OpenFile(fileName);
    if (!opened) return nullptr;
    return decoder;
}

VideoOpener gVideoOpener = OpenWithDecoder;

// Compares addresses and never looks inside the clip, so it may be asked about a clip that is
// already deleted. On a match, previous is null when the node is the head; without a match it is
// left unwritten.
VideoClipNode* FindNode(const VideoClip* clip, VideoClipNode** previous) {
    VideoClipNode* before = nullptr;
    for (VideoClipNode* node = gVideoClips; node; node = node->next) {
        if (node->clip == clip) {
            if (previous) *previous = before;
            return node;
        }
        before = node;
    }
    return nullptr;
}

// Frees the node but not the clip. False means the clip wasn't listed, which callers may ignore.
bool UnlinkNode(const VideoClip* clip) {
    VideoClipNode* previous = nullptr;
    VideoClipNode* node = FindNode(clip, &previous);
    if (!node) return false;
    (previous ? previous->next : gVideoClips) = node->next;
    delete node;
    return true;
}

// The clips in the list now, so that a step which closes, deletes or starts clips cannot leave
// the walk on a freed node.
std::vector<VideoClip*> ListedClips() {
    std::vector<VideoClip*> clips;
    for (VideoClipNode* node = gVideoClips; node; node = node->next) clips.push_back(node->clip);
    return clips;
}

void FreeNodes() {
    while (gVideoClips) {
        // The next pointer is read before the node that holds it is freed.
        VideoClipNode* next = gVideoClips->next;
        delete gVideoClips;
        gVideoClips = next;
    }
}

// Stays at 0 instead of wrapping to 255, which would leave a skip count switched on.
uint8_t CountDown(uint8_t count) { return count > 0 ? static_cast<uint8_t>(count - 1) : 0; }

}  // namespace

// The first clip made once a graphics device exists starts the video system. A name longer than
// 259 characters is cut. If the memory image can't be read, mImage stays null and Play opens the
// file by name.
VideoClip::VideoClip(const char* fileName, uint32_t flags) : mFlags(flags) {
    (void)InitVideoSystem();
    if (fileName) std::snprintf(mFileName, sizeof mFileName, "%s", fileName);
    if (mFlags & kVideoFromMemory) LoadMemoryImage();
}

VideoClip::~VideoClip() {
    // Set before Close so that RemoveOpenVideoClip, reached from there, doesn't delete an
    // auto-delete clip a second time.
    mDestroying = true;
    // Tells a Close still waiting on its end callback that its clip is gone.
    if (mDestroyedFlag) *mDestroyedFlag = true;
    if (mFlags & kVideoStopMusic) SetMusicBusy(0);
    if (mPlaying) {
        (void)Close(1);
    } else if (mClosePending) {
        // Deleted by its own end callback inside Close: finish what Close had left to do.
        FinishClose();
    }
    // Whatever happened before, no node and no skip keeps this clip's address.
    (void)UnlinkNode(this);
    if (gVideoSkipTarget == this) gVideoSkipTarget = nullptr;
    ReleaseCursorSurface();
}

void VideoClip::LoadMemoryImage() {
    const int64_t size = PlatformFileSize(mFileName);
    if (size <= 0) return;
    FILE* file = PlatformFopen(mFileName, "rb");
    if (!file) return;
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    // The image is kept only when the whole file was read; a short read frees the buffer and
    // leaves the clip without one.
    if (image && std::fread(image.get(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size)) {
        mImage = std::move(image);
        mImageSize = static_cast<size_t>(size);
    }
    std::fclose(file);
}

void VideoClip::ReleaseCursorSurface() {
    if (!mCursorSurface) return;
    mCursorSurface->Release();
    mCursorSurface = nullptr;
}

// The steps that can refuse the clip come before the cursor, input and list changes, so a failed
// open leaves no counts for Close to undo. The mode change comes before the open and is put back
// when the open fails.
bool VideoClip::Play(int16_t x, int16_t y, int16_t loopLimit) {
    if (!gVideoReady || mPlaying || !gGraphics) return false;
    mX = x;
    mY = y;
    mLoopLimit = loopLimit;
    mLoopsDone = 0;

    if (mFlags & kVideoStopMusic) {
        StopMusic();
        SetMusicBusy(1);
    }
    if (mFlags & kVideoChangeMode) {
        gVideoSavedWidth = gGraphics->GetWidth();
        gVideoSavedHeight = gGraphics->GetHeight();
        // A display width of -1, a width equal to the current one or a refused change all clear
        // the restore flag, so Close won't switch modes for nothing.
        if (mDisplayWidth != gVideoSavedWidth && mDisplayWidth >= 0 &&
            gGraphics->ChangeMode(-1, -1, mDisplayWidth, mDisplayHeight, -1)) {
            (void)RefreshVideoSurfaces();
        } else {
            mFlags &= ~kVideoRestoreMode;
        }
    } else {
        // Without a mode change of its own the saved size belongs to another clip.
        mFlags &= ~kVideoRestoreMode;
    }

    mHandle = gVideoOpener(mFileName, mImage.get(), mImageSize);
    if (!mHandle) {
        mError = kVideoErrorOpen;
        if (mFlags & kVideoChangeMode) {
            (void)gGraphics->ChangeMode(-1, -1, gVideoSavedWidth, gVideoSavedHeight, -1);
            (void)RefreshVideoSurfaces();
            (void)gGraphics->InvalidateScreen();
        }
        return false;
    }

    mWidth = static_cast<int16_t>(mHandle->Width());
    mHeight = static_cast<int16_t>(mHandle->Height());
    // A negative position means centred, measured after any mode change: a 640-wide clip on a
    // 1024-wide screen gets (1024 - 640) / 2 = 192.
    if (mX < 0) mX = static_cast<int16_t>((gGraphics->GetWidth() - mWidth) / 2);
    if (mY < 0) mY = static_cast<int16_t>((gGraphics->GetHeight() - mHeight) / 2);

    if (mFlags & kVideoHideCursor) gGraphics->HideCursor();
    if (mFlags & kVideoToPrimary) {
        gGraphics->SetCursorBetweenPresents(false);
        gGraphics->SetCursorDrawing(false);
    }
    if (mFlags & kVideoFilterInput) {
        ++gVideoInputCount;
        // The newest filtering clip takes the skip; FinishClose hands it on when this clip closes.
        gVideoSkipTarget = this;
        if (mFlags & kVideoClickSkip) ++gVideoClickSkipCount;
        if (mFlags & kVideoKeySkip) ++gVideoKeySkipCount;
    }
    if (mFlags & kVideoClearScreen) {
        const int32_t width = gGraphics->GetWidth();
        const int32_t height = gGraphics->GetHeight();
        // The refresh thread draws into image 0 and the primary too: neither may change under it,
        // least of all which surface image 0 is.
        GraphicsDevice::ScreenMutexScope lock;
        (void)gGraphics->FillRectRgb(0, 0, 0, width, height, 0, 0, 0);
        (void)gGraphics->SetDrawToBackBuffer(false);
        (void)gGraphics->FillRectRgb(0, 0, 0, width, height, 0, 0, 0);
        (void)gGraphics->SetDrawToBackBuffer(true);
    }
    if (mFlags & kVideoDrawCursor) {
        gGraphics->GetLargestCursorSize(&mCursorWidth, &mCursorHeight);
        DisplayDevice* display = gGraphics->GetDirectDraw();
        DisplaySurface* surface = nullptr;
        if (display && mCursorWidth > 0 && mCursorHeight > 0 &&
            display->CreateSurface(mCursorWidth, mCursorHeight, SurfacePlacement::SystemMemory, &surface) ==
                kDisplayOk &&
            surface) {
            if (surface->QuerySurface4() == kDisplayOk) {
                mCursorSurface = surface;
            } else {
                surface->Release();
            }
        }
        // Without a usable cursor surface the clip still plays, only without the cursor over its
        // frames.
        if (!mCursorSurface) mFlags &= ~kVideoDrawCursor;
    }

    (void)AddOpenVideoClip(this);
    mPlaying = 1;
    return true;
}

// Clears mPlaying first, so a second Close from the callback or the destructor returns false
// instead of running the teardown twice. The display is restored before the callback, which
// therefore sees the screen as the clip leaves it.
bool VideoClip::Close(uint8_t silent) {
    if (!gVideoReady || !mPlaying) return false;
    mPlaying = 0;
    mHandle.reset();
    if ((mFlags & kVideoDrawCursor) && mCursorSurface) ReleaseCursorSurface();
    if (gGraphics) {
        if (mFlags & kVideoRestoreMode) {
            (void)gGraphics->ChangeMode(-1, -1, gVideoSavedWidth, gVideoSavedHeight, -1);
            (void)RefreshVideoSurfaces();
        }
        if (mFlags & kVideoInvalidateRect) (void)gGraphics->InvalidateRect(mX, mY, mWidth, mHeight);
        if (mFlags & kVideoInvalidateScreen) (void)gGraphics->InvalidateScreen();
        if (mFlags & kVideoToPrimary) {
            gGraphics->SetCursorBetweenPresents(true);
            gGraphics->SetCursorDrawing(true);
        }
        if (mFlags & kVideoHideCursor) gGraphics->ShowCursor();
    }

    // Marks that the input counts are still to be given back. If the callback deletes the clip,
    // the destructor sees this and calls FinishClose itself.
    mClosePending = true;
    if (!silent && mEndCallback) {
        // The callback may delete this clip; its destructor then finishes the close.
        bool destroyed = false;
        // Points at a local of this call, so it must be cleared before Close returns with the clip
        // alive.
        mDestroyedFlag = &destroyed;
        mEndCallback(0);
        // The clip's memory is gone here; touching a member after this would read freed memory.
        if (destroyed) return true;
        mDestroyedFlag = nullptr;
    }
    // Must come before RemoveOpenVideoClip, which may delete this clip.
    FinishClose();
    (void)RemoveOpenVideoClip(this);
    return true;
}

// With two filtering clips open, closing the newer one takes the input count from 2 to 1 and moves
// the skip to the older one. The walk meets the newest clip first because nodes are added at the
// head.
void VideoClip::FinishClose() {
    mClosePending = false;
    if (!(mFlags & kVideoFilterInput)) return;
    gVideoInputCount = CountDown(gVideoInputCount);
    if (mFlags & kVideoClickSkip) gVideoClickSkipCount = CountDown(gVideoClickSkipCount);
    if (mFlags & kVideoKeySkip) gVideoKeySkipCount = CountDown(gVideoKeySkipCount);
    if (gVideoSkipTarget != this) return;
    // The skip goes to the newest other filtering clip still playing, or nowhere.
    gVideoSkipTarget = nullptr;
    for (VideoClipNode* node = gVideoClips; node; node = node->next) {
        VideoClip* other = node->clip;
        if (other != this && other->IsPlaying() && (other->GetFlags() & kVideoFilterInput)) {
            gVideoSkipTarget = other;
            break;
        }
    }
}

bool VideoClip::Pause() {
    if (mHandle) mHandle->Pause(true);
    return true;
}

bool VideoClip::Resume() {
    if (mHandle) mHandle->Pause(false);
    return true;
}

// Also returns true when there is nothing to do, as for a clip that isn't playing or whose next
// frame isn't due yet.
bool VideoClip::Tick() {
    if (!gVideoReady || !mPlaying || !mHandle || mHandle->Wait() != 0) return true;

    DisplaySurface* cursor = nullptr;
    if (mCursorSurface && gGraphics) {
        int32_t mouseX = 0;
        int32_t mouseY = 0;
        gGraphics->GetMousePosition(&mouseX, &mouseY);
        // The clip's area is widened by one cursor size on each side, so a cursor that only partly
        // overlaps is still drawn. With mX 100, width 200 and a cursor 32 wide, mouse columns 68
        // to 331 count.
        if (mouseX >= mX - mCursorWidth && mouseX <= mX + mWidth + mCursorWidth - 1 &&
            mouseY >= mY - mCursorHeight && mouseY <= mY + mHeight + mCursorHeight - 1) {
            cursor = mCursorSurface;
        }
    }
    if (RenderVideoFrame(mHandle.get(), mX, mY, (mFlags & kVideoToPrimary) ? 1 : 0, cursor)) return true;

    // The test comes before the increment: with a limit of 2, the clip rewinds at 0 and 1 loops
    // done and closes at 2, after three runs.
    if (mLoopLimit != -1 && mLoopsDone >= mLoopLimit) {
        // Taken first: Close may delete the clip.
        const VideoEndCallback callback = mEndCallback;
        // Read before Close for the same reason. Close runs silently, so the callback hears only
        // the 1 of a finished run and not a 0 as well.
        const bool notify = (mFlags & kVideoEndCallback) != 0;
        (void)Close(1);
        if (notify && callback) callback(1);
        return false;
    }
    mHandle->Goto(static_cast<uint32_t>(mRestartFrame));
    ++mLoopsDone;
    return true;
}

// Draws the current frame and then steps to the next. The last frame is still shown before false
// is returned, and a frame that couldn't be drawn is stepped over all the same, so playback keeps
// its pace.
bool RenderVideoFrame(VideoHandle* handle, int32_t x, int32_t y, uint8_t primaryTarget,
                      DisplaySurface* cursorSurface) {
    if (!handle) return false;
    if (gGraphics) {
        DisplaySurface* primary = gGraphics->GetPrimarySurface();
        DisplaySurface* back = gGraphics->GetBackBuffer();
        DisplaySurface* target = primaryTarget ? primary : back;
        (void)handle->DoFrame();
        // Taken after DoFrame, so the refresh thread isn't kept waiting while the frame is
        // prepared.
        GraphicsDevice::ScreenMutexScope lock;
        SurfaceDescription description;
        DisplayResult locked = target ? target->Lock(nullptr, &description) : kDisplayInvalidParams;
        // A lost surface is restored and locked once more; if that fails too, this frame is
        // skipped. A missing target never gets here as lost, so target isn't null when Restore is
        // called.
        if (locked == kDisplaySurfaceLost && target->Restore() == kDisplayOk) {
            locked = target->Lock(nullptr, &description);
        }
        if (locked == kDisplayOk) {
            // The surface's own height bounds the copy, so a clip reaching past the bottom is cut.
            handle->CopyToBuffer(description.pixels, description.pitch, description.height, x, y, description.width,
                                 gVideoSurfaceType);
            (void)target->Unlock(nullptr);
            if (!primaryTarget && primary) {
                // The cursor goes into the back buffer after the unlock and before the copy, so it
                // reaches the primary together with the frame.
                if (cursorSurface) {
                    (void)gGraphics->BlitCursorPart(1, cursorSurface);
                    (void)gGraphics->BlitCursorPart(2, cursorSurface);
                }
                int32_t originX = 0;
                int32_t originY = 0;
                gGraphics->GetClientOrigin(&originX, &originY);
                // The right and bottom edges are exclusive: x 10 and a width of 320 cover columns
                // 10 to 329. Only the destination is shifted by the client origin, as the back
                // buffer is addressed without it.
                const DisplayRect area{x, y, x + handle->Width(), y + handle->Height()};
                DisplayResult copied = primary->BltFast(x + originX, y + originY, back, &area, kBltFastWait);
                if (copied == kDisplaySurfaceLost && primary->Restore() == kDisplayOk) {
                    copied = primary->BltFast(x + originX, y + originY, back, &area, kBltFastWait);
                }
                // The saved pixels go back even when the copy failed, so the cursor never stays
                // in the back buffer.
                if (cursorSurface) (void)gGraphics->BlitCursorPart(3, cursorSurface);
            }
        }
    } else {
        (void)handle->DoFrame();
    }
    if (handle->CurrentFrame() >= handle->FrameCount()) return false;
    handle->NextFrame();
    return true;
}

bool AddOpenVideoClip(VideoClip* clip) {
    auto* node = new (std::nothrow) VideoClipNode{clip, gVideoClips};
    if (!node) return false;
    gVideoClips = node;
    return true;
}

// Close and this function call each other. For a playing auto-delete clip, the first call goes to
// Close, which clears mPlaying and calls back; the second call then unlinks and deletes. A clip
// without kVideoAutoDelete is only unlinked here and stays its creator's to close and free.
bool RemoveOpenVideoClip(VideoClip* clip) {
    if (!clip) return true;
    const bool autoDelete = (clip->GetFlags() & kVideoAutoDelete) != 0;
    if (autoDelete && clip->IsPlaying() && !clip->IsDestroying()) {
        // Close comes back here, which unlinks and deletes the clip.
        (void)clip->Close(1);
        return true;
    }
    (void)UnlinkNode(clip);
    // Deleted even when it never made it into the list, so an auto-delete clip cannot leak.
    if (autoDelete && !clip->IsDestroying()) delete clip;
    return true;
}

bool StopAllVideoClips() {
    if (!gVideoReady) return false;
    for (VideoClip* clip : ListedClips()) {
        // Removing one clip can take others with it, so each address is looked up again before
        // use.
        if (FindNode(clip, nullptr)) (void)RemoveOpenVideoClip(clip);
    }
    return true;
}

// A clip started by an end callback during the walk isn't in the copy, so its first tick normally
// waits for the next call.
void TickVideoClips() {
    if (!gVideoReady) return;
    for (VideoClip* clip : ListedClips()) {
        if (FindNode(clip, nullptr)) (void)clip->Tick();
    }
}

// Listed mouse, key and timer messages are swallowed whether or not they skip anything. A skip
// closes with silent 0, so the end callback gets 0.
bool FilterVideoInput(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
    case kWmKeyDown:
        for (uintptr_t key : kSkipKeys) {
            if (wParam == key && gVideoKeySkipCount != 0 && gVideoSkipTarget) {
                (void)gVideoSkipTarget->Close(0);
                break;
            }
        }
        return true;
    // The skip acts on the button's release; the press is swallowed below, so the game sees
    // neither half of the click.
    case kWmLButtonUp:
        if (gVideoClickSkipCount != 0 && gVideoSkipTarget) (void)gVideoSkipTarget->Close(0);
        return true;
    case kWmTimer:
    case kWmMouseMove:
    case kWmLButtonDown:
    case kWmLButtonDblClk:
    case kWmRButtonDown:
    case kWmRButtonUp:
    case kWmRButtonDblClk:
        return true;
    default:
        return false;
    }
}

// Returns false and stays unready without a graphics device, so a later clip's constructor tries
// again. Once ready, further calls change nothing.
bool InitVideoSystem() {
    if (gVideoReady) return true;
    if (!gGraphics) return false;
    FreeNodes();
    gVideoReady = 1;
    return RefreshVideoSurfaces();
}

bool RefreshVideoSurfaces() {
    if (gGraphics) {
        const DisplaySurface* primary = gGraphics->GetPrimarySurface();
        // The primary surface decides the pixel layout when there is one, otherwise the device
        // does. With no device at all, the earlier layout stays.
        const bool is555 = primary ? primary->Is555() : gGraphics->Is555();
        gVideoSurfaceType = is555 ? VideoPixelLayout::Rgb555 : VideoPixelLayout::Rgb565;
    }
    // The pointer is the game's own drawing: nothing of the system's needs hiding over a frame.
    gVideoSoftwareCursor = 0;
    if (gSoundSystem && *gSoundSystem->GetDigitalDriver()) VideoDecoder::SetSoundDriver(*gSoundSystem->GetDigitalDriver());
    return true;
}

void SetVideoOpener(VideoOpener opener) { gVideoOpener = opener ? opener : OpenWithDecoder; }

// The default opener comes back too, so one set through SetVideoOpener doesn't outlast the reset.
void ResetVideoSystem() {
    FreeNodes();
    gVideoReady = 0;
    gVideoInputCount = 0;
    gVideoKeySkipCount = 0;
    gVideoClickSkipCount = 0;
    gVideoSkipTarget = nullptr;
    gVideoSavedWidth = 0;
    gVideoSavedHeight = 0;
    gVideoSurfaceType = VideoPixelLayout::Rgb565;
    gVideoSoftwareCursor = 0;
    gVideoOpener = OpenWithDecoder;
}
