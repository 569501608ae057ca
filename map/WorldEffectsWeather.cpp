/*
 * Simulates falling streaks or drops over the map view, with rain sound, thunder and lightning
 * flashes. DrawWeather steps the particle count towards its target, then moves and draws the
 * particles, saving the pixels they cover; EraseWeatherParticles must put those pixels back before
 * the next DrawWeather overwrites them. The particle count also sets the rain volume, the
 * thunder's strength and how often lightning comes. On the host, RollWeather picks a new weather
 * code at intervals and sends it, while SetWeatherState turns a code into day or night plus a
 * preset. Save and LoadRecord keep the settings but not the particles or voices.
 */
#include "map/WorldEffects.h"

#include "audio/SoundSystem.h"
#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "net/NetSession.h"
#include "net/PlayersTable.h"
#include "net/WeatherMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kRainFile = "SoundFX\\WEATHER\\Rain.wav";
// Relative to the game folder: the sound layer resolves it, so no working folder is involved.
constexpr const char* kThunderPrefix = "SoundFX\\Weather\\Lightning";
// Shared by the rain loop and the thunder streams.
constexpr int32_t kStreamPriority = 60;
constexpr int32_t kRainStartVolume = 10;
constexpr int32_t kMaxVolume = 127;
constexpr int16_t kStartCount = 30;
constexpr int16_t kStartTarget = 300;
constexpr uint8_t kStartMarker = 255;
// These three levels serve both as the presets' particle counts and, for the first two, as the
// class limits in WeatherStrengthClass.
constexpr int16_t kLightLevel = 80;
constexpr int16_t kMediumLevel = 150;
constexpr int16_t kHeavyLevel = 512;
constexpr int32_t kViewMargin = 10;
constexpr int32_t kThunderForgetAge = 6;
// The resting value of the thunder age. It must stay above kThunderForgetAge, since StepLightning
// counts only while the age is below it.
constexpr int32_t kThunderAgeHeld = 10;
constexpr int32_t kFlashTicks = 10;
constexpr int32_t kLightningDivider = 3;
constexpr int32_t kRollInterval = 100000;
constexpr int32_t kPausedRollShift = 55;
constexpr int16_t kCodesPerHalf = 7;
constexpr int16_t kWeatherTransitionUnits = 3;

// Colour table indexes.
constexpr int16_t kBlue = 0, kCyan = 1, kMagenta = 2, kGreen = 5, kRed = 6, kYellow = 7;

// The lightning's values for the whole run of the program, across games.
struct LightningClock {
    // Set once the first wait has been rolled, so that a fresh clock doesn't strike at once on a
    // wait of 0.
    bool used = false;
    // Length of the pause before the next strike, in ticks of every third StepLightning call.
    int32_t wait = 0;
    int32_t divider = 0;
    // Counts the pause and then the flash period, so it goes back to 0 at each change between the
    // two.
    int32_t tick = 0;
};
LightningClock gLightningClock;
GAME_STATE(gLightningClock);

// Origin in map pixels plus size. A size of 0, as with no map, makes InView refuse every pixel.
struct ViewBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The map view in map pixels, no larger than the back buffer it is drawn into.
ViewBox CurrentView() {
    ViewBox view;
    if (gMap == nullptr) return view;
    view.x = gMap->ViewOriginX(2);
    view.y = gMap->ViewOriginY(2);
    view.width = gMap->ViewWidthInPixels();
    view.height = gMap->ViewHeightInPixels();
    const ImageSurface* surface = gGraphics != nullptr ? gGraphics->GetImageSurface(0) : nullptr;
    if (surface != nullptr) {
        // InView is the only bounds test before pixels are written, so the view must not reach
        // past the surface's width or height.
        view.width = std::clamp(view.width, 0, std::max(surface->description.width, 0));
        view.height = std::clamp(view.height, 0, std::max(surface->description.height, 0));
    }
    return view;
}

bool Is555() { return gGraphics == nullptr || gGraphics->Is555(); }

struct Channels {
    int32_t r;
    int32_t g;
    int32_t b;
};

// Channel layout of the screen format: 5-5-5 or 5-6-5.
struct PixelFormat {
    int32_t redShift;
    int32_t greenMax;
};

PixelFormat CurrentFormat() { return Is555() ? PixelFormat{10, 31} : PixelFormat{11, 63}; }

// Red and blue have 5 bits in both formats; green has 5 or 6, so its mask comes from the format.
Channels Split(uint16_t pixel, const PixelFormat& f) {
    return {(pixel >> f.redShift) & 31, (pixel >> 5) & f.greenMax, pixel & 31};
}

uint16_t Join(const Channels& c, const PixelFormat& f) {
    return static_cast<uint16_t>((c.r << f.redShift) | (c.g << 5) | c.b);
}

// Level 0-3 of the type-1 drop at (x, y): a short slanted stroke, brightest along its middle.
int32_t DropLevel(int32_t x, int32_t y) {
    if (y < 1 || y > 8) return 0;
    // The middle line moves one pixel right for every two rows down. In row 4, x = 4 gives d = 0
    // and level 3, while x = 3 and x = 5 give d = 2 and level 1.
    const int32_t d = std::abs(2 * x - y - 4);
    return d == 0 ? 3 : d <= 1 ? 2 : d <= 3 ? 1 : 0;
}

// Sixteenths of the drop colour mixed in for each level: level 3 goes half way to the colour, and
// level 0 leaves the pixel alone.
constexpr int32_t kDropWeights[4] = {0, 1, 5, 8};

// Type 0 lightens towards white, type 2 darkens green and blue so red stands out, and the
// remaining case darkens red and blue more than green. For type 0 a larger shade is weaker: red 15
// becomes 23 at shade 1 but 17 at shade 3. For the others a larger shade is stronger, and 0
// changes nothing.
uint16_t ChangeStreakPixel(uint16_t pixel, uint8_t type, int16_t shade, const PixelFormat& f) {
    Channels c = Split(pixel, f);
    const int32_t s = std::clamp<int32_t>(shade, 0, 15);
    const int32_t wide = f.greenMax == 63 ? 2 : 1;
    if (type == 0) {
        // Pure black pixels are kept black under type 0.
        if (pixel == 0) return pixel;
        c.r += (31 - c.r) >> s;
        c.g += (f.greenMax - c.g) >> s;
        c.b += (31 - c.b) >> s;
    } else if (type == 2) {
        c.g >>= std::min(s * wide, 15);
        c.b >>= std::min(s * wide, 15);
    } else {
        c.r >>= std::min(s * 2, 15);
        c.b >>= std::min(s * 2, 15);
        c.g >>= s;
    }
    return Join(c, f);
}

// Takes coordinates relative to the view origin, which are also the surface coordinates the
// callers write to.
bool InView(int32_t x, int32_t y, const ViewBox& view) {
    return x >= 0 && y >= 0 && x < view.width && y < view.height;
}

// The new code of the roll table by current code and step (+2, +1, -1, -2); -1 where the code
// has no row.
int16_t RolledCode(int16_t code, int32_t column, int32_t fifthRoll) {
    // The first number of each row is the current code. The six rows are exactly the codes
    // WeatherStateCode can return, so adding a code there needs a row here.
    static constexpr int16_t kTable[6][5] = {
        {0, 0, 0, -1, 13}, {1, 0, 0, 2, 6}, {4, 0, 0, 5, 6}, {7, 0, 0, 8, 10}, {8, 0, 0, 9, 10}, {11, 1, 8, 12, 13},
    };
    for (const auto& row : kTable) {
        if (row[0] != code) continue;
        const int16_t next = row[column + 1];
        // The -1 stands only in the row of the clear day: a fifth roll of 75 or more brings light
        // rain by day (1), a lower one a clear night (7).
        if (next == -1) return fifthRoll >= 75 ? int16_t{1} : int16_t{7};
        return next;
    }
    return code;
}

// The screen mutex is held until the function returns, so the palette changes under the lock.
void SetSpritePalette(int32_t palette) {
    GraphicsDevice::ScreenMutexScope lock;
    if (gSprites != nullptr) gSprites->SetCurrentPalette(static_cast<int16_t>(palette));
}

}  // namespace

// Both formats keep the same order, which the colour indexes kBlue to kYellow rely on.
std::array<uint32_t, kWeatherColourCount> WorldEffects::WeatherColourTable() {
    if (Is555()) return {0x001F, 0x03FF, 0x7C1F, 0x7FFF, 0, 0x03E0, 0x7C00, 0x7FE0};
    return {0x001F, 0x07FF, 0xF81F, 0xFFFF, 0, 0x07E0, 0xF800, 0xFFE0};
}

void WorldEffects::ResetLightningClock() { gLightningClock = LightningClock{}; }

// Returns 1 to sides, or 1 when sides is 0 or less. It steps its own generator, so the many rolls
// for particles and lightning take nothing from RollDice, which RollWeather uses.
int32_t WorldEffects::WeatherDie(int32_t sides) {
    mWeatherRandom = mWeatherRandom * 1103515245u + 12345u;
    const int32_t value = static_cast<int32_t>((mWeatherRandom >> 16) & 0x7FFF);
    return sides > 0 ? 1 + value % sides : 1;
}

// --- starting and stopping ---

void WorldEffects::StartWeather(uint8_t type, int16_t endLevel, uint8_t rate) {
    // Running weather is left as it is; a change of strength goes through StartPreset instead.
    if (mWeatherActive != 0) return;
    mWeatherType = type;
    mWeatherActive = 1;
    mWeatherFirstFrame = 1;
    mWeatherFading = 0;
    mStartMarker = kStartMarker;
    mGrowthRate = rate;
    mEndLevel = endLevel;
    // The whole array is marked, not just the first 30, because particles that join as the count
    // grows must also get a place before they are drawn.
    for (WeatherParticle& p : mParticles) {
        p.respawn = 1;
        p.drawn = 0;
    }
    mTargetCount = kStartTarget;
    mParticleCount = kStartCount;
    if (gSoundSystem != nullptr) {
        if (mRainVoice >= 0) (void)gSoundSystem->CloseStream(mRainVoice);
        mRainVoice = gSoundSystem->OpenStream(kRainFile, kStreamPriority);
        if (mRainVoice >= 0) {
            (void)gSoundSystem->SetVoiceVolume(mRainVoice, kRainStartVolume);
            (void)gSoundSystem->PlayVoice(mRainVoice, -1, 0);
        }
    }
    mRainVolume = kRainStartVolume;
}

// With no weather running, the level becomes the end level of a new type 0 weather, whose target
// is the 300 set by StartWeather. With weather running, it becomes the new target and DrawWeather
// moves the count towards it.
void WorldEffects::StartPreset(int16_t level, uint8_t lightning) {
    if (mWeatherActive == 0) {
        StartWeather(0, level, 1);
    } else {
        mTargetCount = level;
    }
    mLightning = lightning;
    // Restarts the wait, so RollWeather doesn't change a preset that has only just begun.
    mWeatherRollTime = gGameTimeMs;
}

void WorldEffects::StartLightRain() { StartPreset(kLightLevel, 0); }
void WorldEffects::StartMediumRain() { StartPreset(kMediumLevel, 0); }
void WorldEffects::StartHeavyRain() { StartPreset(kHeavyLevel, 0); }
void WorldEffects::StartLightStorm() { StartPreset(kLightLevel, 1); }
void WorldEffects::StartMediumStorm() { StartPreset(kMediumLevel, 1); }
void WorldEffects::StartHeavyStorm() { StartPreset(kHeavyLevel, 1); }

void WorldEffects::StopWeatherSounds() {
    if (gSoundSystem != nullptr) {
        if (mRainVoice >= 0) (void)gSoundSystem->CloseStream(mRainVoice);
        if (mThunderVoice >= 0) (void)gSoundSystem->CloseStream(mThunderVoice);
    }
    // -1 means no voice. It is set even without a sound system, so no old handle is left behind.
    mRainVoice = -1;
    mThunderVoice = -1;
}

// --- the frame steps ---

void WorldEffects::DrawWeather() {
    if (mWeatherActive == 0) return;
    int32_t pitch = 0;
    uint8_t* pixels = gGraphics != nullptr ? gGraphics->LockImage(0, nullptr, &pitch) : nullptr;
    // Shrinking stops at the end level, so that must not lie above the target. When heavy rain
    // with end level 300 drops to a target of 80, the end level follows to 80; otherwise the count
    // would stick at 300.
    mEndLevel = std::min(mEndLevel, mTargetCount);
    if (mWeatherFading == 0 && mParticleCount < mTargetCount) {
        // At rate 1 the count needs 270 draws to climb from 30 to 300.
        mParticleCount = static_cast<int16_t>(std::min<int32_t>(mParticleCount + mGrowthRate, mTargetCount));
    } else if ((mWeatherFading != 0 || mParticleCount > mTargetCount) && mParticleCount > mEndLevel) {
        mParticleCount = static_cast<int16_t>(std::max<int32_t>(mParticleCount - mGrowthRate, 0));
    }
    const ViewBox view = CurrentView();
    for (int i = 0; i < mParticleCount; ++i) {
        WeatherParticle& p = mParticles[i];
        const int32_t middle = (p.length + p.fallen) / 2;
        // Drift is only down and to the right, so the lower and right edges test the leading
        // position, the upper and left ones a point half way along. The margin lets streaks slide
        // in and out at the borders.
        const bool left = p.y + p.fallen >= view.y + view.height + kViewMargin ||
                          p.x + p.fallen / 2 >= view.x + view.width + kViewMargin ||
                          p.y + middle < view.y - kViewMargin || p.x + middle < view.x - kViewMargin;
        if (p.respawn != 0 || left) RespawnParticle(p, view.x, view.y, view.width, view.height);
    }
    // Fading ends once the count is down to the end level, which need not be 0; the particles
    // still left vanish together.
    if (mWeatherFading != 0 && mParticleCount <= mEndLevel) {
        if (gSoundSystem != nullptr && mRainVoice >= 0) (void)gSoundSystem->CloseStream(mRainVoice);
        mRainVoice = -1;
        mWeatherActive = 0;
    }
    if (mWeatherActive != 0) {
        MoveAndDrawParticles(pixels, pitch);
    } else if (gMap != nullptr) {
        // This frame's erase put the last streaks' pixels back outside the dirty list: the full
        // redraw has the whole view copied to the screen once more.
        gMap->RequestFullRedraw();
    }
    // From here on EraseWeatherParticles has saved pixels to put back.
    mWeatherFirstFrame = 0;
    if (pixels != nullptr) gGraphics->UnlockImage(0);
}

// Places the particle at random from 9 pixels before the view's left and top edges to 10 past its
// size, and rolls its length and shade. For type 1 the shade is a colour index; for the other
// types it is the strength used by ChangeStreakPixel.
void WorldEffects::RespawnParticle(WeatherParticle& p, int32_t viewX, int32_t viewY, int32_t width, int32_t height) {
    if (mWeatherType == 1) {
        p.length = 10;
        p.fallLimit = 100;
    } else {
        p.length = static_cast<uint8_t>(WeatherDie(mWeatherType == 0 ? 40 : 20));
        // A streak of length 40 may fall until position and length together reach 160, so it ends
        // once it has fallen 120.
        p.fallLimit = static_cast<int16_t>(4 * p.length);
    }
    p.x = static_cast<int16_t>(viewX + WeatherDie(width + 20) - 10);
    p.y = static_cast<int16_t>(viewY + WeatherDie(height + 20) - 10);
    p.fallen = 0;
    p.respawn = 0;
    const int32_t r = WeatherDie(20);
    switch (mWeatherType) {
    case 0: p.shade = r < 10 ? 3 : r < 17 ? 2 : 1; break;
    case 1:
        p.shade = r < 3 ? kBlue : r < 7 ? kCyan : r < 10 ? kMagenta : r < 14 ? kGreen : r < 17 ? kRed : kYellow;
        break;
    case 2: p.shade = r < 10 ? 2 : 1; break;
    default: p.shade = r < 10 ? 1 : r < 15 ? 2 : 0; break;
    }
}

void WorldEffects::MoveAndDrawParticles(uint8_t* pixels, int32_t pitch) {
    const ViewBox view = CurrentView();
    const PixelFormat format = CurrentFormat();
    for (int i = 0; i < mParticleCount; ++i) {
        WeatherParticle& p = mParticles[i];
        if (p.respawn != 0) continue;
        // A step is 11 to 20 pixels, or 11 to 22 for type 1.
        const int32_t step = 10 + WeatherDie(mWeatherType == 1 ? 12 : 10);
        p.fallen = static_cast<uint8_t>(std::min(p.fallen + step, 255));
        // Half a pixel right for each pixel down is the slant of the stroke itself, so a streak
        // slides along its own line.
        const int32_t topX = p.x + p.fallen / 2 - view.x;
        const int32_t topY = p.y + p.fallen - view.y;
        // The particle is still drawn this once; the next DrawWeather gives it a new place.
        if (p.fallen + p.length >= p.fallLimit) p.respawn = 1;
        p.drawnX = static_cast<int16_t>(std::clamp(topX, -32768, 32767));
        p.drawnY = static_cast<int16_t>(std::clamp(topY, -32768, 32767));
        // Without a locked surface the particles still move, but nothing was saved, so the erase
        // must skip them.
        p.drawn = pixels != nullptr ? 1 : 0;
        if (pixels == nullptr) continue;
        if (mWeatherType == 1) {
            const uint32_t colour = mWeatherColours[std::clamp<int16_t>(p.shade, 0, kWeatherColourCount - 1)];
            const Channels mix = Split(static_cast<uint16_t>(colour), format);
            for (int32_t dy = 0; dy < kWeatherDropSide; ++dy) {
                for (int32_t dx = 0; dx < kWeatherDropSide; ++dx) {
                    const int32_t px = p.drawnX + dx;
                    const int32_t py = p.drawnY + dy;
                    if (!InView(px, py, view)) continue;
                    uint16_t* at = reinterpret_cast<uint16_t*>(pixels + py * pitch) + px;
                    // Saved before the weight test, because the erase puts back the whole square,
                    // including pixels the drop doesn't colour.
                    mDropSaved[i][dy * kWeatherDropSide + dx] = *at;
                    const int32_t w = kDropWeights[DropLevel(dx, dy)];
                    if (w == 0) continue;
                    Channels c = Split(*at, format);
                    c.r += (mix.r - c.r) * w / 16;
                    c.g += (mix.g - c.g) * w / 16;
                    c.b += (mix.b - c.b) * w / 16;
                    *at = Join(c, format);
                }
            }
            continue;
        }
        for (int32_t k = 0; k < p.length && k < kWeatherStreakPixels; ++k) {
            const int32_t px = p.drawnX + k / 2;
            const int32_t py = p.drawnY + k;
            if (!InView(px, py, view)) continue;
            uint16_t* at = reinterpret_cast<uint16_t*>(pixels + py * pitch) + px;
            p.saved[k] = *at;
            *at = ChangeStreakPixel(*at, mWeatherType, p.shade, format);
        }
    }
}

// Relies on the particle count and positions being those of the last draw, so it must run before
// DrawWeather changes them.
void WorldEffects::EraseWeatherParticles() {
    if (mWeatherFirstFrame != 0 || mWeatherActive == 0 || gGraphics == nullptr) return;
    int32_t pitch = 0;
    uint8_t* pixels = gGraphics->LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) return;
    const ViewBox view = CurrentView();
    // Last drawn first, so where streaks overlap the oldest saved pixel goes back last.
    for (int i = mParticleCount - 1; i >= 0; --i) {
        WeatherParticle& p = mParticles[i];
        if (p.drawn == 0) continue;
        p.drawn = 0;
        // A scroll since the draw has moved the picture, streaks included, by the change of the
        // view origin: the pixels go back where the streak now lies. Only pixels that were in the
        // view when drawn were saved.
        const int32_t shiftX = p.x + p.fallen / 2 - view.x - p.drawnX;
        // Zero without a scroll. If the view origin has moved 16 pixels down, the shift is -16 and
        // the pixels go back 16 rows higher.
        const int32_t shiftY = p.y + p.fallen - view.y - p.drawnY;
        if (mWeatherType == 1) {
            for (int32_t dy = 0; dy < kWeatherDropSide; ++dy) {
                for (int32_t dx = 0; dx < kWeatherDropSide; ++dx) {
                    const int32_t px = p.drawnX + dx;
                    const int32_t py = p.drawnY + dy;
                    // The first test skips pixels that were never saved, the second keeps the
                    // shifted write inside the surface.
                    if (!InView(px, py, view) || !InView(px + shiftX, py + shiftY, view)) continue;
                    reinterpret_cast<uint16_t*>(pixels + (py + shiftY) * pitch)[px + shiftX] =
                        mDropSaved[i][dy * kWeatherDropSide + dx];
                }
            }
            continue;
        }
        for (int32_t k = std::min<int32_t>(p.length, kWeatherStreakPixels) - 1; k >= 0; --k) {
            const int32_t px = p.drawnX + k / 2;
            const int32_t py = p.drawnY + k;
            if (!InView(px, py, view) || !InView(px + shiftX, py + shiftY, view)) continue;
            reinterpret_cast<uint16_t*>(pixels + (py + shiftY) * pitch)[px + shiftX] = p.saved[k];
        }
    }
    gGraphics->UnlockImage(0);
}

// One volume step for every 16 particles: 300 particles give 18.
int32_t WorldEffects::RainVolume() const { return std::min<int32_t>(mParticleCount >> 4, kMaxVolume); }

void WorldEffects::UpdateRainVolume() {
    if (mWeatherActive == 0) return;
    const int32_t volume = RainVolume();
    if (volume == mRainVolume) return;
    mRainVolume = volume;
    if (gSoundSystem != nullptr && mRainVoice >= 0) (void)gSoundSystem->SetVoiceVolume(mRainVoice, volume);
}

int8_t WorldEffects::WeatherStrengthClass() const {
    if (mWeatherActive == 0) return -1;
    return mParticleCount < kLightLevel ? 0 : mParticleCount < kMediumLevel ? 1 : 2;
}

// The redraw is asked for only when the palette differs from the one last shown, so repeated calls
// during a flash cost no extra redraws.
void WorldEffects::SetFlashPalette(int32_t palette) {
    SetSpritePalette(palette);
    if (mPaletteShown != palette && gMap != nullptr) gMap->RequestFullRedraw();
    mPaletteShown = palette;
}

// Alternates between a pause and a flash period. Thunder starts as the flash period begins, and
// each flash tick then rolls whether the lightning palette or the day and night palette shows.
void WorldEffects::StepLightning() {
    if (FogEnabled(gFogOfWar)) return;
    if (mThunderAge < kThunderAgeHeld) {
        ++mThunderAge;
        if (mThunderAge == kThunderForgetAge) {
            // Forgotten, not closed: the thunder plays out and the sound layer frees it.
            mThunderVoice = -1;
            mThunderAge = kThunderAgeHeld;
        }
    }
    LightningClock& clock = gLightningClock;
    if (mWeatherActive == 0 || mLightning == 0) {
        if (mFlashing != 0) {
            // Cut off in the middle of a flash period: the flash palette may be in force, and
            // nothing else would put day and night's back until the next dusk or dawn.
            clock.tick = 0;
            SetFlashPalette(mDayNight.palette);
        }
        mFlashing = 0;
        return;
    }
    // Denser rain shortens the pause: 300 particles give 75 sides, so a wait of 13 to 87 ticks.
    // The lower bound of 1 holds for very high counts.
    const int32_t waitSides = std::max(1, 150 - mParticleCount / 4);
    if (!clock.used) {
        clock.used = true;
        clock.wait = WeatherDie(waitSides) + 12;
    }
    clock.divider = (clock.divider + 1) % kLightningDivider;
    // Only every third call goes on, so the 10 flash ticks span 30 calls. The thunder's age above
    // counts every call.
    if (clock.divider != 0) return;
    if (mFlashing != 0) {
        ++clock.tick;
        if (clock.tick >= kFlashTicks) {
            clock.tick = 0;
            clock.wait = WeatherDie(waitSides) + 12;
            mThunderAge = kThunderAgeHeld;
            mFlashing = 0;
            SetFlashPalette(mDayNight.palette);
            return;
        }
        // With 300 particles, rolls 1 to 299 of 800 show the flash, a little over a third of the
        // ticks.
        SetFlashPalette(WeatherDie(800) < mParticleCount ? kLightningPalette : mDayNight.palette);
        return;
    }
    ++clock.tick;
    if (clock.tick < clock.wait) return;
    mFlashing = 1;
    clock.tick = 0;
    if (gSoundSystem != nullptr && mThunderVoice >= 0) (void)gSoundSystem->CloseStream(mThunderVoice);
    mThunderVoice = -1;
    // The letter follows the rain's strength: always L below 80 particles, L or M below 150, and
    // from there H on half of the rolls. With the number 1 or 2, a name ends for example in
    // LightningM2.wav.
    char letter = 'L';
    const int8_t strength = WeatherStrengthClass();
    if (strength == 1) {
        letter = WeatherDie(3) == 1 ? 'L' : 'M';
    } else if (strength == 2) {
        const int32_t r = WeatherDie(6);
        letter = r == 1 ? 'L' : r <= 3 ? 'M' : 'H';
    }
    std::snprintf(mThunderFile, sizeof mThunderFile, "%s%c%d.wav", kThunderPrefix, letter, WeatherDie(2));
    if (gSoundSystem != nullptr) {
        mThunderVoice = gSoundSystem->OpenStream(mThunderFile, kStreamPriority);
        if (mThunderVoice >= 0) (void)gSoundSystem->PlayVoice(mThunderVoice, 1, 1);
    }
    mThunderAge = 0;
    const int32_t current = gSprites != nullptr ? gSprites->GetCurrentPalette() : mDayNight.palette;
    // The palette in force now is taken over as the one to return to after each flash.
    mDayNight.palette = current;
    mPaletteShown = current;
}

// --- the weather code and the host's roll ---

int16_t WorldEffects::WeatherStateCode() const {
    // Codes 0 to 6 are day and 7 to 13 night. Strength is not told apart: any rain adds 1 and any
    // storm 4, so a heavy storm at night gives 11.
    int16_t code = IsNight() ? kCodesPerHalf : 0;
    if (mWeatherActive != 0) code = static_cast<int16_t>(code + (mLightning != 0 ? 4 : 1));
    return code;
}

void WorldEffects::SetWeatherState(int16_t code) {
    if (code < 0 || code >= kWeatherCodeCount) return;
    if (code < kCodesPerHalf) {
        // A transition starts only when the code lies in the other half of the day, so a repeated
        // code doesn't restart it.
        if (IsNight()) StartDawn(kWeatherTransitionUnits);
    } else if (!IsNight()) {
        StartDusk(kWeatherTransitionUnits);
    }
    // The remainder picks the weather in either half: 11 leaves 4, a light storm, and 13 leaves 6,
    // a heavy one.
    switch (code % kCodesPerHalf) {
    case 0:
        if (IsWeatherActive()) StopWeather();
        break;
    case 1: StartLightRain(); break;
    case 2: StartMediumRain(); break;
    case 3: StartHeavyRain(); break;
    case 4: StartLightStorm(); break;
    case 5: StartMediumStorm(); break;
    default: StartHeavyStorm(); break;
    }
}

// Without a net session the local game rolls; in a session only the host does, so players don't
// roll different weather.
void WorldEffects::RollWeather(int32_t now) {
    if (gNetSession != nullptr && !gNetSession->IsHost()) return;
    if (gGameSpeed <= 0) {
        // Moves the due time on with each paused call, so that a pause doesn't use up the wait.
        mWeatherRollTime += kPausedRollShift;
        return;
    }
    if (now < mWeatherRollTime + kRollInterval) return;
    mWeatherRollTime = now + kRollInterval;
    const int16_t code = WeatherStateCode();
    const bool odds = gGameOptions[kGameOptionWeatherOdds] != 0;
    // With the odds option off, a clear day stays clear.
    if (code == 0 && !odds) return;
    static constexpr int32_t kThresholds[2][4] = {{15, 30, 18, 8}, {12, 25, 20, 10}};
    int32_t column = -1;
    for (int32_t n = 0; n < 4 && column < 0; ++n) {
        // The first roll under its threshold picks the column, and later columns are then not
        // rolled. If all four miss, the weather stays.
        if (RollDice(1, 100, 0) < kThresholds[odds ? 1 : 0][n]) column = n;
    }
    const int32_t fifth = RollDice(1, 100, 0);
    if (column < 0) return;
    const int16_t next = RolledCode(code, column, fifth);
    // The change is sent rather than applied here.
    if (next != code) SendWeatherState(next);
}

// --- chunk "SOLC" ---

bool WorldEffects::Save(FILE* file) const {
    uint8_t head[8] = {'S', 'O', 'L', 'C', 0, 0, 0, 0};
    StoreU32(head + 4, kWeatherChunkLength);
    // Zeroed first, so the gaps between the fixed offsets are written as zeros. The offsets must
    // match those in LoadRecord.
    uint8_t r[kWeatherRecordSize] = {};
    const DayNightState& d = mDayNight;
    r[0] = mWeatherActive;
    r[1] = mWeatherType;
    StoreI16(r + 2, mTargetCount);
    r[4] = mWeatherFading;
    StoreI16(r + 6, d.framesPerStep);
    StoreI16(r + 8, mParticleCount);
    StoreI32(r + 12, d.hourFrameCounter);
    r[16] = d.transition;
    r[17] = d.lastStep;
    r[18] = d.hourCycle;
    r[19] = d.hour;
    r[20] = d.duskHour;
    r[21] = d.dawnHour;
    r[22] = d.hourLength;
    StoreI32(r + 24, d.transitionFrameCounter);
    StoreI32(r + 28, mPaletteShown);
    StoreI32(r + 32, d.palette);
    r[36] = mFlashing;
    r[37] = mLightning;
    StoreI16(r + 38, mEndLevel);
    r[40] = mGrowthRate;
    r[41] = mStartMarker;
    r[42] = AreUnitCirclesShown() ? 1 : 0;
    if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return false;
    return std::fwrite(r, 1, sizeof r, file) == sizeof r;
}

// Reads the record only; the caller must already have read the 8 bytes of tag and length that Save
// puts before it.
bool WorldEffects::Load(FILE* file) {
    uint8_t record[kWeatherRecordSize];
    if (std::fread(record, 1, sizeof record, file) != sizeof record) return false;
    return LoadRecord(record, sizeof record);
}

// Checks the values first and sets the weather members only after the day and night state has been
// restored, so a refused record leaves them as they were.
bool WorldEffects::LoadRecord(const uint8_t* r, size_t size) {
    if (r == nullptr || size != static_cast<size_t>(kWeatherRecordSize)) return false;
    const int16_t target = LoadI16(r + 2);
    const int16_t count = LoadI16(r + 8);
    const int16_t endLevel = LoadI16(r + 38);
    const int32_t shown = LoadI32(r + 28);
    const bool flags = r[0] <= 1 && r[4] <= 1 && r[36] <= 1 && r[37] <= 1;
    const bool counts = target >= 0 && target <= kWeatherParticleCount && count >= 0 &&
                        count <= kWeatherParticleCount && endLevel >= 0 && endLevel <= kWeatherParticleCount;
    // A rate of 0 would hold a fading weather for ever.
    if (!flags || !counts || r[1] > 3 || r[40] == 0 || shown < 0 || shown >= kSpritePaletteCount) return false;
    DayNightState d;
    d.framesPerStep = LoadI16(r + 6);
    d.hourFrameCounter = LoadI32(r + 12);
    d.transition = r[16];
    d.lastStep = r[17];
    d.hourCycle = r[18];
    d.hour = r[19];
    d.duskHour = r[20];
    d.dawnHour = r[21];
    d.hourLength = r[22];
    d.transitionFrameCounter = LoadI32(r + 24);
    d.palette = LoadI32(r + 32);
    if (!IsValidDayNight(d) || !RestoreDayNight(d)) return false;
    mWeatherActive = r[0];
    mWeatherType = r[1];
    mTargetCount = target;
    mWeatherFading = r[4];
    mParticleCount = count;
    mPaletteShown = shown;
    mFlashing = r[36];
    mLightning = r[37];
    mEndLevel = endLevel;
    mGrowthRate = r[40];
    mStartMarker = r[41];
    // Nothing is drawn yet: every streak takes a new place and nothing is erased first.
    mWeatherFirstFrame = 1;
    for (WeatherParticle& p : mParticles) {
        p.respawn = 1;
        p.drawn = 0;
    }
    // The voices are not saved: restored rain plays its loop again from the next volume step.
    if (mWeatherActive != 0 && mRainVoice < 0 && gSoundSystem != nullptr) {
        mRainVoice = gSoundSystem->OpenStream(kRainFile, kStreamPriority);
        if (mRainVoice >= 0) (void)gSoundSystem->PlayVoice(mRainVoice, -1, 0);
        // No real volume is -1, so the next UpdateRainVolume is sure to see a change and set the
        // new voice's volume.
        mRainVolume = -1;
    } else if (mWeatherActive == 0 && mRainVoice >= 0) {
        if (gSoundSystem != nullptr) (void)gSoundSystem->CloseStream(mRainVoice);
        mRainVoice = -1;
    }
    if (AreUnitCirclesShown()) HideUnitCircles();
    return true;
}
