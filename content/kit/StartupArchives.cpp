/*
 * Declares the start-up archives, hero stores and session archives, in that order, on one
 * ContentArchives.
 */
#include "content/kit/StartupArchives.h"

void DeclareStartupArchives(ContentArchives& archives) {
    for (const char* path : kStartupArchives) archives.Declare(path);
    for (const char* path : kHeroStores) archives.Declare(path);
    for (const char* path : kSessionArchives) archives.Declare(path);
}
