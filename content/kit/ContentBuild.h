#pragma once
// What every generator of the content kit works with: the source folder it reads, the archives
// it fills, the data folder it writes into (through gPlatformFiles) and the errors it reports.

#include "content/kit/ContentArchives.h"

#include <cstdint>
#include <string>
#include <vector>

class ContentBuild {
public:
    explicit ContentBuild(std::string sourceFolder);

    const std::string& SourceFolder() const { return mSourceFolder; }
    ContentArchives& Archives() { return mArchives; }

    // Reads a source file by its path below the source folder ("text/English/GameText.txt").
    [[nodiscard]] bool ReadSource(const std::string& relative, std::string& bytes);
    // Writes a file of the data folder by its game path ("English\GAME.TXT"), making its folders.
    [[nodiscard]] bool WriteGameFile(const std::string& gamePath, const std::vector<uint8_t>& bytes);
    // Writes every declared archive; the last step, once the generators have added their entries.
    [[nodiscard]] bool WriteArchives();

    void Fail(const std::string& message) { mErrors.push_back(message); }
    void Fail(const std::vector<std::string>& messages);
    const std::vector<std::string>& Errors() const { return mErrors; }
    // Game paths written so far, in the order they were written.
    const std::vector<std::string>& Written() const { return mWritten; }

private:
    [[nodiscard]] bool CreateParentFolders(const std::string& gamePath);

    std::string mSourceFolder;
    ContentArchives mArchives;
    std::vector<std::string> mErrors;
    std::vector<std::string> mWritten;
};
