// Opens arbitrary bytes as an archive, reads every entry by bytes and by lines, verifies it, and
// rewrites the archive once by deleting and adding an entry.

#include "engine/archive/ArchiveManager.h"
#include "engine/archive/XcrFormat.h"
#include "fuzz/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void ReadEntry(ArchiveManager& archives, int32_t handle, const XcrEntry& entry) {
    std::vector<uint8_t> buffer(64);
    // Every successful read moves on, so both loops end within the entry's size.
    for (;;) {
        const int32_t read = archives.ReadEntry(handle, buffer.data(), 37);
        if (read <= 0) break;
    }
    while (archives.ReadEntry(handle, buffer.data(), 1) == 1) {
    }
    if (archives.SeekEntry(handle, 0, 0) != entry.offset) std::abort();
    char line[48];
    while (archives.ReadEntryLine(handle, line, static_cast<int32_t>(sizeof(line))) >= 0) {
    }
    archives.SeekEntry(handle, entry.size / 2, 2);
    archives.SeekEntry(handle, 3, 1);
    archives.ReadEntryLine(handle, line, 5);
    archives.VerifyEntry(handle);
    if (archives.GetEntrySize(handle) != entry.size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    WriteFuzzFile("Fuzz.xcr", data, size);

    ArchiveManager archives;
    archives.Init();
    const int32_t slot = archives.OpenArchive("Fuzz.xcr", false, true);
    if (slot < 0) return 0;
    const XcrArchiveSlot* archive = archives.GetSlot(slot);
    std::string firstName;
    for (int32_t i = 0; archive && i < archive->entryCount; ++i) {
        const XcrEntry& entry = archive->directory[i];
        if (i == 0) firstName = entry.name;
        // Entries open by the first record of their name; later namesakes are not reachable.
        bool shadowed = false;
        for (int32_t j = 0; j < i && !shadowed; ++j) shadowed = XcrNamesEqual(archive->directory[j].name, entry.name);
        if (shadowed) continue;
        const int32_t handle = archives.OpenEntryInSlot(slot, entry.name);
        if (handle < 0) continue;
        ReadEntry(archives, handle, entry);
        archives.CloseEntry(handle);
    }
    archives.CloseArchiveSlot(slot);

    static const uint8_t kAdded[] = {'a', 'd', 'd', '\r', '\n', 'x'};
    WriteFuzzFile("Added.txt", kAdded, sizeof(kAdded));
    if (!firstName.empty()) (void)archives.DeleteEntry("Fuzz.xcr", firstName.c_str());
    if (!archives.PutEntry("Fuzz.xcr", "Added.txt", 1, true, (size & 1) != 0)) return 0;
    // Whatever the input was, a rewrite that succeeded leaves a sound archive holding the entry.
    const int32_t again = archives.OpenArchive("Fuzz.xcr", false, false);
    if (again < 0) std::abort();
    const int32_t handle = archives.OpenEntryInSlot(again, "Added.txt");
    if (handle < 0) std::abort();
    uint8_t back[sizeof(kAdded)];
    if (archives.ReadEntry(handle, back, sizeof(back)) != static_cast<int32_t>(sizeof(back))) std::abort();
    for (size_t i = 0; i < sizeof(back); ++i) {
        if (back[i] != kAdded[i]) std::abort();
    }
    return 0;
}
