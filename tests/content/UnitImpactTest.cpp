// The unit table's impact column: what a blow on each type sounds like, written into the type
// record's target category byte. Buildings own value 3 (and 5 for rubble), so no unit may take it.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GameDataWriter.h"
#include "engine/core/FourCharCode.h"
#include "rules/UnitType.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string UnitTable() {
    std::string table;
    ContentBuild build(ContentSourceFolder());
    EXPECT_TRUE(build.ReadSource(kUnitTableSource, table));
    return table;
}

// The table's header and the first row whose code is the one given, its last column replaced.
std::string OneRowTable(const std::string& table, const std::string& code, const std::string& impact) {
    std::string header;
    std::string row;
    size_t at = 0;
    while (at < table.size() && (header.empty() || row.empty())) {
        size_t end = table.find('\n', at);
        if (end == std::string::npos) end = table.size();
        const std::string line = table.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (header.empty()) {
            header = line;
        } else if (line.compare(0, code.size() + 1, code + "\t") == 0) {
            row = line.substr(0, line.rfind('\t') + 1) + impact;
        }
    }
    EXPECT_EQ(header.substr(header.rfind('\t') + 1), "impact") << "impact is no longer the last column";
    return header + "\n" + row + "\n";
}

TEST(UnitImpactTest, EveryKitTypeSoundsAsItsBodyAndTheRecordCarriesIt) {
    std::vector<UnitType> types;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseUnitTable(UnitTable(), kUnitTableSource, types, errors)) << ::testing::PrintToString(errors);
    std::map<std::string, uint8_t> impact;
    for (const UnitType& t : types) {
        const std::string code = FourCharCodeText(t.code).c_str();
        EXPECT_TRUE(t.targetCategory <= 2 || t.targetCategory == 4) << code << ": " << int{t.targetCategory};
        impact[code] = t.targetCategory;
        uint8_t bytes[kUnitTypeRecordSize] = {};
        EncodeUnitType(t, bytes);
        EXPECT_EQ(bytes[243], t.targetCategory) << code;
        EXPECT_EQ(DecodeUnitType(bytes).targetCategory, t.targetCategory) << code;
    }
    // One body of each kind.
    const struct {
        const char* code;
        uint8_t impact;
    } expected[] = {{"ACSH", 0}, {"AHIX", 1}, {"AHDX", 1}, {"AUIX", 2}, {"AAEA", 2}, {"AWJX", 4}, {"ASCA", 4}, {"ASWC", 4}};
    for (const auto& e : expected) {
        ASSERT_EQ(impact.count(e.code), 1u) << e.code;
        EXPECT_EQ(impact[e.code], e.impact) << e.code;
    }
}

TEST(UnitImpactTest, OnlyTheUnitsValuesAreAccepted) {
    const std::string table = UnitTable();
    const struct {
        const char* impact;
        bool accepted;
    } cases[] = {{"0", true}, {"1", true}, {"2", true}, {"4", true}, {"3", false},
                 {"5", false}, {"-1", false}, {"", false}, {"wood", false}};
    for (const auto& c : cases) {
        std::vector<UnitType> types;
        std::vector<std::string> errors;
        (void)ParseUnitTable(OneRowTable(table, "AHIX", c.impact), kUnitTableSource, types, errors);
        // A one-row table lacks the other codes; only the row's own faults matter here.
        bool impactError = false;
        for (const std::string& error : errors) impactError = impactError || error.find("impact") != std::string::npos;
        EXPECT_EQ(impactError, !c.accepted) << "impact \"" << c.impact << "\": " << ::testing::PrintToString(errors);
        if (c.accepted) {
            ASSERT_EQ(types.size(), 1u) << c.impact;
            EXPECT_EQ(types[0].targetCategory, std::stoi(c.impact));
        }
    }
}

}  // namespace
