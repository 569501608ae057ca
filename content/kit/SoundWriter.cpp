/*
 * Runs the sound tables through generation and hands each finished wave to an archive or to the
 * game folder. The type codes are loaded first, because every row's name is expanded against them.
 * Each row then passes through parameter parsing, name expansion, a check for names already made,
 * generation and encoding. A bad table, row or name is reported and skipped while the work goes
 * on, so one run shows as many problems as it can; the result is false if any occurred.
 */
#include "content/kit/SoundWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/GameDataWriter.h"
#include "content/kit/SoundGenerators.h"
#include "content/kit/SoundTable.h"
#include "content/kit/WaveWriter.h"

#include <set>
#include <string>
#include <vector>

namespace {

// As a row's archive this skips the archive lookup, and the expanded name itself is used as the
// path of the file.
constexpr const char* kLooseFile = "-";

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// An upper-case extension would make the game take the file for MP3.
bool EndsInWav(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0; }

bool LoadTypeCodes(ContentBuild& build, SoundTypeCodes& codes) {
    std::string units;
    std::string buildings;
    std::string features;
    if (!build.ReadSource(kUnitTableSource, units) || !build.ReadSource(kBuildingTableSource, buildings) ||
        !build.ReadSource(kFeatureTableSource, features)) {
        return false;
    }
    std::vector<std::string> errors;
    GameDataRecords records;
    // The later parsers stand to the left of "&& ok" so that they run even after an earlier one
    // has failed. Swapping the operands would hide the errors of the later tables.
    bool ok = ParseUnitTable(units, kUnitTableSource, records.units, errors);
    ok = ParseBuildingTable(buildings, kBuildingTableSource, records.buildings, errors) && ok;
    ok = ParseFeatureTable(features, kFeatureTableSource, records.features, errors) && ok;
    if (!ok) {
        build.Fail(errors);
        return false;
    }
    codes = CollectSoundTypeCodes(records.units, records.buildings, records.features);
    return true;
}

}  // namespace

bool WriteSounds(ContentBuild& build) {
    SoundTypeCodes codes;
    if (!LoadTypeCodes(build, codes)) return false;

    bool ok = true;
    // Lower-case "archive|name" of every sound made, so no name is made twice.
    std::set<std::string> made;
    for (const char* source : kSoundTableSources) {
        std::string text;
        if (!build.ReadSource(source, text)) return false;
        std::vector<SoundTableRow> rows;
        std::vector<std::string> errors;
        // One bad row drops the whole table, including the good rows already parsed, but the next
        // table is still read.
        if (!ParseSoundTable(text, source, rows, errors)) {
            build.Fail(errors);
            ok = false;
            continue;
        }
        for (const SoundTableRow& row : rows) {
            const std::string where = std::string(source) + ":" + std::to_string(row.line) + ": ";
            ArchiveBuilder* archive = nullptr;
            if (row.archive != kLooseFile) {
                archive = build.Archives().Find(row.archive);
                if (!archive) {
                    build.Fail(where + "no archive " + row.archive + " is declared");
                    ok = false;
                    continue;
                }
            }
            std::string problem;
            SoundParameters parameters;
            std::vector<ExpandedSoundName> names;
            // From here a non-empty problem is what marks the row as refused, so it has to be
            // empty when all steps succeed.
            if (!IsSoundGenerator(row.generator)) {
                problem = "unknown generator \"" + row.generator + "\"";
            } else if (parameters.Parse(row.parameters, problem) && ExpandSoundName(row.name, codes, names, problem)) {
                problem.clear();
            }
            if (!problem.empty()) {
                build.Fail(where + problem);
                ok = false;
                continue;
            }
            for (const ExpandedSoundName& sound : names) {
                if (!EndsInWav(sound.name)) {
                    build.Fail(where + sound.name + " must end in \".wav\"");
                    ok = false;
                    continue;
                }
                // The set outlives the table loop, so clashes between tables are found too. The
                // archive is part of the key: the same name may be used in two archives, but
                // "Click.wav" and "click.wav" clash within one.
                if (!made.insert(Lower(row.archive + "|" + sound.name)).second) {
                    build.Fail(where + sound.name + " is made twice");
                    ok = false;
                    continue;
                }
                GeneratedSound generated;
                // The first seed is equal for all names made from one type code, the second
                // differs with the name. Changing either text changes the seed and with it what
                // the generator is given.
                if (!GenerateSound(row.generator, parameters, SoundSeed(sound.identity), SoundSeed(sound.name),
                                   generated, problem)) {
                    build.Fail(where + sound.name + ": " + problem);
                    ok = false;
                    continue;
                }
                std::vector<uint8_t> bytes = EncodeWavePcm16(generated.samples, 1, generated.rate);
                if (archive) {
                    archive->AddEntry(sound.name, "sounds\\" + sound.name, std::move(bytes), 0, true, false);
                } else if (!build.WriteGameFile(sound.name, bytes)) {
                    ok = false;
                }
            }
        }
    }
    return ok;
}
