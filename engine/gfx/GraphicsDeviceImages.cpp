// The image catalogue: the graphics definition file's tables, loading pictures on first use,
// the image memory budget with its eviction and ageing, image locks and colour keys.

#include "engine/gfx/GraphicsDevice.h"

#include "engine/archive/ArchiveEntryScope.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/BmpPicture.h"
#include "engine/gfx/IndexedPicture.h"
#include "engine/gfx/XcgFile.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Eviction bonus of keep classes 0-4; a class outside them counts as the neutral one.
constexpr int32_t kKeepBonus[5] = {5, 2, 0, -2, -5};

// ReserveImageMemory adds this bonus to the idle count and evicts the highest score, so class 0
// goes first and class 4 stays longest. Class 0 idle for 3 scores 8 and is evicted before class 4
// idle for 12, which scores 7.
int32_t KeepBonus(int32_t keepClass) { return keepClass >= 0 && keepClass <= 4 ? kKeepBonus[keepClass] : 0; }

// Compares the last three characters, or the whole name when it is shorter. Only the name is
// raised to upper case, so the ending must be passed in capitals: "pic.bmp" matches "BMP" but
// would not match "bmp". Only ASCII letters are folded.
bool EndsWithIgnoringCase(const char* name, const char* ending) {
    const size_t length = std::strlen(name);
    const size_t tail = length < 3 ? length : 3;
    if (std::strlen(ending) != tail) return false;
    for (size_t i = 0; i < tail; ++i) {
        char c = name[length - tail + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != ending[i]) return false;
    }
    return true;
}

// Blank surfaces larger than this are refused: their memory size must fit in 32 bits.
constexpr int32_t kMaxBlankSide = 16384;

// Restores the loading marker when a load ends, however it ends.
class LoadingScope {
public:
    LoadingScope(int32_t& marker, int32_t image) : mMarker(marker), mSaved(marker) { mMarker = image; }
    ~LoadingScope() { mMarker = mSaved; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    int32_t& mMarker;
    int32_t mSaved;
};

}  // namespace

// AgeImages raises this counter without taking the screen lock, hence the atomic access. Relaxed
// order is enough for the count itself but orders no other field of the entry.
void GraphicsDevice::SetIdleCount(ImageSurface& entry, int32_t count) {
    std::atomic_ref<int32_t>(entry.idleCount).store(count, std::memory_order_relaxed);
}

void GraphicsDevice::SetLoaded(ImageSurface& entry, bool loaded) {
    std::atomic_ref<uint8_t>(entry.loaded).store(loaded ? 1 : 0, std::memory_order_relaxed);
}

// The old catalogue is freed before the new file is read, so a failure leaves the device with no
// catalogue, not with the previous one. Image numbers and pixel pointers taken earlier must not be
// used after this call.
bool GraphicsDevice::ReadXcgFile(const char* fileName) {
    FreeCatalogue();
    XcgFile file;
    int32_t detail = 0;
    const int32_t code =
        (fileName == nullptr || *fileName == '\0') ? file.MakeEmpty(&detail) : file.Read(fileName, &detail);
    if (code != 0) {
        SetError(code, detail);
        return false;
    }
    // Two entries come on top of the file's images: image 0 for the screen and the scratch image.
    // With 10 pictures the array has 12 entries, and the pictures are numbers 1 to 10.
    const int32_t images = file.ImageCount() + 2;
    // Allocated before any table is taken over, so running out of memory here leaves the members
    // empty and the tables still with the file object.
    std::unique_ptr<ImageSurface[]> surfaces(new (std::nothrow) ImageSurface[static_cast<size_t>(images)]());
    if (!surfaces) {
        SetError(kGfxErrorNoMemory, XcgFile::kDetailImages);
        return false;
    }
    mImageCount = file.ImageCount();
    mCursorCount = file.CursorCount();
    mFontCount = file.FontCount();
    mAnimationCount = file.AnimationCount();
    mImages = file.TakeImages();
    mImageSurfaces = surfaces.release();
    mCursors = file.TakeCursors();
    mFonts = file.TakeFonts();
    mAnimations = file.TakeAnimations();
    mAnimationTimings = file.TakeTimings();
    // Read again while the display runs, the screen stays image 0.
    if (mBackBuffer != nullptr) {
        ImageSurface& screen = mImageSurfaces[0];
        screen.surface = mDrawToBackBuffer ? mBackBuffer : mPrimary;
        screen.kind = kImageKindBlank;
        SetLoaded(screen, true);
    }
    return true;
}

// The kind decides who owns the pixels. An indexed picture owns its buffer, while for a surface
// the pixel pointer is only valid during a lock and must not be deleted. The memory total is left
// alone: UnloadImage subtracts the size itself, and FreeCatalogue sets the total to zero.
void GraphicsDevice::DiscardImagePixels(ImageSurface& entry) {
    if (entry.kind == kImageKindIndexed) {
        delete[] entry.pixels;
    } else if (entry.surface != nullptr) {
        // A surface still locked is unlocked with the same rectangle it was locked with before it
        // is released.
        if (entry.locked) (void)entry.surface->Unlock(entry.lockedWithRect ? &entry.lockedRect : nullptr);
        entry.surface->Release();
    }
    entry.surface = nullptr;
    entry.pixels = nullptr;
    SetLoaded(entry, false);
    entry.locked = 0;
    entry.lockedWithRect = 0;
}

void GraphicsDevice::FreeCatalogue() {
    // Image 0 and the scratch image show surfaces that belong to others.
    if (mImageSurfaces != nullptr) {
        for (int32_t n = 1; n <= mImageCount; ++n) {
            if (mImageSurfaces[n].loaded) DiscardImagePixels(mImageSurfaces[n]);
        }
    }
    delete[] mImages;
    delete[] mImageSurfaces;
    delete[] mCursors;
    delete[] mFonts;
    delete[] mAnimations;
    delete[] mAnimationTimings;
    mImages = nullptr;
    mImageSurfaces = nullptr;
    mCursors = nullptr;
    mFonts = nullptr;
    mAnimations = nullptr;
    mAnimationTimings = nullptr;
    mImageCount = mCursorCount = mFontCount = mAnimationCount = 0;
    mImageMemoryInUse = 0;
}

// Loads nothing, so a picture not yet loaded reports the size in its record. Both pointers must be
// valid, and they are written even when the result is false because a side is zero or less.
bool GraphicsDevice::GetImageBounds(int32_t n, int32_t* width, int32_t* height) const {
    if (!IsImageNumber(n)) return false;
    if (n == 0) {
        *width = mWidth;
        *height = mHeight;
    } else {
        *width = mImages[n].width;
        *height = mImages[n].height;
    }
    // A surface smaller than its record or the screen (a bound scratch surface) bounds the
    // drawing too.
    const DisplaySurface* surface = mImageSurfaces[n].surface;
    // The smaller value wins on each side: a 640x480 record bound to a 320x600 surface gives
    // 320x480. An indexed picture has no surface and keeps its record size.
    if (surface != nullptr && mImageSurfaces[n].kind != kImageKindIndexed) {
        if (surface->Width() < *width) *width = surface->Width();
        if (surface->Height() < *height) *height = surface->Height();
    }
    return *width > 0 && *height > 0;
}

bool GraphicsDevice::EnsureImage(int32_t n) {
    if (IsImageNumber(n) && mImageSurfaces[n].loaded) return true;
    return LoadImage(n);
}

bool GraphicsDevice::EnsureFontImage(int32_t font) {
    // Fonts count from 1, so 0 is refused like a number past the end.
    if (mFonts == nullptr || font < 1 || font > mFontCount) return false;
    return EnsureImage(mFonts[font].image);
}

void GraphicsDevice::NoteSkippedImage(int32_t n) {
    for (int32_t i = 0; i < mSkippedImageCount; ++i) {
        if (mSkippedImages[i] == n) return;
    }
    // A full list drops the picture: the screen drawn again once the others are loaded notes it
    // again.
    if (mSkippedImageCount < kSkippedImageCapacity) mSkippedImages[mSkippedImageCount++] = n;
}

void GraphicsDevice::LoadSkippedImages() {
    // On the refresh thread LoadImage would only note the pictures again, so the list is left for
    // a later call.
    if (InRefreshTick()) return;
    ScreenLockScope lock;
    bool loaded = false;
    // EnsureImage stands on the left of the || so that it runs for each noted picture; the other
    // way round, the first success would skip the rest.
    for (int32_t i = 0; i < mSkippedImageCount; ++i) loaded = EnsureImage(mSkippedImages[i]) || loaded;
    // Cleared even when a picture failed to load. It is noted again if the refresh thread still
    // tries to load it.
    mSkippedImageCount = 0;
    // The pieces drawn without them are somewhere on the screen.
    if (loaded) (void)InvalidateScreen();
}

bool GraphicsDevice::GetImageSize(int32_t n, int32_t* width, int32_t* height) {
    int32_t w = 0;
    int32_t h = 0;
    // Loading comes first because it writes the real size of a file picture into its record. On
    // failure both sizes are returned as 0.
    const bool loaded = EnsureImage(n);
    if (loaded) {
        w = n == 0 ? mWidth : mImages[n].width;
        h = n == 0 ? mHeight : mImages[n].height;
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return loaded;
}

// Chooses the loader from the entry name. BMP becomes a 16-bit surface, TVB an indexed buffer, and
// any other ending is an error. An empty name makes a blank surface with the size given in the
// record.
bool GraphicsDevice::LoadImage(int32_t n) {
    // The screen and the scratch image are bound, never loaded.
    if (!IsFileImage(n)) {
        SetError(kGfxErrorImageNotLoaded, n);
        return false;
    }
    ImageRecord& record = mImages[n];
    ImageSurface& entry = mImageSurfaces[n];
    if (entry.loaded) return true;
    // The refresh thread leaves the archives to the main thread: what it would draw from this
    // picture is left out until LoadSkippedImages has loaded it.
    if (InRefreshTick()) {
        NoteSkippedImage(n);
        return false;
    }
    // The refresh thread draws from the catalogue, so it changes under the screen lock.
    ScreenLockScope lock;
    if (record.entryName[0] != '\0') {
        if (EndsWithIgnoringCase(record.entryName, "BMP")) {
            if (!LoadBitmapImage(n)) return false;
            // The key is full red and blue without green, in five-bit parts. Its result is
            // ignored, so a surface that refuses the key still counts as loaded.
            if (record.keyed) (void)SetImageKeyColour(n, 31, 0, 31);
            return true;
        }
        if (EndsWithIgnoringCase(record.entryName, "TVB")) return LoadIndexedImage(n);
        SetError(kGfxErrorBadPicture, n);
        return false;
    }

    if (record.width < 0 || record.height < 0 || record.width > kMaxBlankSide || record.height > kMaxBlankSide) {
        SetError(kGfxErrorImageSurface, n);
        return false;
    }
    // Two bytes per pixel: 640x480 takes 614400 bytes. The largest allowed blank, 16384x16384,
    // takes 536870912, which still fits in the signed 32-bit size.
    const int32_t size = record.width * record.height * 2;
    ReserveImageMemory(size);
    if (!CreateImageSurface(n)) return false;
    SetLoaded(entry, true);
    entry.kind = kImageKindBlank;
    entry.memorySize = size;
    if (record.keyed) (void)SetImageKeyColour(n, 31, 0, 31);
    SetIdleCount(entry, 0);
    // Added only once the surface exists, so a failed creation leaves the total as it was.
    mImageMemoryInUse += size;
    return true;
}

// Creates a surface with the size in the record and puts it into the entry. It neither marks the
// image loaded nor counts its memory; the loaders do both. Zero and negative numbers succeed
// without doing anything.
bool GraphicsDevice::CreateImageSurface(int32_t n) {
    if (n <= 0) return true;
    if (!IsImageNumber(n) || mDisplay == nullptr) {
        SetError(kGfxErrorImageSurface, n);
        return false;
    }
    const ImageRecord& record = mImages[n];
    ImageSurface& entry = mImageSurfaces[n];
    SurfacePlacement attempts[2] = {SurfacePlacement::Any, SurfacePlacement::Any};
    int32_t attemptCount = 1;
    // Placements 0 and 1 try system memory and then video memory, and 3 tries them the other way
    // round. 2 and 4 accept only system or only video memory. Other values make one attempt and
    // leave the place to the display.
    switch (record.placement) {
        case 0:
        case 1:
            attempts[0] = SurfacePlacement::SystemMemory;
            attempts[1] = SurfacePlacement::VideoMemory;
            attemptCount = 2;
            break;
        case 2:
            attempts[0] = SurfacePlacement::SystemMemory;
            break;
        case 3:
            attempts[0] = SurfacePlacement::VideoMemory;
            attempts[1] = SurfacePlacement::SystemMemory;
            attemptCount = 2;
            break;
        case 4:
            attempts[0] = SurfacePlacement::VideoMemory;
            break;
        default:
            break;
    }
    DisplaySurface* surface = nullptr;
    for (int32_t i = 0; i < attemptCount && surface == nullptr; ++i) {
        if (mDisplay->CreateSurface(record.width, record.height, attempts[i], &surface) != kDisplayOk)
            surface = nullptr;
    }
    if (surface == nullptr) {
        SetError(kGfxErrorImageSurface, n);
        return false;
    }
    if (surface->QuerySurface4() != kDisplayOk) {
        surface->Release();
        SetError(kGfxErrorNoInterface, n);
        return false;
    }
    // The old surface is released only when the new one is ready, so a failed attempt keeps the
    // entry's previous surface.
    if (entry.surface != nullptr && entry.surface != surface) entry.surface->Release();
    entry.surface = surface;
    return true;
}

bool GraphicsDevice::LoadBitmapImage(int32_t n) {
    if (!IsFileImage(n) || mArchives == nullptr) {
        SetError(kGfxErrorBadPicture, n);
        return false;
    }
    // While the marker names this image, LockImage answers a lost surface by restoring just that
    // surface. Without it, LockImage would call RestoreImage, which unloads the picture and starts
    // this load again from inside itself.
    LoadingScope loading(mLoadingImage, n);
    ImageRecord& record = mImages[n];
    ImageSurface& entry = mImageSurfaces[n];
    const int32_t handle = mArchives->OpenEntry(record.archiveName, record.entryName);
    if (handle < 0) {
        SetError(mArchives->GetLastError(), mArchives->GetErrorDetail());
        return false;
    }
    ArchiveEntryScope opened(mArchives, handle);
    uint8_t lead[BmpPicture::kLeadSize];
    const bool leadRead = mArchives->ReadEntry(handle, lead, BmpPicture::kLeadSize) == BmpPicture::kLeadSize;
    // A failed or short read becomes -1, which the lower limit below rejects together with sizes
    // that are too small.
    const int32_t fileSize = leadRead ? BmpPicture::RecordedFileSize(lead, sizeof(lead)) : -1;
    // The recorded size decides how much is read, so it must lie inside the entry.
    if (fileSize < BmpPicture::kLeadSize || fileSize > mArchives->GetEntrySize(handle)) {
        SetError(kGfxErrorBadPicture, n);
        return false;
    }
    std::unique_ptr<uint8_t[]> file(new (std::nothrow) uint8_t[static_cast<size_t>(fileSize)]);
    if (!file) {
        SetError(kGfxErrorNoMemory, n);
        return false;
    }
    std::memcpy(file.get(), lead, sizeof(lead));
    const int32_t rest = fileSize - BmpPicture::kLeadSize;
    // The lead is already in memory, so only the remainder is read. A file that is exactly the
    // lead long needs no second read.
    const bool restRead = rest == 0 || mArchives->ReadEntry(handle, file.get() + BmpPicture::kLeadSize, rest) == rest;
    opened.Close();
    BmpPicture picture;
    if (!restRead || !picture.Parse(file.get(), static_cast<size_t>(fileSize))) {
        SetError(kGfxErrorBadPicture, n);
        return false;
    }

    // The picture's own size replaces the one in the record. This must happen before
    // CreateImageSurface, which takes the surface size from the record.
    record.width = picture.Width();
    record.height = picture.Height();
    entry.kind = kImageKindBitmap;
    const int32_t size = picture.Width() * picture.Height() * 2;
    entry.memorySize = size;
    SetIdleCount(entry, 0);
    ReserveImageMemory(size);
    if (!CreateImageSurface(n)) return false;
    // LockImage refuses an image that is not loaded, so the mark is set before the pixels are
    // written.
    SetLoaded(entry, true);
    int32_t pitch = 0;
    uint8_t* pixels = LockImage(n, nullptr, &pitch);
    if (pixels == nullptr) {
        // Takes back the loaded mark and the surface. The memory total has not been raised yet, so
        // nothing is subtracted.
        DiscardImagePixels(entry);
        return false;
    }
    picture.Convert(pixels, pitch, Is555());
    UnlockImage(n);
    mImageMemoryInUse += size;
    return true;
}

// Reads the header first to learn the size, then the rest into one buffer that starts with that
// same header. The picture stays in ordinary memory without a surface, so LockImage cannot be used
// on it.
bool GraphicsDevice::LoadIndexedImage(int32_t n) {
    if (!IsFileImage(n) || mArchives == nullptr) {
        SetError(kGfxErrorBadPicture, n);
        return false;
    }
    ImageRecord& record = mImages[n];
    ImageSurface& entry = mImageSurfaces[n];
    const int32_t handle = mArchives->OpenEntry(record.archiveName, record.entryName);
    if (handle < 0) {
        SetError(mArchives->GetLastError(), mArchives->GetErrorDetail());
        return false;
    }
    ArchiveEntryScope opened(mArchives, handle);
    uint8_t header[IndexedPicture::kHeaderSize];
    uint16_t width = 0;
    uint16_t height = 0;
    const int32_t headerSize = static_cast<int32_t>(sizeof(header));
    if (mArchives->ReadEntry(handle, header, headerSize) != headerSize ||
        !IndexedPicture::ReadHeader(header, sizeof(header), width, height)) {
        SetError(kGfxErrorBadPicture, n);
        return false;
    }
    const size_t total = IndexedPicture::BufferSize(width, height);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[total]);
    if (buffer == nullptr) {
        SetError(kGfxErrorNoMemory, n);
        return false;
    }
    std::memcpy(buffer.get(), header, sizeof(header));
    const int32_t rest = static_cast<int32_t>(total - sizeof(header));
    const bool read = mArchives->ReadEntry(handle, buffer.get() + sizeof(header), rest) == rest;
    opened.Close();
    if (!read) {
        SetError(kGfxErrorBadPicture, n);
        return false;
    }

    record.width = width;
    record.height = height;
    // Counted at one byte per pixel, where a surface takes two: 320x200 counts 64000 here and
    // 128000 as a bitmap.
    const int32_t size = static_cast<int32_t>(width) * height;
    // Made room for before the picture counts as loaded, so it cannot evict itself.
    ReserveImageMemory(size);
    // The palettes are prepared in place for the screen's current pixel format, before the buffer
    // is handed to the entry.
    IndexedPicture::PreparePalettes(buffer.get(), Is555());
    entry.surface = nullptr;
    entry.kind = kImageKindIndexed;
    SetLoaded(entry, true);
    entry.locked = 0;
    entry.pitch = width;
    entry.memorySize = size;
    SetIdleCount(entry, 0);
    // The entry owns the buffer from here on, and DiscardImagePixels deletes it.
    entry.pixels = buffer.release();
    mImageMemoryInUse += size;
    return true;
}

// Frees the pixels but keeps the record, so the picture can be loaded again under the same number.
// The screen, the scratch image and pictures not loaded count as success.
bool GraphicsDevice::UnloadImage(int32_t n) {
    if (!IsFileImage(n)) return true;
    ScreenLockScope lock;
    ImageSurface& entry = mImageSurfaces[n];
    if (!entry.loaded) return true;
    DiscardImagePixels(entry);
    // The size stored at load time is subtracted, so the total stays right even if the record has
    // changed since. Setting it to zero afterwards keeps it from being counted twice.
    mImageMemoryInUse -= entry.memorySize;
    entry.memorySize = 0;
    return true;
}

// Restoring a surface brings back its memory, not its picture, so a loaded catalogue image is
// unloaded and loaded anew. An image without a file gets a fresh surface, and anything drawn into
// the old one is gone.
bool GraphicsDevice::RestoreImage(int32_t n) {
    if (!IsImageNumber(n)) return false;
    ImageSurface& entry = mImageSurfaces[n];
    if (entry.surface != nullptr && entry.surface->Restore() != kDisplayOk) return false;
    // The screen and a bound scratch surface keep their surfaces; catalogue pictures come back
    // from their archive, the old surface released rather than left behind.
    if (!IsFileImage(n) || !entry.loaded) return true;
    (void)UnloadImage(n);
    return LoadImage(n);
}

// Returns the pixels of the whole surface or of the given rectangle, valid until UnlockImage. An
// image holds one lock at a time, and a second request fails. The pitch is written only on
// success.
uint8_t* GraphicsDevice::LockImage(int32_t n, const DisplayRect* rect, int32_t* pitch) {
    if (!IsImageNumber(n) || !mImageSurfaces[n].loaded) {
        SetError(kGfxErrorImageNotLoaded, n);
        return nullptr;
    }
    if (mImageSurfaces[n].locked) {
        SetError(kGfxErrorAlreadyLocked, n);
        return nullptr;
    }
    SurfaceDescription description{};
    // Repeats until the surface is locked or the failure is final. The entry is checked again on
    // each pass because RestoreImage may have replaced its surface.
    for (;;) {
        ImageSurface& entry = mImageSurfaces[n];
        if (!entry.loaded) {
            SetError(kGfxErrorImageNotLoaded, n);
            return nullptr;
        }
        // An indexed picture has no surface to lock.
        if (entry.surface == nullptr) {
            SetError(kGfxErrorLockFailed, n);
            return nullptr;
        }
        const DisplayResult result = entry.surface->Lock(rect, &description);
        if (result == kDisplayOk) break;
        // A busy surface is asked again at once without a pause. When the device is being
        // released, the wait ends with an error instead.
        if (result == kDisplayStillDrawing && !mReleasing) continue;
        if (result == kDisplaySurfaceLost && !mReleasing) {
            // The screen, the scratch image and a picture in the middle of loading get only their
            // surface back. Other pictures go through RestoreImage, which fills them again from
            // the archive.
            if (n == mLoadingImage || !IsFileImage(n)) {
                if (entry.surface->Restore() == kDisplayOk) continue;
            } else if (RestoreImage(n)) {
                continue;
            }
        }
        SetError(kGfxErrorLockFailed, n);
        return nullptr;
    }
    ImageSurface& entry = mImageSurfaces[n];
    entry.locked = 1;
    entry.lockedWithRect = rect != nullptr ? 1 : 0;
    // The rectangle is copied because unlocking needs it later, when the caller's own may no
    // longer exist.
    entry.lockedRect = rect != nullptr ? *rect : DisplayRect{};
    entry.description = description;
    entry.pixels = static_cast<uint8_t*>(description.pixels);
    entry.pitch = description.pitch;
    if (pitch != nullptr) *pitch = description.pitch;
    return entry.pixels;
}

// Does nothing for an image that is not locked. An indexed picture never becomes locked, so its
// pixel pointer, which owns the buffer, is not cleared here.
void GraphicsDevice::UnlockImage(int32_t n) {
    if (!IsImageNumber(n)) return;
    ImageSurface& entry = mImageSurfaces[n];
    if (!entry.loaded || !entry.locked) return;
    if (entry.surface != nullptr) (void)entry.surface->Unlock(entry.lockedWithRect ? &entry.lockedRect : nullptr);
    entry.locked = 0;
    entry.lockedWithRect = 0;
    entry.pixels = nullptr;
}

bool GraphicsDevice::SetImageKeyColour(int32_t n, int32_t red, int32_t green, int32_t blue) {
    // Each part is cut to five bits, so 31 is the brightest value and 32 wraps to 0.
    const ImageKeyColour colour{static_cast<uint8_t>(red & 31), static_cast<uint8_t>(green & 31),
                                static_cast<uint8_t>(blue & 31), 0};
    return ApplyImageKey(n, &colour);
}

// A null colour only clears the keyed flag. Otherwise the colour is kept in the entry and also
// handed to the surface if there is one, so an indexed picture carries its key in the entry alone.
bool GraphicsDevice::ApplyImageKey(int32_t n, const ImageKeyColour* colour) {
    if (!IsImageNumber(n)) return false;
    ImageSurface& entry = mImageSurfaces[n];
    if (colour == nullptr) {
        entry.keyed = 0;
        return true;
    }
    // Red 31, green 0, blue 31 gives 0xFC1F in 555, with the top bit set, and 0xF81F in 565. There
    // green has six bits, and the shift by 6 puts the five given bits in the upper ones.
    const uint16_t key = Is555() ? static_cast<uint16_t>(0x8000 | colour->red << 10 | colour->green << 5 | colour->blue)
                                 : static_cast<uint16_t>(colour->red << 11 | colour->green << 6 | colour->blue);
    entry.keyed = 1;
    entry.keyColour = *colour;
    entry.keyColour.zero = 0;
    if (entry.surface == nullptr) return true;
    return entry.surface->SetColorKey(key) == kDisplayOk;
}

bool GraphicsDevice::SetImageSource(int32_t n, const char* entryName) {
    if (!IsFileImage(n)) return false;
    // Loaded here, not at the next draw: the overlays showing the image are drawn by the refresh
    // thread, which never loads a picture.
    ScreenLockScope lock;
    ImageRecord& record = mImages[n];
    std::memset(record.entryName, 0, sizeof(record.entryName));
    // One byte less than the field is copied, so the zeros written before always end the name; a
    // longer name is cut. A null name leaves the field empty, and the image is then loaded as a
    // blank of its recorded size.
    if (entryName != nullptr) std::strncpy(record.entryName, entryName, sizeof(record.entryName) - 1);
    (void)UnloadImage(n);
    // LoadImage returns at once for a loaded image, so the old picture has to be unloaded first
    // for the new name to take effect.
    return LoadImage(n);
}

// Shows a caller's surface as the scratch image. The surface is borrowed: it is not released on
// the next binding or by FreeCatalogue, and it must outlive its use here.
bool GraphicsDevice::BindScratchImage(int32_t width, int32_t height, uint8_t keyed, DisplaySurface* surface) {
    if (mImages == nullptr) return false;
    const int32_t n = GetScratchImage();
    ImageRecord& record = mImages[n];
    record.width = width;
    record.height = height;
    record.keyed = keyed;
    record.evictable = 0;
    ImageSurface& entry = mImageSurfaces[n];
    entry.surface = surface;
    // Without a surface there is nothing to draw from; blits then fail instead of crashing.
    SetLoaded(entry, surface != nullptr);
    entry.locked = 0;
    entry.lockedWithRect = 0;
    entry.pixels = nullptr;
    entry.kind = kImageKindBlank;
    entry.memorySize = 0;
    // The entry is reused for each binding, so the key flag of the previous one is cleared before
    // the new choice applies.
    entry.keyed = 0;
    if (keyed) (void)SetImageKeyColour(n, 31, 0, 31);
    return true;
}

// Evicts pictures until the new size fits. With a budget of 1000000, 900000 in use and 200000
// wanted, it unloads until at most 800000 remain. The wanted size is not added here; the loader
// does that once it succeeds.
void GraphicsDevice::ReserveImageMemory(int32_t size) {
    if (mImageSurfaces == nullptr) return;
    // Summed in 64 bits, since two large 32-bit sizes could overflow.
    while (static_cast<int64_t>(mImageMemoryInUse) + size > mImageMemoryBudget) {
        int32_t best = 0;
        int32_t bestScore = 0;
        for (int32_t n = 1; n <= mImageCount; ++n) {
            ImageSurface& entry = mImageSurfaces[n];
            // A locked image is being drawn from or into, a pinned one is about to be; they stay.
            if (!mImages[n].evictable || !entry.loaded || entry.locked || n == mPinnedImage) continue;
            const int32_t idle = std::atomic_ref<int32_t>(entry.idleCount).load(std::memory_order_relaxed);
            const int32_t score = KeepBonus(mImages[n].keepClass) + idle;
            // Testing best for 0 lets the first candidate in even with a negative score, such as
            // -5 for class 4 just loaded. On equal scores the lower image number is evicted.
            if (best == 0 || score > bestScore) {
                best = n;
                bestScore = score;
            }
        }
        // With nothing left to evict the budget is exceeded rather than the load refused.
        if (best == 0) return;
        (void)UnloadImage(best);
    }
}

// Each call adds one to the idle count of the loaded, evictable pictures, which raises their
// eviction score. Loading sets the count back to 0. Pictures that may not be evicted are skipped
// because their score is never used.
void GraphicsDevice::AgeImages() {
    if (mImageSurfaces == nullptr) return;
    for (int32_t n = 1; n <= mImageCount; ++n) {
        ImageSurface& entry = mImageSurfaces[n];
        if (!mImages[n].evictable || std::atomic_ref<uint8_t>(entry.loaded).load(std::memory_order_relaxed) == 0)
            continue;
        std::atomic_ref<int32_t>(entry.idleCount).fetch_add(1, std::memory_order_relaxed);
    }
}
