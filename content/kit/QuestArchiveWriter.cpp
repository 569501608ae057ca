/*
 * Reads the text source of each quest site and packs it into a fixed-size quest file, added as an
 * entry of the quest archive. BuildQuestFile passes the lines that aren't blank or notes to
 * QuestSourceReader, which splits them at tabs and fills the record of the quest begun last. A
 * quest is checked for completeness when the next one starts or when Drafts is called. Messages go
 * to a shared list and don't stop the reading, and bytes are laid out only if that list hasn't
 * grown.
 */
#include "content/kit/QuestArchiveWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/Cp1252.h"
#include "content/kit/SourceLines.h"
#include "engine/core/LittleEndian.h"
#include "world/QuestFile.h"
#include "world/QuestRecord.h"

#include <cstring>
#include <optional>

namespace {

// One keyword after "text" and the slot it fills; mode serves as the index into both the record's
// texts and the draft's seen flags.
struct TextKey {
    const char* key;
    int mode;
};

// The panel texts by the mode that shows them; texts 4 and 6 are never shown and stay empty.
constexpr TextKey kTextKeys[] = {
    {"offer", kQuestModeOffer},
    {"progress", kQuestModeInProgress},
    {"met", kQuestModeGoalMet},
    {"at-once", kQuestModeCompletesAtOnce},
    {"reminder", kQuestModeReminder},
};

struct GoalKey {
    const char* key;
    int16_t type;
    // What stands between the goal kind and the amount: nothing, one resource letter or a
    // four-character code. With kAnswer the answer text takes the place of the amount.
    enum class Code { kNone, kResource, kAnswer, kObject } code;
};

constexpr GoalKey kGoalKeys[] = {
    {"resource", kQuestGoalResource, GoalKey::Code::kResource},
    {"kill", kQuestGoalKillUnits, GoalKey::Code::kNone},
    {"destroy", kQuestGoalDestroyBuildings, GoalKey::Code::kNone},
    {"capture", kQuestGoalCaptureBuildings, GoalKey::Code::kNone},
    {"answer", kQuestGoalAnswer, GoalKey::Code::kAnswer},
    {"kill-heroes", kQuestGoalKillHeroes, GoalKey::Code::kNone},
    {"kill-code", kQuestGoalKillUnitsOfCode, GoalKey::Code::kObject},
    {"destroy-code", kQuestGoalDestroyBuildingsOfCode, GoalKey::Code::kObject},
    {"build", kQuestGoalBuildCode, GoalKey::Code::kObject},
    {"own", kQuestGoalOwnCode, GoalKey::Code::kObject},
};

// Must agree with the number of entries in kNamingSetFiles; sources number the sets from 0, so 14
// is the highest accepted.
constexpr int kNamingSetCount = 15;
constexpr int kMaxSeconds = 3600;

// Takes digits with an optional leading minus, nothing else: "+5", "1.5" and a lone "-" give no
// value, and neither does a number outside low to high, both ends included.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
    // Six characters, sign included, stop the value at 999999, so the sum below can't overflow an
    // int.
    if (text.empty() || text.size() > 6) return std::nullopt;
    bool negative = false;
    size_t i = 0;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool IsObjectCode(std::string_view text) {
    if (text.size() != 4) return false;
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// One quest as the source builds it up, with what must be seen before it is complete.
struct QuestDraft {
    // The braces give fields the source doesn't mention a definite starting value, so the encoded
    // file doesn't depend on leftover memory.
    QuestRecord record{};
    bool enabled = true;
    bool hasTitle = false;
    bool hasTime = false;
    bool hasRest = false;
    bool hasGoal = false;
    bool hasRaces = false;
    // Indexed by mode, like the record's texts; a text is marked as given even if it was refused,
    // which spares a second message about it missing.
    bool texts[kQuestTextCount] = {};
    size_t line = 0;
};

// Holds the quests of one source in order. Call Line for each line with content, then Drafts,
// which is what checks the last quest; without that call an incomplete last quest would go
// unreported. The source name and error list are held by reference and must outlive the reader.
class QuestSourceReader {
public:
    QuestSourceReader(const std::string& sourceName, std::vector<std::string>& errors)
        : mSourceName(sourceName), mErrors(errors) {}

    void Line(size_t number, std::string_view line) {
        mLine = number;
        const std::vector<std::string_view> fields = SplitTabs(line);
        // "quest" counts as a start only when alone on its line; inside a quest, "quest" with a
        // value after a tab goes on to Field and is refused as an unknown key.
        if (fields[0] == "quest" && fields.size() == 1) {
            // Must come before the new draft is added, because Finish checks the last one in the
            // list.
            Finish();
            mDrafts.emplace_back();
            mDrafts.back().line = number;
            return;
        }
        if (mDrafts.empty()) {
            Fail("a quest starts with a line \"quest\"");
            return;
        }
        Field(mDrafts.back(), fields);
    }

    // Checks the last quest; the drafts that passed every check.
    std::vector<QuestDraft>& Drafts() {
        Finish();
        return mDrafts;
    }

private:
    void Fail(const std::string& message) {
        mErrors.push_back(mSourceName + ":" + std::to_string(mLine) + ": " + message);
    }

    // UTF-8 source text into a fixed field, terminator included.
    void PutText(char* field, size_t fieldSize, std::string_view utf8, const char* what) {
        std::string text;
        std::string problem;
        if (!Utf8ToCp1252(utf8, text, problem)) {
            Fail(problem);
            return;
        }
        for (char c : text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail(std::string(what) + " holds a control character");
                return;
            }
        }
        // At equality there would be no room for the terminator: a field of 32 bytes takes 31
        // characters, counted after conversion to CP1252.
        if (text.size() >= fieldSize) {
            Fail(std::string(what) + " holds at most " + std::to_string(fieldSize - 1) + " characters, not " +
                 std::to_string(text.size()));
            return;
        }
        // Clearing the whole field supplies the terminator and leaves nothing of an earlier,
        // longer value when a key is repeated.
        std::memset(field, 0, fieldSize);
        std::memcpy(field, text.data(), text.size());
    }

    // Reports a bad number and hands back no value; callers then leave the field alone, and the
    // message is enough to keep the file from being built.
    std::optional<int> Number(std::string_view text, int low, int high, const char* what) {
        const std::optional<int> value = ParseInt(text, low, high);
        if (!value) {
            Fail(std::string(what) + " is a whole number " + std::to_string(low) + "-" + std::to_string(high) +
                 ", not \"" + std::string(text) + "\"");
        }
        return value;
    }

    bool Count(const std::vector<std::string_view>& fields, size_t count) {
        if (fields.size() == count) return true;
        Fail(std::string(fields[0]) + " takes " + std::to_string(count - 1) + " values");
        return false;
    }

    void PutCode(char* field, std::string_view code, const char* what) {
        if (!IsObjectCode(code)) {
            Fail(std::string(what) + " is a four-letter code such as AHIX, not \"" + std::string(code) + "\"");
            return;
        }
        // Copies exactly four bytes and no terminator, so anything after them in the field stays
        // as it was.
        std::memcpy(field, code.data(), 4);
    }

    // Sends one line to the record by its key. title, time, rest, naming and picture may come
    // again and the later value wins; a second goal or a second text of the same kind is reported.
    void Field(QuestDraft& draft, const std::vector<std::string_view>& fields) {
        QuestRecord& q = draft.record;
        const std::string_view key = fields[0];
        if (key == "title") {
            if (!Count(fields, 2)) return;
            PutText(q.title, sizeof q.title, fields[1], "a title");
            draft.hasTitle = true;
        } else if (key == "disabled") {
            // A disabled quest still has to be complete and keeps its slot; the flag ends up in
            // the file's enabled bytes.
            if (Count(fields, 1)) draft.enabled = false;
        } else if (key == "time" || key == "rest") {
            if (!Count(fields, 2)) return;
            const std::optional<int> seconds = Number(fields[1], 1, kMaxSeconds, "a time in seconds");
            if (!seconds) return;
            (key == "time" ? q.timeLimit : q.restTime) = static_cast<int16_t>(*seconds);
            (key == "time" ? draft.hasTime : draft.hasRest) = true;
        } else if (key == "naming") {
            if (!Count(fields, 2)) return;
            if (const auto set = Number(fields[1], 0, kNamingSetCount - 1, "a naming set")) {
                q.namingSet = static_cast<uint8_t>(*set);
            }
        } else if (key == "picture") {
            if (!Count(fields, 2)) return;
            PutText(q.picture, sizeof q.picture, fields[1], "a picture name");
        } else if (key == "text") {
            TextField(draft, fields);
        } else if (key == "goal") {
            GoalField(draft, fields);
        } else if (key == "give") {
            GiveField(draft, fields);
        } else if (key == "races") {
            RacesField(draft, fields);
        } else {
            Fail("no such key \"" + std::string(key) + "\"");
        }
    }

    void TextField(QuestDraft& draft, const std::vector<std::string_view>& fields) {
        if (!Count(fields, 3)) return;
        for (const TextKey& text : kTextKeys) {
            if (fields[1] != text.key) continue;
            if (draft.texts[text.mode]) Fail("the " + std::string(text.key) + " text is given twice");
            PutText(draft.record.texts[text.mode], kQuestTextSize, fields[2], "a text");
            draft.texts[text.mode] = true;
            return;
        }
        Fail("texts are offer, progress, met, at-once or reminder, not \"" + std::string(fields[1]) + "\"");
    }

    void GoalField(QuestDraft& draft, const std::vector<std::string_view>& fields) {
        QuestRecord& q = draft.record;
        if (fields.size() < 2) {
            Fail("a goal names its kind");
            return;
        }
        const GoalKey* goal = nullptr;
        for (const GoalKey& candidate : kGoalKeys) {
            if (fields[1] == candidate.key) goal = &candidate;
        }
        if (goal == nullptr) {
            Fail("no goal kind \"" + std::string(fields[1]) + "\"");
            return;
        }
        if (draft.hasGoal) Fail("a quest has one goal");
        draft.hasGoal = true;
        q.goalType = goal->type;
        // Removes the code of an earlier goal line, since PutCode and the resource letter don't
        // clear the field themselves.
        std::memset(q.goalCode, 0, sizeof q.goalCode);
        // Settles how many fields the line has and where the code goes: "goal kill 5" has three,
        // "goal resource G 500" four. An answer leaves the method here, the others go on to the
        // amount.
        switch (goal->code) {
            case GoalKey::Code::kNone:
                if (!Count(fields, 3)) return;
                break;
            case GoalKey::Code::kResource:
                if (!Count(fields, 4)) return;
                if (fields[2] != "G" && fields[2] != "M" && fields[2] != "C" && fields[2] != "S") {
                    Fail("a resource is G, M, C or S");
                    return;
                }
                q.goalCode[0] = fields[2][0];
                break;
            case GoalKey::Code::kAnswer:
                if (!Count(fields, 3)) return;
                PutText(q.goalCode, sizeof q.goalCode, fields[2], "an answer");
                if (q.goalCode[0] == '\0') Fail("an answer is not empty");
                // The answer is its own goal: nothing is counted.
                q.goalAmount = 0;
                return;
            case GoalKey::Code::kObject:
                if (!Count(fields, 4)) return;
                PutCode(q.goalCode, fields[2], "a goal code");
                break;
        }
        // The amount is last in both the three-field and the four-field form, so back() fits
        // either; 32767 is the top of the int16_t it is stored in.
        if (const auto amount = Number(fields.back(), 1, 32767, "a goal amount")) {
            q.goalAmount = static_cast<int16_t>(*amount);
        }
    }

    // Each kind fills its own fields and raises its own flag, so a quest can combine kinds by
    // having several "give" lines. A flag is raised even after a bad value, so Finish doesn't also
    // claim that there is no reward.
    void GiveField(QuestDraft& draft, const std::vector<std::string_view>& fields) {
        QuestRecord& q = draft.record;
        if (fields.size() < 2) {
            Fail("a reward names its kind");
            return;
        }
        const std::string_view kind = fields[1];
        if (kind == "resources") {
            if (!Count(fields, 6)) return;
            for (int i = 0; i < 4; ++i) {
                if (const auto amount = Number(fields[2 + i], 0, 32767, "a resource amount")) {
                    q.resourceGift[i] = static_cast<int16_t>(*amount);
                }
            }
            q.giveResources = 1;
        } else if (kind == "units") {
            // give units CODE COUNT EXPERIENCE [NAMING-SET]: with a naming set each unit is named.
            if (fields.size() != 5 && fields.size() != 6) {
                Fail("units take a code, a count, an experience and, for named units, a naming set");
                return;
            }
            PutCode(q.unitCode, fields[2], "a unit code");
            if (const auto count = Number(fields[3], 1, 20, "a unit count")) q.unitCount = static_cast<int16_t>(*count);
            if (const auto xp = Number(fields[4], 0, 32767, "an experience")) q.unitExperience = static_cast<int16_t>(*xp);
            if (fields.size() == 6) {
                if (const auto set = Number(fields[5], 0, kNamingSetCount - 1, "a naming set")) {
                    q.unitsNamed = 1;
                    q.unitNamingSet = static_cast<uint8_t>(*set);
                }
            }
            q.giveUnits = 1;
        } else if (kind == "named") {
            if (!Count(fields, 4)) return;
            PutCode(q.namedUnitCode, fields[2], "a unit code");
            if (const auto xp = Number(fields[3], 0, 32767, "an experience")) {
                q.namedUnitExperience = static_cast<int16_t>(*xp);
            }
            q.giveNamedUnit = 1;
        } else if (kind == "research") {
            if (!Count(fields, 3)) return;
            PutCode(q.researchCode, fields[2], "a research code");
            q.giveResearch = 1;
        } else if (kind == "item") {
            // give item CLASS P1 P2 P3 V1 V2 V3
            if (!Count(fields, 9)) return;
            if (const auto cls = Number(fields[2], 0, kQuestItemClassCount - 1, "an item class")) {
                q.itemClass = static_cast<int16_t>(*cls);
            }
            // Properties and levels are two groups of three, paired by position: i = 1 reads its
            // property from field 4 and its level from field 7.
            for (int i = 0; i < kQuestItemPropertyCount; ++i) {
                if (const auto p = Number(fields[3 + i], 0, kQuestItemPropertySelectorCount - 1, "an item property")) {
                    q.itemProperties[i] = static_cast<int16_t>(*p);
                }
                if (const auto v = Number(fields[6 + i], -5, 5, "an item level")) {
                    q.itemValues[i] = static_cast<int16_t>(*v);
                }
            }
            q.giveItem = 1;
        } else {
            Fail("rewards are resources, units, named, research or item, not \"" + std::string(kind) + "\"");
        }
    }

    void RacesField(QuestDraft& draft, const std::vector<std::string_view>& fields) {
        // One percentage for every race, or nine by race number 0-8.
        if (fields.size() != 2 && fields.size() != 1 + kQuestRaceCount) {
            Fail("races take one percentage for all or nine by race");
            return;
        }
        for (int race = 0; race < kQuestRaceCount; ++race) {
            // The single percentage is reused for each race; with nine, the key shifts them by
            // one, so race 2 reads field 3.
            const std::string_view text = fields.size() == 2 ? fields[1] : fields[1 + static_cast<size_t>(race)];
            if (const auto chance = Number(text, 0, 100, "a race chance")) {
                draft.record.raceChance[QuestRaceEntry(race)] = static_cast<int16_t>(*chance);
            }
        }
        draft.hasRaces = true;
    }

    // What a quest needs once all its lines are read.
    void Finish() {
        // Does nothing before the first quest or when the last draft was already checked, so a
        // repeated call adds no duplicate messages. mFinished is the number of drafts checked.
        if (mDrafts.empty() || mFinished == mDrafts.size()) return;
        mFinished = mDrafts.size();
        const QuestDraft& draft = mDrafts.back();
        const QuestRecord& q = draft.record;
        const size_t saved = mLine;
        // Fail takes its position from mLine, so it points to the "quest" line during these checks
        // and is put back afterwards.
        mLine = draft.line;
        if (!draft.hasTitle) Fail("the quest has no title");
        if (!draft.hasTime || !draft.hasRest) Fail("the quest gives its time and its rest");
        if (!draft.hasGoal) Fail("the quest has no goal");
        if (!draft.hasRaces) Fail("the quest gives its race chances");
        for (const TextKey& text : kTextKeys) {
            // Only a resource goal can be met at the visit, which is when the at-once text shows.
            const bool needed = text.mode != kQuestModeCompletesAtOnce || q.goalType == kQuestGoalResource;
            if (needed && !draft.texts[text.mode]) Fail("the quest has no " + std::string(text.key) + " text");
        }
        if (!q.giveResources && !q.giveUnits && !q.giveNamedUnit && !q.giveResearch && !q.giveItem) {
            Fail("the quest gives no reward");
        }
        mLine = saved;
    }

    const std::string& mSourceName;
    std::vector<std::string>& mErrors;
    std::vector<QuestDraft> mDrafts;
    size_t mFinished = 0;
    size_t mLine = 0;
};

}  // namespace

bool BuildQuestFile(std::string_view source, const std::string& sourceName, std::vector<uint8_t>& bytes,
                    std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    bytes.clear();
    QuestSourceReader reader(sourceName, errors);
    SourceLines lines(source);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty() || line.front() == '#') continue;
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        reader.Line(lines.Number(), line);
    }
    // Has to come before the error count is compared, since this call checks the last quest and
    // may add messages.
    const std::vector<QuestDraft>& drafts = reader.Drafts();
    if (drafts.empty()) errors.push_back(sourceName + ": no quests");
    // The loop below has no bounds check of its own and relies on this limit to stay inside the
    // fixed-size file.
    if (drafts.size() > static_cast<size_t>(kQuestFileCapacity)) {
        errors.push_back(sourceName + ": at most " + std::to_string(kQuestFileCapacity) + " quests");
    }
    if (errors.size() != errorsBefore) return false;

    // The file has the same size whatever the number of quests; slots that aren't filled stay
    // zero, and the count says how many are used.
    bytes.assign(kQuestFileSize, 0);
    StoreI16(bytes.data() + kQuestFileCountOffset, static_cast<int16_t>(drafts.size()));
    for (size_t i = 0; i < drafts.size(); ++i) {
        // Enabled flags form one block and records another, both by quest index: quest 2 has its
        // flag at byte 2 of its block and its record 2 * kQuestRecordSize into the other.
        bytes[kQuestFileEnabledOffset + i] = drafts[i].enabled ? 1 : 0;
        drafts[i].record.Encode(bytes.data() + kQuestFileRecordOffset + i * kQuestRecordSize);
    }
    return true;
}

bool WriteQuestArchive(ContentBuild& build) {
    ArchiveBuilder* archive = build.Archives().Find(kQuestArchivePath);
    if (archive == nullptr) {
        build.Fail(std::string(kQuestArchivePath) + " is not declared");
        return false;
    }
    bool ok = true;
    // One bad site doesn't hold back the others: they are still read, checked and added, and the
    // result is false.
    for (const char* site : kKitQuestSites) {
        const std::string relative = std::string(kQuestSourceFolder) + "/" + site + ".txt";
        std::string source;
        if (!build.ReadSource(relative, source)) {
            ok = false;
            continue;
        }
        std::vector<uint8_t> bytes;
        std::vector<std::string> errors;
        if (!BuildQuestFile(source, relative, bytes, errors)) {
            build.Fail(errors);
            ok = false;
            continue;
        }
        const std::string name = std::string(site) + ".qst";
        archive->AddEntry(name, "quests\\" + name, std::move(bytes), 0, true, false);
    }
    return ok;
}
