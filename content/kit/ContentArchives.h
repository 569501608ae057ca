#pragma once
// The archives the kit writes, in the order they were declared. Generators look an archive up by
// its game path and add entries; the orchestrator writes them all at the end, so an archive that
// no generator fills yet is still written, empty and valid.

#include "engine/archive/ArchiveBuilder.h"

#include <deque>
#include <string>

class ContentArchives {
public:
    // Declares an archive (again: the same builder).
    ArchiveBuilder& Declare(const std::string& gamePath);
    // Null when the path was never declared. Paths compare ignoring case, as the game's do.
    ArchiveBuilder* Find(const std::string& gamePath);

    size_t Count() const { return mArchives.size(); }
    const std::string& PathAt(size_t index) const { return mArchives[index].gamePath; }
    const ArchiveBuilder& BuilderAt(size_t index) const { return mArchives[index].builder; }

private:
    struct DeclaredArchive {
        std::string gamePath;
        ArchiveBuilder builder;
    };
    // A deque keeps the builders in place while more archives are declared.
    std::deque<DeclaredArchive> mArchives;
};
