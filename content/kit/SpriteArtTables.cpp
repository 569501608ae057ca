/*
 * Turns the texts of three tab-separated tables into a SpriteArtBook that is looked up by race
 * number or by code. ReadSpriteArtTables fetches the texts and hands them to ParseSpriteArtTables,
 * which fills races, units and buildings in turn and then checks that the races named by units
 * have rows. A shared table class splits the rows and converts fields, while the word lists here
 * decide which words are accepted. Bad content does not stop the parse: each check appends to one
 * shared error list and goes on with a substitute value or the word as written. Success therefore
 * means that the list did not grow, and a book is meant for use only then.
 */
#include "content/kit/SpriteArtTables.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/SourceLines.h"

#include <algorithm>
#include <charconv>

namespace {

// KnownUnitWords returns a reference, so its answer for an unknown column has to be an object that
// outlives the call.
const std::vector<std::string> kEmpty;

// The keys are column names of unit-art.tsv. ParseUnits fetches them with at(), which throws on a
// missing key, so renaming a column means changing its key here as well. The map is built on the
// first call and lives until the program ends, so references to its lists stay valid.
const std::map<std::string, std::vector<std::string>>& UnitWords() {
    static const std::map<std::string, std::vector<std::string>> kWords = {
        {"body", {"figure", "rider", "flier", "beast", "ship", "engine", "elemental"}},
        {"species",
         {"human",    "skeleton", "zombie", "ghost",    "ghoul",   "treant",  "ogre",    "troll",     "ettin",
          "minotaur", "sprite",   "avatar", "horse",    "warhorse", "pony",   "unicorn", "elk",       "wolf",
          "nightmare", "pegasus", "roc",    "eagle",    "hawk",    "goose",   "bat",     "drake",     "wyvern",
          "dragon",   "phoenix",  "moth",   "harpy",    "sheep",   "cow",     "stag",    "fishing",   "barge",
          "galley",   "sloop",    "fireship", "ramship", "boltthrower", "ballista", "catapult", "earth", "fire",
          "air",      "water"}},
        {"head",
         {"none", "hood", "cap", "strawhat", "minerhelm", "helm", "nasalhelm", "greathelm", "hornhelm", "crown",
          "circlet", "wizardhat", "skullhelm", "feathers", "antlers", "bandana", "mask", "veil", "spikehelm",
          "leafhood", "tallhelm", "plumehelm"}},
        {"weapon",
         {"none", "sword", "greatsword", "axe", "greataxe", "throwaxe", "spear", "lance", "glaive", "mace", "hammer",
          "warhammer", "club", "pick", "shovel", "sledge", "woodaxe", "bow", "longbow", "crossbow", "sling", "staff",
          "orbstaff", "skullstaff", "crookstaff", "runestaff", "crystalstaff", "moonstaff", "totemstaff", "wand",
          "scythe", "dagger", "claws"}},
        {"offhand", {"none", "shield", "kite", "tower", "buckler", "spikeshield", "dagger", "lantern", "book", "orb"}},
        {"armour", {"none", "tunic", "robe", "leather", "fur", "mail", "plate", "bone", "rags"}},
        {"cloak", {"none", "cape", "cloak", "furcloak"}},
        {"extra", {"quiver", "pauldrons", "belt", "hunch", "glow", "sash", "chains", "spikes", "collar", "barding"}},
    };
    return kWords;
}

// The names in kPropReaders must be spelled as they are here, because a building's kind is
// compared with them letter by letter.
const std::vector<std::string> kBuildingKinds = {
    "keep",     "barracks", "camp",    "cathedral", "range",     "altar",   "stables",  "pyramid", "siegeworks",
    "workshop", "smithy",   "bloodshrine", "magetower", "spellshrine", "giantshall", "tomb", "elfhall", "bridge",
    "dungeon",  "graveyard", "moontemple", "circle", "totem",   "quarry",    "harbour", "farm",     "aviary",
    "roost",    "heroes",   "tower",   "gate",      "spellgate", "wall",    "ruins",    "bonepit", "corral",
    "cave",     "dockyard", "wisptree", "fountain", "goldmine", "ironmine", "crystal"};

// The props each kind reads; the ones set beside any building need no kind.
const std::map<std::string, std::vector<std::string>> kPropReaders = {
    {"banners", {"wall"}},
    {"bell", {"cathedral"}},
    {"bones", {"wall"}},
    {"cart", {"goldmine", "ironmine", "quarry"}},
    {"chimney", {"goldmine", "ironmine"}},
    {"crane", {"goldmine", "ironmine", "quarry"}},
    {"glow", {"keep"}},
    {"logs", {"keep", "tower", "wall"}},
    {"palisade", {"wall"}},
    {"rails", {"goldmine", "ironmine"}},
    {"runes", {"wall"}},
    {"spikes", {"wall", "tower", "gate"}},
    {"spires", {"keep"}},
    {"stars", {"keep", "crystal", "magetower", "tower"}},
    {"stones", {"wall"}},
};
// ParseBuildings looks in kPropReaders first, so a prop entered in both places would still be
// limited to the kinds listed there.
const std::vector<std::string> kAnyBuildingProps = {"hay", "crates", "torches", "skulls", "pennants"};

// The message in ParseRaces spells out these same five names, so the two have to change together.
const std::vector<std::string> kAccentRamps = {"teal", "orange", "rose", "bone", "linen"};

// The match is exact, including case.
bool Known(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A lone "-" stands for an empty list, and empty items are dropped: "hay,,crates" gives hay and
// crates.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    if (text == "-") return out;
    size_t start = 0;
    // The bound includes text.size() because a trailing comma puts start exactly there. For "hay,"
    // start becomes 4, substr yields an empty item, and the loop ends as no further comma is
    // found.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// One table: a header of column names, then rows; fields are looked up by column name.
class ArtTable {
public:
    // Reads the whole text at once and keeps only rows with the full number of fields, so the
    // accessors below need not check a row's length. The errors list is held by reference and must
    // outlive the table.
    ArtTable(const std::string& text, std::string name, std::vector<std::string> columns,
             std::vector<std::string>& errors)
        : mName(std::move(name)), mColumns(std::move(columns)), mErrors(errors) {
        SourceLines lines(text);
        std::string_view line;
        bool header = true;
        while (lines.Next(line)) {
            // Blank lines and # lines are skipped before the header too, so a table may open with
            // remarks.
            if (line.empty() || line.front() == '#') continue;
            std::vector<std::string> fields;
            // The pieces are copied into strings so that the stored rows do not depend on the
            // source text.
            for (std::string_view f : SplitTabs(line)) fields.emplace_back(f);
            if (header) {
                header = false;
                // Names and order must both match, since Field finds a value by its column's
                // position in mColumns. After a mismatch no row is read, as every value could sit
                // under the wrong name.
                if (fields != mColumns) {
                    std::string expected;
                    for (const std::string& c : mColumns) expected += (expected.empty() ? "" : " ") + c;
                    Fail(lines.Number(), "the header must name the columns " + expected);
                    return;
                }
                continue;
            }
            // A row of the wrong length is reported and left out whole. An empty value still needs
            // its tabs, or the count falls short.
            if (fields.size() != mColumns.size()) {
                Fail(lines.Number(), "expected " + std::to_string(mColumns.size()) + " tab-separated fields, found " +
                                         std::to_string(fields.size()));
                continue;
            }
            mRows.push_back({static_cast<int32_t>(lines.Number()), std::move(fields)});
        }
        // The flag is still set only when the text held nothing but blank and # lines.
        if (header) mErrors.push_back(mName + ": no header line");
    }

    size_t Rows() const { return mRows.size(); }
    int32_t Line(size_t row) const { return mRows[row].line; }
    // The column must be one of the names given to the constructor. The reference points into the
    // table and lasts no longer than it does.
    const std::string& Field(size_t row, const std::string& column) const {
        const auto it = std::find(mColumns.begin(), mColumns.end(), column);
        return mRows[row].fields[static_cast<size_t>(it - mColumns.begin())];
    }
    // Only records the message, in the form "races.tsv:12: ..."; the caller decides whether to
    // skip the row or go on.
    void Fail(int32_t line, const std::string& message) {
        mErrors.push_back(mName + ":" + std::to_string(line) + ": " + message);
    }
    // Both bounds are inclusive. A refused value comes back as low, so the caller continues with a
    // number in range: a height of "250" with bounds 50 to 200 is reported and becomes 50.
    int32_t Int(size_t row, const std::string& column, int32_t low, int32_t high) {
        const std::string& text = Field(row, column);
        int32_t value = 0;
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Comparing end with the end of the text refuses trailing characters: "120x" parses as 120
        // but stops one character early. Empty text, a leading plus sign and numbers too large for
        // int32_t fail as well.
        if (status != std::errc() || end != text.data() + text.size() || value < low || value > high) {
            Fail(Line(row), column + " must be a number from " + std::to_string(low) + " to " + std::to_string(high));
            return low;
        }
        return value;
    }
    SpriteRamp Ramp(size_t row, const std::string& column) {
        SpriteRamp ramp = SpriteRamp::kStone;
        if (!ParseSpriteRamp(Field(row, column), ramp)) Fail(Line(row), column + ": unknown colour ramp " + Field(row, column));
        return ramp;
    }
    // An unknown word is reported but still returned unchanged, so a record can hold a word
    // outside its list until the errors are looked at.
    std::string Word(size_t row, const std::string& column, const std::vector<std::string>& words) {
        const std::string& word = Field(row, column);
        if (!Known(words, word)) Fail(Line(row), column + ": unknown word " + word);
        return word;
    }

private:
    // The line number is stored because skipped lines make a row's index differ from its place in
    // the file.
    struct Row {
        int32_t line;
        std::vector<std::string> fields;
    };
    std::string mName;
    std::vector<std::string> mColumns;
    std::vector<std::string>& mErrors;
    std::vector<Row> mRows;
};

// Expects book.races to be empty, since each row's number is compared with the count stored so
// far.
void ParseRaces(const std::string& text, SpriteArtBook& book, std::vector<std::string>& errors) {
    ArtTable table(text, "races.tsv",
                   {"race", "name", "height", "build", "legs", "head", "skin", "hair", "hairstyle", "beard", "ears", "face", "cloth",
                    "trim", "metal", "accent", "eyes"},
                   errors);
    for (size_t row = 0; row < table.Rows(); ++row) {
        RaceArt race;
        race.race = table.Int(row, "race", 0, 8);
        race.name = table.Field(row, "name");
        race.height = table.Int(row, "height", 50, 200);
        race.build = table.Int(row, "build", 50, 200);
        race.legs = table.Int(row, "legs", 50, 150);
        race.headSize = table.Int(row, "head", 50, 200);
        race.skin = table.Ramp(row, "skin");
        race.hair = table.Ramp(row, "hair");
        race.hairStyle = table.Word(row, "hairstyle", {"none", "short", "long", "topknot", "braids"});
        race.beard = table.Word(row, "beard", {"none", "short", "long"});
        race.ears = table.Word(row, "ears", {"round", "pointed", "long", "bull", "none"});
        race.face = table.Word(row, "face", {"plain", "skull", "tusks", "bull"});
        race.cloth = table.Ramp(row, "cloth");
        race.trim = table.Ramp(row, "trim");
        race.metal = table.Ramp(row, "metal");
        race.accent = table.Ramp(row, "accent");
        if (!IsRaceAccentRamp(race.accent)) {
            table.Fail(table.Line(row), "accent " + table.Field(row, "accent") +
                                            " reads like a team colour; take teal, orange, rose, bone or linen");
        }
        race.eyes = table.Word(row, "eyes", {"dark", "glow"});
        // Keeps races[i].race equal to i, which lets SpriteArtBook::Race index the vector
        // directly. With rows 0, 1, 3, 4 the count stays at 2 after the second row, so 3 and 4 are
        // both refused with "expected 2".
        if (race.race != static_cast<int32_t>(book.races.size())) {
            table.Fail(table.Line(row), "races are listed in order from 0; expected " + std::to_string(book.races.size()));
            continue;
        }
        book.races.push_back(race);
    }
    // A row refused above also leaves the count short, so this message can follow a more exact
    // one.
    if (book.races.size() != 9) errors.push_back("races.tsv: the nine races 0-8 need a row each");
}

void ParseUnits(const std::string& text, SpriteArtBook& book, std::vector<std::string>& errors) {
    ArtTable table(text, "unit-art.tsv",
                   {"code", "race", "body", "species", "height", "build", "head", "weapon", "offhand", "armour",
                    "cloak", "cloth", "extra"},
                   errors);
    const auto& words = UnitWords();
    for (size_t row = 0; row < table.Rows(); ++row) {
        UnitArt unit;
        unit.line = table.Line(row);
        unit.code = table.Field(row, "code");
        if (unit.code.size() != 4 || unit.code[0] != 'A') table.Fail(unit.line, "code must be a unit code like AHIX");
        // "-" becomes -1, for a unit without a race. It is tested first because Int would refuse
        // it as no number.
        unit.race = table.Field(row, "race") == "-" ? -1 : table.Int(row, "race", 0, 8);
        unit.body = table.Word(row, "body", words.at("body"));
        unit.species = table.Word(row, "species", words.at("species"));
        unit.height = table.Int(row, "height", 30, 400);
        unit.build = table.Int(row, "build", 30, 400);
        unit.head = table.Word(row, "head", words.at("head"));
        unit.weapon = table.Word(row, "weapon", words.at("weapon"));
        unit.offhand = table.Word(row, "offhand", words.at("offhand"));
        unit.armour = table.Word(row, "armour", words.at("armour"));
        unit.cloak = table.Word(row, "cloak", words.at("cloak"));
        // With "-" hasCloth stays false, and the cloth field then holds only its default, not a
        // choice made in the table.
        if (table.Field(row, "cloth") != "-") {
            unit.hasCloth = true;
            unit.cloth = table.Ramp(row, "cloth");
        }
        // The extras go into a set, so a word given twice counts once.
        for (const std::string& extra : SplitList(table.Field(row, "extra"))) {
            if (!Known(words.at("extra"), extra)) table.Fail(unit.line, "extra: unknown word " + extra);
            unit.extras.insert(extra);
        }
        // emplace does not overwrite, so when a code is repeated the first row stays in the book
        // and the later one is only reported.
        if (!book.units.emplace(unit.code, unit).second) table.Fail(unit.line, unit.code + " appears twice");
    }
}

void ParseBuildings(const std::string& text, SpriteArtBook& book, std::vector<std::string>& errors) {
    ArtTable table(text, "building-art.tsv", {"code", "kind", "level", "wall", "roof", "accent", "props"}, errors);
    for (size_t row = 0; row < table.Rows(); ++row) {
        BuildingArt building;
        building.line = table.Line(row);
        building.code = table.Field(row, "code");
        if (building.code.size() != 4 || building.code[0] != 'B') {
            table.Fail(building.line, "code must be a building code like BABA");
        }
        building.kind = table.Word(row, "kind", kBuildingKinds);
        building.level = table.Int(row, "level", 0, 4);
        building.wall = table.Ramp(row, "wall");
        building.hasRoof = table.Field(row, "roof") != "-";
        // A building without a roof takes the wall's ramp here, so hasRoof is what tells the two
        // cases apart.
        building.roof = building.hasRoof ? table.Ramp(row, "roof") : building.wall;
        // Walls and roofs are the largest areas of a building: in a team's hue they would read as
        // the wrong side's.
        for (const char* column : {"wall", "roof"}) {
            // The test uses the name as written in the table; a roof of "-" matches none of these
            // and passes.
            const std::string& name = table.Field(row, column);
            if (name == "red" || name == "blue" || name == "purple" || name == "gold" || name == "leaf" ||
                name == "darkleaf") {
                table.Fail(building.line, std::string(column) + " " + name + " reads like a team colour");
            }
        }
        building.accent = table.Ramp(row, "accent");
        for (const std::string& prop : SplitList(table.Field(row, "props"))) {
            // A prop passes if its readers include this kind, or if it has no readers and is in
            // kAnyBuildingProps. So "rails" is accepted for a goldmine and refused for a keep,
            // while "hay" is accepted for both. The kind must therefore be read before the props.
            const auto readers = kPropReaders.find(prop);
            if (readers == kPropReaders.end() && !Known(kAnyBuildingProps, prop)) {
                table.Fail(building.line, "props: unknown word " + prop);
            } else if (readers != kPropReaders.end() && !Known(readers->second, building.kind)) {
                table.Fail(building.line, "props: a " + building.kind + " does not draw " + prop);
            }
            building.props.insert(prop);
        }
        if (!book.buildings.emplace(building.code, building).second) {
            table.Fail(building.line, building.code + " appears twice");
        }
    }
}

}  // namespace

// Returns null outside the stored rows, including for the -1 of a unit without a race. The pointer
// goes stale if races grows afterwards.
const RaceArt* SpriteArtBook::Race(int32_t race) const {
    return race >= 0 && race < static_cast<int32_t>(races.size()) ? &races[static_cast<size_t>(race)] : nullptr;
}

// Returns null for an unknown code; otherwise the pointer is into the map and stays valid while
// that entry exists.
const UnitArt* SpriteArtBook::Unit(const std::string& code) const {
    const auto it = units.find(code);
    return it == units.end() ? nullptr : &it->second;
}

const BuildingArt* SpriteArtBook::Building(const std::string& code) const {
    const auto it = buildings.find(code);
    return it == buildings.end() ? nullptr : &it->second;
}

bool IsRaceAccentRamp(SpriteRamp ramp) { return Known(kAccentRamps, SpriteRampName(ramp)); }

const std::vector<std::string>& KnownUnitWords(const std::string& column) {
    const auto it = UnitWords().find(column);
    return it == UnitWords().end() ? kEmpty : it->second;
}

const std::vector<std::string>& KnownBuildingKinds() { return kBuildingKinds; }

bool ParseSpriteArtTables(const std::string& races, const std::string& units, const std::string& buildings,
                          SpriteArtBook& book, std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so the result compares sizes rather than
    // testing for empty.
    const size_t before = errors.size();
    ParseRaces(races, book, errors);
    ParseUnits(units, book, errors);
    ParseBuildings(buildings, book, errors);
    for (const auto& [code, unit] : book.units) {
        // ParseUnits checks only that the number lies in 0 to 8. This catches one whose row was
        // absent or refused: with races 0 to 4 stored, a unit of race 7 is reported here.
        if (unit.race >= 0 && book.Race(unit.race) == nullptr) {
            errors.push_back("unit-art.tsv:" + std::to_string(unit.line) + ": " + code + " names a race without a row");
        }
    }
    return errors.size() == before;
}

bool ReadSpriteArtTables(ContentBuild& build, SpriteArtBook& book, std::vector<std::string>& errors) {
    std::string races;
    std::string units;
    std::string buildings;
    bool ok = true;
    for (const auto& [path, text] : {std::pair<const char*, std::string*>{kRaceArtSource, &races},
                                     {kUnitArtSource, &units},
                                     {kBuildingArtSource, &buildings}}) {
        // The loop goes on after a failure, so one run names every table that cannot be read.
        if (!build.ReadSource(path, *text)) {
            errors.push_back(std::string("cannot read ") + path);
            ok = false;
        }
    }
    // Parsing is skipped unless all three texts were read; otherwise an unread table would also be
    // reported as having no header line. The book is then left untouched.
    return ok && ParseSpriteArtTables(races, units, buildings, book, errors);
}
