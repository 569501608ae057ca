/*
 * Each step draws pictures with the FrontEndArt routines, or renders sound, and hands the encoded
 * bytes to the ContentBuild. Button strips and portraits go through AddPicture into archives that
 * the build must already hold, while clips and music are written directly as game files.
 * WriteFrontEndArt chains the steps, and a step that returns false keeps the later ones from
 * running.
 */
#include "content/kit/FrontEndArtWriter.h"

#include "content/kit/BmpWriter.h"
#include "content/kit/ContentBuild.h"
#include "content/kit/FrontEndArt.h"
#include "content/kit/MusicSynth.h"
#include "content/kit/WaveWriter.h"
#include "platform/video/ClipEncoder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kGlobalPictures = "GlobalPict.xcr";
constexpr const char* kHeroFaces = "HeroFaces.xcr";
constexpr const char* kCreditsMusic = "MUSIC\\CreditsMusic.wav";
// Eight frames at 20 per second make each clip last 0.4 seconds.
constexpr int32_t kClipFrames = 8;
constexpr int32_t kClipRate = 20;

struct ClipFile {
    const char* path;
    FrontEndClip clip;
    int32_t width;
    int32_t height;
};

// The title clips play at (168, 112) inside the title band; the roster's fill the band.
constexpr ClipFile kClips[] = {
    {"Video\\Intro_screen_in.bik", FrontEndClip::kTitleIn, 464, 276},
    {"Video\\Intro_screen_out.bik", FrontEndClip::kTitleOut, 464, 276},
    {"Video\\hero_zoomin.bik", FrontEndClip::kZoomIn, 800, 302},
    {"Video\\hero_continue.bik", FrontEndClip::kContinue, 800, 300},
    {"Video\\hero_create.bik", FrontEndClip::kCreate, 800, 300},
    {"Video\\hero_zoomout.bik", FrontEndClip::kZoomOut, 800, 300},
};

bool AddPicture(ContentBuild& build, const char* archive, const std::string& entry, const GeneratedArtCanvas& canvas,
                int32_t bits) {
    // The archive is only looked up here, not declared, so the step that declares it has to run
    // earlier.
    ArchiveBuilder* target = build.Archives().Find(archive);
    if (target == nullptr) {
        build.Fail(std::string("the kit declares no archive ") + archive);
        return false;
    }
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!EncodeBmp(canvas, bits, bytes, problem)) {
        build.Fail(entry + ": " + problem);
        return false;
    }
    target->AddEntry(entry, "gfx\\" + entry, std::move(bytes), 0, true, false);
    return true;
}

bool WriteStrips(ContentBuild& build) {
    for (const StripEntry& strip : SecondStripEntries()) {
        // The canvas starts at 0 x 0 and nothing here sizes it; that is left to the drawing
        // routine.
        GeneratedArtCanvas canvas(0, 0);
        if (strip.roster) {
            DrawRosterStrip(canvas, strip.button, true);
        } else {
            DrawMenuStrip(canvas, strip.button, true);
        }
        if (!AddPicture(build, kGlobalPictures, strip.entry, canvas, 16)) return false;
    }
    return true;
}

bool WritePortraits(ContentBuild& build) {
    // Runs from 1 to 20 and adds two entries for each n. One canvas serves both pictures, so the
    // portrait must be encoded before the panel picture is drawn over it.
    for (int32_t n = 1; n < kStockPortraitCount; ++n) {
        GeneratedArtCanvas canvas(0, 0);
        DrawHeroPortrait(canvas, n);
        if (!AddPicture(build, kHeroFaces, "HeroPic" + std::to_string(n) + ".bmp", canvas, 24)) return false;
        DrawHeroPanelPicture(canvas, n);
        if (!AddPicture(build, kHeroFaces, "HeroPic" + std::to_string(n) + "_Panel.bmp", canvas, 24)) return false;
    }
    return true;
}

// A machine whose FFmpeg cannot encode gets no clips: every screen goes on without them.
bool WriteClips(ContentBuild& build) {
    if (!ClipEncoder::Available()) return true;
    for (const ClipFile& file : kClips) {
        ClipFrames clip;
        clip.width = file.width;
        clip.height = file.height;
        clip.framesPerSecond = kClipRate;
        for (const GeneratedArtCanvas& frame : DrawClipFrames(file.clip, file.width, file.height, kClipFrames)) {
            clip.frames.push_back(frame.Rgb());
        }
        std::vector<uint8_t> bytes;
        // Unlike a missing encoder, an encoder that is available but fails stops the build step.
        if (!ClipEncoder::Encode(clip, &bytes)) {
            build.Fail(std::string(file.path) + ": the clip could not be encoded");
            return false;
        }
        if (!build.WriteGameFile(file.path, bytes)) return false;
    }
    return true;
}

bool WriteCreditsMusic(ContentBuild& build) {
    MusicPiece piece;
    piece.theme = "nocturne";
    piece.tempo = 84;
    piece.bars = 8;
    piece.root = 50;
    piece.seed = 77;
    // The wave data is given the synth's own rate, so the piece plays at the speed and pitch it
    // was rendered for.
    return build.WriteGameFile(kCreditsMusic, EncodeWavePcm16(MusicSynth::Render(piece), 1, MusicSynth::kRate));
}

}  // namespace

bool WriteFrontEndArt(ContentBuild& build) {
    return WriteStrips(build) && WritePortraits(build) && WriteClips(build) && WriteCreditsMusic(build);
}
