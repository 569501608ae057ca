/*
 * Keeps one builder per game path by searching the declared archives in order, so declaring a path
 * again returns the first builder under its first spelling.
 */
#include "content/kit/ContentArchives.h"

namespace {

bool SamePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) {
            if (c == '/') return '\\';
            // Letters outside A to Z are not folded and must match byte for byte.
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

ArchiveBuilder& ContentArchives::Declare(const std::string& gamePath) {
    if (ArchiveBuilder* existing = Find(gamePath)) return *existing;
    mArchives.push_back({gamePath, ArchiveBuilder()});
    return mArchives.back().builder;
}

ArchiveBuilder* ContentArchives::Find(const std::string& gamePath) {
    for (DeclaredArchive& archive : mArchives) {
        if (SamePath(archive.gamePath, gamePath)) return &archive.builder;
    }
    return nullptr;
}
