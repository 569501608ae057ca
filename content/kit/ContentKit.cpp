/*
 * Runs the content build as a fixed list of steps that share one ContentBuild. BuildContent points
 * the file layer at the output folder, walks the list in order and stops at the first step that
 * returns false, printing the errors gathered so far. The order carries meaning: archives are
 * declared first, filled by the steps between and written by the last one.
 */
#include "content/kit/ContentKit.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/CampaignDefinitionWriter.h"
#include "content/kit/ControlPanelArtWriter.h"
#include "content/kit/CreditsWriter.h"
#include "content/kit/FogMaskWriter.h"
#include "content/kit/FrontEndArtWriter.h"
#include "content/kit/IntroClipWriter.h"
#include "content/kit/GameDataWriter.h"
#include "content/kit/GameTextWriter.h"
#include "content/kit/GraphicsDefinitionWriter.h"
#include "content/kit/InterfaceCompiler.h"
#include "content/kit/KeyMapWriter.h"
#include "content/kit/MusicWriter.h"
#include "content/kit/NamingSetWriter.h"
#include "content/kit/QuestArchiveWriter.h"
#include "content/kit/SoundWriter.h"
#include "content/kit/SpellsTextWriter.h"
#include "content/kit/SpriteWriter.h"
#include "content/kit/StartupArchives.h"
#include "content/kit/TerrainWriter.h"
#include "content/kit/ThemeTemplateWriter.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cstdio>

namespace {

// Declaring reports no failure; the constant true only gives the call the shape a step needs.
bool DeclareArchives(ContentBuild& build) {
    DeclareStartupArchives(build.Archives());
    return true;
}

// Wraps the member function, which a plain function pointer cannot hold.
bool WriteArchives(ContentBuild& build) { return build.WriteArchives(); }

// The text completes "failed while ...", so it is worded as an activity. The function returns
// false on failure and leaves the reasons in the build's errors.
struct ContentStep {
    const char* what;
    bool (*run)(ContentBuild&);
};

// What the kit makes, in order. Generators that put entries into archives run after the archives
// are declared and before they are written; the graphics and interface definitions, pictures,
// sounds and type records join this list as their writers arrive.
constexpr ContentStep kSteps[] = {
    {"declaring the archives", DeclareArchives},
    {"writing English\\GAME.TXT", WriteGameText},
    {"writing English\\Credits.txt", WriteCredits},
    {"writing English\\Spells.txt", WriteSpellsText},
    {"writing English\\KeyMap.txt", WriteKeyMap},
    {"writing the type records and English\\Names.txt", WriteGameData},
    {"writing NamingSets\\*.nam", WriteNamingSets},
    {"writing English\\Quest.xcr's quest files", WriteQuestArchive},
    {"writing Vel4Gfx.xcg and its pictures", WriteGraphicsDefinition},
    {"drawing every race's control panel art", WriteControlPanelArt},
    {"writing Vel4Int.xci and English\\XCIStrings.txt", WriteInterface},
    {"making the sounds", WriteSounds},
    {"drawing the sprites", WriteSprites},
    {"drawing the fog masks", WriteFogMasks},
    {"making the terrain pieces and the kit maps", WriteTerrain},
    {"composing the music", WriteMusic},
    {"drawing the theme editor's templates", WriteThemeTemplates},
    {"drawing the front end's strips, portraits and clips", WriteFrontEndArt},
    {"filming the intro", WriteIntroClip},
    {"writing English\\RazurAdErov.cmp", WriteCampaignDefinition},
    {"writing the archives", WriteArchives},
};

// The kit writes through the game's file layer; whoever called it gets the layer back as it was.
class ScopedDataRoot {
public:
    // The old roots are saved in the initialiser list, before Configure replaces them in the body.
    // A constructor cannot return the failure, so callers have to ask Configured.
    explicit ScopedDataRoot(const std::string& dataRoot) : mSaved(gPlatformFiles->Roots()) {
        PlatformFileRoots roots;
        roots.dataRoot = dataRoot;
        mConfigured = gPlatformFiles->Configure(roots);
    }
    ~ScopedDataRoot() {
        // Runs on every return from BuildContent once the object exists, failed steps included. A
        // destructor has nobody to report to, hence the dropped result.
        if (!mSaved.dataRoot.empty()) (void)gPlatformFiles->Configure(mSaved);
    }
    ScopedDataRoot(const ScopedDataRoot&) = delete;
    ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;
    bool Configured() const { return mConfigured; }

private:
    PlatformFileRoots mSaved;
    bool mConfigured = false;
};

}  // namespace

std::string ContentSourceFolder() { return SKARNHOLD_CONTENT_DIR; }

int BuildContent(const std::string& outDir, const std::string& sourceFolder) {
    // Has to come before ScopedDataRoot, whose constructor uses the pointer at once.
    if (gPlatformFiles == nullptr) {
        std::fprintf(stderr, "skarnhold-content: the file layer is not set up\n");
        return 1;
    }
    ScopedDataRoot root(outDir);
    if (!root.Configured()) {
        std::fprintf(stderr, "skarnhold-content: %s is not a folder\n", outDir.c_str());
        return 1;
    }
    ContentBuild build(sourceFolder);
    for (const ContentStep& step : kSteps) {
        // A failure ends the run before the later steps, so the archives are not written when an
        // earlier step fails. Files already written stay in the folder.
        if (step.run(build)) continue;
        std::fprintf(stderr, "skarnhold-content: failed while %s:\n", step.what);
        for (const std::string& error : build.Errors()) std::fprintf(stderr, "  %s\n", error.c_str());
        return 1;
    }
    std::printf("skarnhold-content: wrote %zu files to %s\n", build.Written().size(), outDir.c_str());
    return 0;
}
