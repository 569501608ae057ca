// Feeds arbitrary bytes to the quest file reader and to what reads its records. The first byte's
// low bit picks the image: 0 pads the rest of the input with zeros to a whole 411,008-byte file
// (cut there), as a file whose quests lie at its start; 1 takes the rest as it stands, mostly a
// short entry. When bit 1 is set the image is also read through "Quest.xcr" as the site's entry.
// Every distinct quest the reader accepts is decoded, encoded back (the bytes must match), has "~NAME~"
// replaced in its title and texts by names of several lengths (every field must stay terminated
// and unchanged past it), and is tested for availability and goal for every player.

#include "engine/archive/ArchiveManager.h"
#include "engine/archive/XcrFormat.h"
#include "fuzz/FuzzFiles.h"
#include "world/Quest.h"
#include "world/QuestFile.h"
#include "world/QuestRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kSiteCode = 'B' | 'Z' << 8 | 'M' << 16 | 'A' << 24;

// The largest field CheckField is given.
constexpr size_t kLongestField = std::max<size_t>(kQuestTitleSize, kQuestTextSize);

void CheckField(char* field, size_t size, const char* name) {
    if (size > kLongestField) std::abort();
    char before[kLongestField];
    std::memcpy(before, field, size);
    (void)ReplaceNameInField(field, size, name);
    const size_t length = strnlen(field, size);
    if (length == size) std::abort();
    // One comparison with a block of zeros: a loop over the bytes, instrumented for coverage,
    // spent most of each input's time here.
    static const char kZeros[kLongestField] = {};
    if (std::memcmp(field + length, kZeros, size - length) != 0) std::abort();
    // Without the mark the field keeps its text, cut to leave room for the terminator when the
    // stored field had none.
    // A mark that ends in the field's last byte still counts.
    const std::string_view whole(before, strnlen(before, size));
    const std::string_view text = whole.substr(0, size - 1);
    if (whole.find("~NAME~") == std::string_view::npos && std::string_view(field, length) != text) std::abort();
}

void CheckFile(const QuestFile& file) {
    if (file.Count() < 0 || file.Count() > kQuestFileCapacity) std::abort();
    if (file.RecordBytes(-1) != nullptr || file.RecordBytes(file.Count()) != nullptr) std::abort();
    static const std::string kNames[] = {"", "Al", std::string(79, 'n')};
    for (int i = 0; i < file.Count(); ++i) {
        (void)file.IsEnabled(i);
        const uint8_t* bytes = file.RecordBytes(i);
        if (bytes == nullptr) std::abort();
        // A record equal to the one before gives the same answers: the checks below depend on
        // its bytes alone. A padded image ends in a run of zero records, and a file of 200 of
        // them is checked once rather than 200 times.
        if (i > 0 && std::memcmp(bytes, file.RecordBytes(i - 1), kQuestRecordSize) == 0) continue;
        const QuestRecord record = file.Record(i);
        uint8_t again[kQuestRecordSize];
        record.Encode(again);
        if (std::memcmp(again, bytes, kQuestRecordSize) != 0) std::abort();
        for (int16_t player = 0; player < 7; ++player) {
            (void)Quest::IsAvailable(player, record);
            (void)Quest::IsGoalMet(player, record);
        }
        for (const std::string& name : kNames) {
            QuestRecord copy = record;
            CheckField(copy.title, sizeof copy.title, name.c_str());
            for (auto& text : copy.texts) CheckField(text, sizeof text, name.c_str());
        }
    }
}

ArchiveManager& Archives() {
    static ArchiveManager* archives = [] {
        auto* made = new ArchiveManager();
        (void)FuzzFiles();
        if (!made->Init()) std::abort();
        return made;
    }();
    return *archives;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Most inputs are refused; a line for each would cost more than reading them.
    static const bool quiet = [] {
        SetQuestFileRefusalLog(nullptr);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const bool asIs = (data[0] & 1) != 0;
    const bool throughArchive = (data[0] & 2) != 0;
    // Kept from input to input: a fresh 411 KB block for each costs its page faults every time.
    static std::vector<uint8_t> image;
    image.assign(data + 1, data + size);
    if (!asIs) image.resize(kQuestFileSize, 0);

    QuestFile file;
    const QuestFileStatus status = file.Parse(image.data(), image.size());
    const bool whole = image.size() >= static_cast<size_t>(kQuestFileSize);
    if ((status == QuestFileStatus::kShort) == whole) std::abort();
    if (status != QuestFileStatus::kOk && file.Count() != 0) std::abort();
    CheckFile(file);

    if (throughArchive) {
        // Laid out as the game's builder lays out a checksummed entry, into buffers kept from
        // input to input; the checksum folds bytes by XOR, so it is taken before the zeros of a
        // padded image are added.
        static std::vector<XcrImageEntry> entries(1);
        static std::vector<uint8_t> archive;
        XcrImageEntry& entry = entries[0];
        entry.data.assign(data + 1, data + size);
        if (!MakeXcrRecord("BZMA.qst", "quests\\BZMA.qst", entry.data, 0, true, false, entry.record)) std::abort();
        entry.data.resize(image.size(), 0);
        if (!LayOutXcrImage(MakeXcrHeader(), entries, archive)) std::abort();
        WriteFuzzFile(kQuestArchive, archive.data(), archive.size());
        ArchiveManager& archives = Archives();
        gArchives = &archives;
        const int32_t slot = archives.OpenArchive(kQuestArchive, false, true);
        if (slot < 0) std::abort();
        // Kept, with its 411 KB buffer, from input to input; every load reads the buffer over.
        static QuestFile loaded;
        const QuestFileStatus loadedStatus = loaded.Load(kSiteCode);
        if (loadedStatus != status) std::abort();
        // The entry must read back as the image itself; the image's quests are checked above.
        if (loaded.Count() != file.Count()) std::abort();
        if (loaded.RecordBytes(-1) != nullptr || loaded.RecordBytes(loaded.Count()) != nullptr) std::abort();
        for (int i = 0; i < loaded.Count(); ++i) {
            if (loaded.IsEnabled(i) != file.IsEnabled(i)) std::abort();
            if (std::memcmp(loaded.RecordBytes(i), file.RecordBytes(i), kQuestRecordSize) != 0) std::abort();
        }
        (void)archives.CloseArchiveSlot(slot);
        gArchives = nullptr;
    }
    return 0;
}
