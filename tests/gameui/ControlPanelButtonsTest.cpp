// The control panel's command button sets in a small world of player 0: one unit, groups of one
// type and of several, enemies, workers and heroes, the undead morphs with their prices over the
// group, the unit abilities and their mana, buildings of several races with their research and
// the open panel; then the presses (enabled, disabled, by icon, in the stance list), the stance
// list itself and the hero's spells.
#include "engine/core/FourCharCode.h"
#include "gameui/ControlPanel.h"
#include "gameui/ControlPanelCommands.h"
#include "gameui/GamePanel.h"
#include "gameui/GameScreen.h"
#include "map/Map.h"
#include "map/WorldEffects.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/Costs.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchState.h"
#include "rules/Side.h"
#include "rules/TechTree.h"
#include "rules/UnitType.h"
#include "scenario/EventSystem.h"
#include "scenario/GameSessionFlags.h"
#include "tests/world/ObjectWorldFixture.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "world/SpellBook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using objecttest::Code;
using objecttest::ObjectWorldTest;
using objecttest::TestBuilding;
using objecttest::TestUnit;

// Index into the shared gUnitTypes table. The fixture turns this entry into a worker's type, and
// Worker() points a unit at it.
constexpr int16_t kWorkerSlot = 5;

// Remembers the icons the panel reports.
class RecordingEvents : public EventSystem {
public:
    // Notes the icon and then passes the call on, so the normal event handling still takes place
    // while a test counts which buttons really ran.
    void OnCommandButton(int16_t icon) override {
        icons.push_back(icon);
        EventSystem::OnCommandButton(icon);
    }
    std::vector<int16_t> icons;
};

// Opens up the panel's pressed state. Press() writes the two fields directly, so a test can place
// a held button without running its command.
class TestPanel : public ControlPanel {
public:
    void Press(int16_t position) {
        mPressedButton = position;
        mPressedLook = true;
    }
    bool PressedLook() const { return mPressedLook; }
};

int gActionRuns = 0;
int16_t gActionValue = -1;

class ControlPanelButtonsTest : public ObjectWorldTest {
protected:
    // The base fixture comes first, because the object world must stand before the panel's
    // surroundings are built. The unique_ptr members own the map, effects and events; the globals
    // only point at them, which is why TearDown has to clear those pointers again.
    void SetUp() override {
        ObjectWorldTest::SetUp();
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        gMap = mMap.get();
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        // The tests start by day. The powers of some buildings depend on the hour, so a case that
        // wants night has to switch to it itself.
        mEffects->SetDay(true);
        mEvents = std::make_unique<RecordingEvents>();
        gEventSystem = mEvents.get();
        gControlPanel = &mPanel;
        gLocalPlayer = 0;
        // At level 1 a worker's build buttons 31 and 33 are enabled. At 0 they still appear, but
        // disabled, and two tests lower the option to see this.
        gSetupLevelOption = 1;
        // Ten free army places, so that a full army holds back a purchase only where a case raises
        // the count to 10.
        gArmyLimit[0] = 10;
        gArmyCount[0] = 0;
        // A full copy is taken before the entry is changed, since the type table is global and
        // would carry the change into later tests.
        mSavedWorkerType = gUnitTypes[kWorkerSlot];
        // This ability in the type entry is what makes the worker's build buttons appear; the
        // unit's code alone does not decide it.
        gUnitTypes[kWorkerSlot].abilities[0].kind = kAbilityRangedOrBuildRate;
        gUnitTypes[kWorkerSlot].abilities[0].value = 5;
        gActionRuns = 0;
        gActionValue = -1;
    }

    void TearDown() override {
        // A test may end with a panel still open, as the one about the banner does. It has to be
        // closed while gMap still points at a live map.
        if (gMap->Popup() != nullptr) gMap->ClosePopup();
        gUnitTypes[kWorkerSlot] = mSavedWorkerType;
        // From here each global is cleared before the object it points at is destroyed, so nothing
        // reached during the teardown can follow a stale pointer.
        gControlPanel = nullptr;
        gEventSystem = nullptr;
        mEvents.reset();
        gWorldEffects = nullptr;
        mEffects.reset();
        gMap = nullptr;
        mMap.reset();
        ObjectWorldTest::TearDown();
    }

    // A unit whose ability mask follows its code, as the units of a game have it.
    TestUnit* Unit(int16_t owner, const char* code, int16_t x = 10, int16_t y = 10) {
        TestUnit* unit = AddUnit(owner, 1, code, x, y);
        unit->RefreshAbilityMask();
        return unit;
    }
    // The ability mask is taken from the code first, and the type index is moved to the prepared
    // slot afterwards. The code still matters: with "AWJX" the walls button 33 is missing although
    // the slot is the same.
    TestUnit* Worker(const char* code = "AHPX") {
        TestUnit* unit = Unit(0, code);
        unit->SetTypeIndex(kWorkerSlot);
        return unit;
    }
    // Sets both marks of a hero in play, the flag on the unit and the player's entry in
    // gPlayerHeroes; with the flag alone no spells are found, as the HeroSpells test shows. A
    // second call replaces the entry, while the earlier unit stays in the world.
    TestUnit* Hero() {
        TestUnit* hero = Unit(0, "AHPX");
        hero->Stats().heroFlag = 1;
        gPlayerHeroes[0] = hero;
        return hero;
    }

    // The selection in the order given, then the panel follows it.
    void Select(std::initializer_list<GameObject*> objects) {
        // ToggleSelect flips the state of a unit, so the selection must be empty before the loop
        // for the flip to mean "selected".
        mManager->ClearSelection();
        for (GameObject* object : objects) {
            if (auto* building = ObjectCast<Building>(object)) {
                EXPECT_TRUE(building->Select(false));
            } else {
                EXPECT_TRUE(object->ToggleSelect(false));
            }
        }
        RefreshControlPanel(true);
    }

    // Appends to player 0's list without looking for duplicates or a full list. Setting
    // gResearchCounts[0] back to 0 is therefore enough to forget all of it, which the table tests
    // do between cases.
    static void Research(const char* code) { gResearchDone[0][gResearchCounts[0]++] = Code(code); }
    static void SetRace(int16_t race) { gSides[0].race = race; }

    // The nine buttons as "icon" each, "-" after a disabled one; empty slots are "0".
    std::string Set() const {
        std::string out;
        for (int16_t p = 0; p < ControlPanel::kButtonCount; ++p) {
            const ControlPanel::Button& button = mPanel.ButtonAtPosition(p);
            if (!out.empty()) out += ' ';
            out += std::to_string(button.icon);
            // The minus is tied to an icon, so an empty slot reads "0" whatever its enabled flag
            // holds.
            if (button.icon != 0 && !button.enabled) out += '-';
        }
        return out;
    }
    // One slot in the same notation as Set(). Positions count from 0, so At(8) is the ninth and
    // last button.
    std::string At(int16_t position) const {
        const ControlPanel::Button& button = mPanel.ButtonAtPosition(position);
        return std::to_string(button.icon) + (button.icon != 0 && !button.enabled ? "-" : "");
    }

    std::unique_ptr<Map> mMap;
    std::unique_ptr<WorldEffects> mEffects;
    std::unique_ptr<RecordingEvents> mEvents;
    TestPanel mPanel;
    UnitType mSavedWorkerType{};
};

// One row of the unit table. setUp both builds the units and selects them, because the panel is
// filled during the selection; expected is then compared with Set().
struct UnitCase {
    const char* what;
    int16_t race;
    std::function<void()> setUp;
    const char* expected;
};

TEST_F(ControlPanelButtonsTest, UnitSetsFollowOwnerTypesAndRights) {
    const UnitCase cases[] = {
        {"own soldier alone", 0, [&] { Select({Unit(0, "AHSW")}); }, "1 2 3 4 5 21 0 0 0"},
        {"enemy alone", 0, [&] { Select({Unit(1, "AHSW")}); }, "0 0 0 0 0 0 0 0 0"},
        {"enemy group", 0, [&] { Select({Unit(1, "AHSW"), Unit(1, "AHSW")}); }, "1 18 3 4 5 21 0 0 0"},
        {"two types, no rights", 0, [&] { Select({Unit(0, "AHSW"), Unit(0, "AHBX")}); }, "1 18 3 4 5 21 42 43 0"},
        {"worker", 0, [&] { Select({Worker()}); }, "1 2 3 4 5 21 31 33 0"},
        {"worker below the set-up level", 0,
         [&] {
             // The option has to change before Select, since the buttons are worked out in the
             // refresh at its end.
             gSetupLevelOption = 0;
             Select({Worker()});
         },
         "1 2 3 4 5 21 31- 33- 0"},
        {"a worker of the walls' own race gets no walls", 0, [&] { Select({Worker("AWJX")}); },
         "1 2 3 4 5 21 31 12- 0"},
        {"hero builder: convert, spell book, build, never walls", 0,
         [&] {
             Hero();
             // A granted spell is what enables the spell book, button 8. The next case has the
             // same hero without it and expects "8-".
             gGrantedSpells[0][3] = 10;
             Select({gPlayerHeroes[0]});
         },
         "1 2 3 4 5 21 6 8 31"},
        {"hero without spells", 0, [&] { Select({Hero()}); }, "1 2 3 4 5 21 6 8- 31"},
        {"mixed group with a converter: convert, then the turns", 0,
         [&] { Select({Hero(), Unit(0, "AHSW")}); }, "1 18 3 4 5 21 6 42 43"},
        {"same-type group: no turns, no build", 0, [&] { Select({Worker(), Worker()}); },
         "1 18 3 4 5 21 0 0 0"},
        {"transport, empty", 0,
         [&] {
             TestUnit* boat = Unit(0, "AHSW");
             // The mask is set by hand over the one that came from the code, so an ordinary
             // soldier stands in for a transport.
             boat->SetAbilityMask(kAbilityTransport);
             Select({boat});
         },
         "1 2 3 4 5 21 32- 0 0"},
        {"transport carrying", 0,
         [&] {
             TestUnit* boat = Unit(0, "AHSW");
             boat->SetAbilityMask(kAbilityTransport);
             // CarriedCount() gives a reference, so the passenger is only a number here and no
             // unit is put inside. One is enough to turn "32-" into "32".
             boat->CarriedCount() = 1;
             Select({boat});
         },
         "1 2 3 4 5 21 32 0 0"},
        {"healer: each ability by its mana", 0,
         [&] {
             TestUnit* healer = Unit(0, "AHGW");
             // 35 mana enables button 49 but not 57. The next case enables both with 45, so the
             // price of the second ability lies between 36 and 45.
             healer->SetMana(35, 100);
             Select({healer});
         },
         "1 2 3 4 5 21 49 57- 0"},
        {"group mana: one unit with enough is enough", 0,
         [&] {
             TestUnit* poor = Unit(0, "AHGW");
             // The weak unit leads the group, which shows that the check looks past the first unit
             // and does not ask for the mana of all of them.
             poor->SetMana(5, 100);
             TestUnit* rich = Unit(0, "AHGW");
             rich->SetMana(45, 100);
             Select({poor, rich});
         },
         "1 18 3 4 5 21 49 57 0"},
        {"three abilities fill the row", 0,
         [&] {
             TestUnit* caster = Unit(0, "AONX");
             // Three abilities take slots 6, 7 and 8, the whole last row. With 40 mana the first
             // two can be paid and the third is shown disabled.
             caster->SetMana(40, 100);
             Select({caster});
         },
         "1 2 3 4 5 21 62 63 64-"},
        {"brew for the dwarves, unpaid", 1,
         [&] {
             TestUnit* a = Unit(0, "ADSX");
             TestUnit* b = Unit(0, "ADSX");
             // Both units may be empowered, but nothing is researched and the stock is 0. For race
             // 1 the button is offered all the same, only disabled.
             a->Special().canEmpower = b->Special().canEmpower = 1;
             Select({a, b});
         },
         "1 18 3 4 5 21 22- 0 0"},
        {"brew researched and paid for the whole group", 0,
         [&] {
             Research("PDRU");
             // The brew costs 20 for a unit, so the two selected units need 2 * 20 = 40. The stock
             // meets it exactly; the next case has 39 and loses the button's enabled state.
             gSides[0].resources[0] = 40;
             TestUnit* a = Unit(0, "ADSX");
             TestUnit* b = Unit(0, "ADSX");
             a->Special().canEmpower = b->Special().canEmpower = 1;
             Select({a, b});
         },
         "1 18 3 4 5 21 22 0 0"},
        {"brew one short for the group", 0,
         [&] {
             Research("PDRU");
             gSides[0].resources[0] = 39;
             TestUnit* a = Unit(0, "ADSX");
             TestUnit* b = Unit(0, "ADSX");
             a->Special().canEmpower = b->Special().canEmpower = 1;
             Select({a, b});
         },
         "1 18 3 4 5 21 22- 0 0"},
        {"sacrifice for the dark elves", 8, [&] { Select({Unit(0, "AKIX"), Unit(0, "AKIX")}); },
         "1 18 3 4 5 21 26- 0 0"},
        {"sacrifice researched, 5 per unit", 8,
         [&] {
             Research("PSAC");
             // Two units at 5 each need 10 of resource 2, which is exactly what the side has.
             gSides[0].resources[2] = 10;
             Select({Unit(0, "AKIX"), Unit(0, "AKIX")});
         },
         "1 18 3 4 5 21 26 0 0"},
        {"minotaur: the ability, then the boost", 4, [&] { Select({Unit(0, "AMIX")}); }, "1 2 3 4 5 21 54- 50- 0"},
        {"minotaur under the ability already", 4,
         [&] {
             TestUnit* unit = Unit(0, "AMIX");
             // With the flag set button 54 is left out instead of disabled, and 50 moves up from
             // slot 7 to slot 6.
             unit->SetListFlag(true);
             Select({unit});
         },
         "1 2 3 4 5 21 50- 0 0"},
        {"boosted already", 4,
         [&] {
             TestUnit* unit = Unit(0, "AMIX");
             unit->SetListFlag(true);
             // An active boost removes button 50 as well, which leaves the last row empty.
             unit->Boost().active = 1;
             Select({unit});
         },
         "1 2 3 4 5 21 0 0 0"},
        {"corpse ability of the undead", 2, [&] { Select({Unit(0, "AUBX")}); }, "1 2 3 4 5 21 10- 0 0"},
        {"four merging units close together", 8,
         [&] {
             Research("PWSP");
             // The positions span 10 to 20 on both axes, so a distance of 10 still counts as close
             // together.
             Select({Unit(0, "AEBX", 10, 10), Unit(0, "AEBX", 20, 10), Unit(0, "AEBX", 10, 20), Unit(0, "AEBX", 15, 15)});
         },
         "1 18 3 4 5 21 13 0 0"},
        {"four merging units too far apart", 8,
         [&] {
             Select({Unit(0, "AEBX", 10, 10), Unit(0, "AEBX", 21, 10), Unit(0, "AEBX", 10, 12), Unit(0, "AEBX", 11, 11)});
         },
         "1 18 3 4 5 21 0 0 0"},
        {"three merging units", 8, [&] { Select({Unit(0, "AEBX"), Unit(0, "AEBX"), Unit(0, "AEBX")}); },
         "1 18 3 4 5 21 0 0 0"},
    };
    for (const UnitCase& c : cases) {
        // The units of earlier cases stay in the world, but everything else a case may have
        // changed is put back before the next one: research, stocks, level option, hero and the
        // one granted spell. A new case that touches other shared state needs its own reset here.
        gResearchCounts[0] = 0;
        gSides[0].resources[0] = gSides[0].resources[2] = 0;
        gSetupLevelOption = 1;
        gPlayerHeroes[0] = nullptr;
        gGrantedSpells[0][3] = 0;
        SetRace(c.race);
        c.setUp();
        EXPECT_EQ(Set(), c.expected) << c.what;
    }
}

TEST_F(ControlPanelButtonsTest, AbilityAndFormationButtonsCarryTheirNumbers) {
    TestUnit* healer = Unit(0, "AHGW");
    healer->SetMana(100, 100);
    Select({healer});
    EXPECT_EQ(mPanel.ButtonAtPosition(6).value, 11);
    EXPECT_EQ(mPanel.ButtonAtPosition(7).value, 0);
    EXPECT_EQ(mPanel.ButtonAtPosition(6).action, &CmdUnitAbility);

    // Unlike with an empty selection, the chosen button set survives the refresh, because a unit
    // is still selected.
    mPanel.SetAreaState(0, kButtonsFormations);
    mPanel.Refresh(true);
    EXPECT_EQ(Set(), "34 35 36 37 38 39 40 41 16");
    // The first eight buttons carry their own position as the value of the formation. The ninth is
    // the way back, button 16, and is left out of the loop.
    for (int16_t p = 0; p < 8; ++p) EXPECT_EQ(mPanel.ButtonAtPosition(p).value, p);
}

TEST_F(ControlPanelButtonsTest, UndeadMorphsAskTheBuildingAndTheGroupsPrice) {
    SetRace(2);
    // The prices are read from the game's cost table, not written into the test, so the amounts
    // below follow the data when it changes.
    ResearchCost intoJ{};
    ResearchCost intoK{};
    ASSERT_TRUE(GetCostForSide(Code("AUJX"), Code("AUIX"), 0, intoJ));
    ASSERT_TRUE(GetCostForSide(Code("AUKX"), Code("AUIX"), 0, intoK));
    // The "one short" step needs a price above zero; with a free morph 3 * 0 - 1 would give a
    // stock of -1 and prove nothing.
    ASSERT_GT(intoJ.costs[1], 0);
    ASSERT_GT(intoK.costs[2], 0);
    // Entries in the technology tree that count the side's morphing buildings.
    for (const char* code : {"BPSM", "BPBA"}) {
        // Searching for code 0 finds an unused entry. Writing the new code into it marks it as
        // taken, so the second round gets another entry.
        TechEntry* entry = FindTechEntry(0);
        ASSERT_NE(entry, nullptr);
        entry->code = Code(code);
    }
    std::vector<GameObject*> group = {Unit(0, "AUIX"), Unit(0, "AUIX"), Unit(0, "AUIX")};
    // Select takes a fixed list, while this group is a vector that is selected again after each
    // change of the world. The refresh has to follow every time, since changing a stock or a
    // building count does not touch the buttons by itself.
    const auto selectGroup = [&] {
        mManager->ClearSelection();
        for (GameObject* unit : group) EXPECT_TRUE(unit->ToggleSelect(false));
        RefreshControlPanel(true);
    };
    // Stocks are 16-bit, hence the cast. Three units need three times the price: resource 1 holds
    // it for the morph into AUJX, resource 2 for the one into AUKX.
    gSides[0].resources[1] = static_cast<int16_t>(3 * intoJ.costs[1]);
    gSides[0].resources[2] = static_cast<int16_t>(3 * intoK.costs[2]);
    selectGroup();
    EXPECT_EQ(Set(), "1 18 3 4 5 21 46- 44- 0") << "neither building stands";

    // The side's count of buildings is raised directly, without placing any on the map. That count
    // is what enables the morphs.
    Side::AddBuilding(0, Code("BPSM"));
    Side::AddBuilding(0, Code("BPBA"));
    selectGroup();
    EXPECT_EQ(Set(), "1 18 3 4 5 21 46 44 0") << "three times the price is there";

    // Only the stock for the second morph drops below the group's price, so 46 stays enabled and
    // 44 alone is disabled.
    gSides[0].resources[2] = static_cast<int16_t>(3 * intoK.costs[2] - 1);
    selectGroup();
    EXPECT_EQ(Set(), "1 18 3 4 5 21 46 44- 0") << "one short for three";

    // One hidden unit among three takes both buttons away completely, where a missing building or
    // price only disables them.
    group[1]->SetHidden(true);
    selectGroup();
    EXPECT_EQ(Set(), "1 18 3 4 5 21 0 0 0") << "a unit inside a building bars the morphs";

    SetRace(0);
    // The unit is brought out again, so that the race is the one remaining reason for the missing
    // buttons.
    group[1]->SetHidden(false);
    selectGroup();
    EXPECT_EQ(Set(), "1 18 3 4 5 21 0 0 0") << "only the undead morph";
}

// One row of the building table. setUp receives the new building before it is selected, so its
// changes are already there when the panel reads it.
struct BuildingCase {
    const char* what;
    int16_t race;
    const char* code;
    std::function<void(TestBuilding&)> setUp;
    const char* expected;
};

TEST_F(ControlPanelButtonsTest, BuildingSets) {
    const auto none = [](TestBuilding&) {};
    // Raises the maximum and leaves the current hit points alone, which makes the building count
    // as damaged. That enables the repair button 17 for the races that have one.
    const auto damaged = [](TestBuilding& b) { b.Stats().maxHitPoints = 200; };
    const BuildingCase cases[] = {
        {"barracks", 0, "BPSM", none, "7 1- 19 3- 0 21 17- 0 0"},
        {"damaged barracks", 0, "BPSM", damaged, "7 1- 19 3- 0 21 17 0 0"},
        {"an orc building has no repair", 5, "BPAR", damaged, "7 1- 19 3- 0 21 0 0 0"},
        {"producing", 0, "BPSM", [](TestBuilding& b) { b.SetProductPercent(30); },
         "7- 1 19 3- 0 21 17- 0 0"},
        {"worker inside, not yet known", 0, "BPSM", [](TestBuilding& b) { b.SetWorkPending(true); },
         "7 1- 19- 27- 0 21 17- 0 0"},
        {"keep", 0, "BKP1", none, "7 1- 19 3- 6 21 17- 0 0"},
        {"tower with a garrison", 0, "BWT0", [](TestBuilding& b) { b.Crew() = 2; }, "0 1- 0 3- 0 28 17- 32 0"},
        {"empty tower", 0, "BWT0", none, "0 1- 0 3- 0 28 17- 32- 0"},
        {"tower with a target", 0, "BWT0", [](TestBuilding& b) { b.SetTowerTarget(5, 1); },
         "0 1 0 3 0 28 17- 32- 0"},
    };
    for (const BuildingCase& c : cases) {
        // The race is set before the building is made and selected, because the same panel code
        // offers different buttons to different races.
        SetRace(c.race);
        TestBuilding* building = AddBuilding(0, c.code);
        c.setUp(*building);
        Select({building});
        EXPECT_EQ(Set(), c.expected) << c.what;
    }
}

// One row of the powers table. The fields seventh and eighth are positions counted from 0, the
// last two slots of the panel; the other slots are not compared.
struct PowerCase {
    const char* what;
    int16_t race;
    const char* code;
    std::function<void()> setUp;
    const char* seventh;
    const char* eighth;
};

TEST_F(ControlPanelButtonsTest, BuildingPowersByRaceResearchAndTime) {
    const auto none = [] {};
    const PowerCase cases[] = {
        {"buy units unresearched", 5, "BPDU", none, "20-", "0"},
        {"buy units", 5, "BPDU", [] { Research("PSLH"); }, "20", "0"},
        {"buy units, army full", 5, "BPDU",
         [] {
             Research("PSLH");
             // Equal to the limit of 10 set in SetUp, so no place is free and the researched
             // button is disabled again.
             gArmyCount[0] = 10;
         },
         "20-", "0"},
        {"raise for the undead", 2, "BAGR", none, "14", "0"},
        {"no raise for the humans", 0, "BAGR", none, "0", "0"},
        {"human transmute needs the research to be used", 0, "BPMA", none, "29-", "0"},
        {"dwarves need it to be offered", 1, "BPMA", none, "0", "0"},
        {"dwarves with it", 1, "BPMA", [] { Research("PTRA"); }, "29", "0"},
        {"wood elves' transmute", 7, "BPIN", [] { Research("PTRA"); }, "29", "0"},
        {"power by day without weather", 0, "BPCA", [] { Research("PROD"); }, "9-", "51-"},
        {"power at night", 0, "BPCA",
         [this] {
             // Two researches for two buttons: PROD belongs to 9 and PHOL to 51. At night both are
             // enabled, while the case before has PROD by day and gets "9-" and "51-".
             Research("PROD");
             Research("PHOL");
             mEffects->SetNight(true);
         },
         "9", "51"},
        {"power in the weather", 6, "BPCA",
         [this] {
             Research("PROD");
             // Weather does for button 9 what night does, so it is enabled by day. Button 51 stays
             // disabled because PHOL was not researched here.
             mEffects->StartWeather(0, 0, 1);
         },
         "9", "51-"},
        {"the undead keep's power by day", 2, "BKP2", [] { Research("PDKC"); }, "23", "0"},
        {"and not at night", 2, "BKP2",
         [this] {
             Research("PDKC");
             mEffects->SetNight(true);
         },
         "23-", "0"},
        {"another race's keep", 0, "BKP2", [] { Research("PDKC"); }, "0", "0"},
        {"healing of the high elves", 6, "BPHE", none, "24-", "0"},
        {"healing researched elsewhere", 3, "BPHE", [] { Research("PELC"); }, "24", "0"},
        {"no healing without it", 3, "BPHE", none, "0", "0"},
    };
    for (const PowerCase& c : cases) {
        gResearchCounts[0] = 0;
        gArmyCount[0] = 0;
        // A case may leave night or weather behind, so each one gets new effects. The assignment
        // destroys the old object, and gWorldEffects must be pointed at the new one before
        // anything reads it.
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        mEffects->SetDay(true);
        SetRace(c.race);
        c.setUp();
        Select({AddBuilding(0, c.code)});
        EXPECT_EQ(At(7), c.seventh) << c.what;
        EXPECT_EQ(At(8), c.eighth) << c.what;
    }
}

TEST_F(ControlPanelButtonsTest, AnOpenPanelTurnsTheLastButtonIntoBackButNotABanner) {
    SetRace(0);
    Research("PHOL");
    TestBuilding* temple = AddBuilding(0, "BPCA");
    // The damage would enable repair, so the "17-" further down can only come from the open panel.
    temple->Stats().maxHitPoints = 200;
    Select({temple});
    EXPECT_EQ(At(8), "51");
    gMap->AttachPopup(new GamePanel(100, 100, 10, 10, kPanelKindBanner));
    // The popup does not update the buttons when it is attached; the test has to ask for a
    // refresh. Passing false keeps the pressed state.
    mPanel.Refresh(false);
    EXPECT_EQ(At(8), "51") << "a banner keeps the set";
    gMap->ClosePopup();
    gMap->AttachPopup(new GamePanel(100, 100, 10, 10, kPanelKindProduction));
    mPanel.Refresh(false);
    // Slot 8 changes from 51 to 16, the way back. The power behind it cannot be reached until the
    // panel is closed.
    EXPECT_EQ(Set(), "7- 1- 0 3- 0 28 17- 9- 16") << "the production panel also holds back production and repair";

    // While placing, the way back moves to slot 0 and is the only button. Under a banner even that
    // one goes, leaving nine empty slots.
    mPanel.SetAreaState(0, kButtonsPlacing);
    mPanel.Refresh(true);
    EXPECT_EQ(Set(), "16 0 0 0 0 0 0 0 0");
    gMap->ClosePopup();
    gMap->AttachPopup(new GamePanel(100, 100, 10, 10, kPanelKindBanner));
    mPanel.Refresh(true);
    EXPECT_EQ(Set(), "0 0 0 0 0 0 0 0 0") << "no way back under a banner";
}

// With nothing selected a panel in state 3, 4 or 5 goes back to state 0, where button 28 is the
// only one left. State 0 itself is run as well, to show that it stays.
TEST_F(ControlPanelButtonsTest, AnEmptySelectionFallsBackToTheDefaultSet) {
    for (int16_t state : {int16_t{3}, int16_t{4}, int16_t{5}, int16_t{0}}) {
        mPanel.SetAreaState(0, state);
        // A press is placed in each round, so that the -1 below shows the reset at work and not
        // just the initial value.
        mPanel.Press(2);
        mPanel.Refresh(true);
        EXPECT_EQ(mPanel.AreaState(0), 0) << state;
        EXPECT_EQ(Set(), "0 0 0 0 0 28 0 0 0") << state;
        EXPECT_EQ(mPanel.PressedButton(), -1);
        EXPECT_FALSE(mPanel.PressedLook());
        EXPECT_TRUE(mPanel.DirtyFlag(0));
    }
    Select({Unit(0, "AHSW")});
    mPanel.Press(4);
    // The counterpart of the loop above: without the reset, the button held at position 4 survives
    // the refresh.
    mPanel.Refresh(false);
    EXPECT_EQ(mPanel.PressedButton(), 4) << "a refresh without reset keeps the press";
}

TEST_F(ControlPanelButtonsTest, PressesRunEnabledButtonsAndKeysRunAnyWithTheIcon) {
    Select({Worker()});
    // The option changes after the selection and only the buttons are worked out again, so the
    // worker stays selected and 31 turns into "31-".
    gSetupLevelOption = 0;
    RefreshControlPanelButtons();
    ASSERT_EQ(At(6), "31-");
    EXPECT_FALSE(mPanel.PressButtonAt(6)) << "a disabled button does not run";
    EXPECT_EQ(gMap->Popup(), nullptr);
    // A refused press must leave no trace: no panel opens and no icon is reported.
    EXPECT_TRUE(mEvents->icons.empty());
    EXPECT_FALSE(mPanel.PressButtonAt(8)) << "an empty slot";
    EXPECT_FALSE(mPanel.PressButtonAt(9));
    EXPECT_FALSE(mPanel.PressButtonAt(-1));

    // The search by icon does not ask whether the button is enabled. It does need the icon in the
    // current set, so 17 fails for a worker, and 0 is refused although the empty slots carry it.
    EXPECT_TRUE(mPanel.PressButtonByIcon(31)) << "a key runs the disabled build button";
    ASSERT_NE(gMap->Popup(), nullptr);
    EXPECT_EQ(gMap->Popup()->PanelKind(), kPanelKindProduction);
    EXPECT_EQ(mEvents->icons, std::vector<int16_t>{31});
    EXPECT_FALSE(mPanel.PressButtonByIcon(17)) << "no such button";
    EXPECT_FALSE(mPanel.PressButtonByIcon(0)) << "empty slots are never pressed";
    // An open panel would change the set of the next selection, so it is closed first.
    gMap->ClosePopup();

    Select({Worker()});
    EXPECT_TRUE(mPanel.PressButtonAt(1));
    EXPECT_EQ(GameScreen::GetCommandMode().mode, 1) << "move";
    EXPECT_EQ(mEvents->icons, (std::vector<int16_t>{31, 2}));
    // The command mode outlives the press and changes the buttons, so it is put back to 0 before
    // the next step.
    GameScreen::SetCommandMode(0, 0, 0, 0, 0);

    // The move button turned the set into the pointing one; the worker's comes back with it.
    Select({Worker()});
    // mEvents still owns the object; only the global is cleared. The press must work without
    // anyone to report to.
    gEventSystem = nullptr;
    EXPECT_TRUE(mPanel.PressButtonAt(1)) << "runs without an event system";
    GameScreen::SetCommandMode(0, 0, 0, 0, 0);
}

TEST_F(ControlPanelButtonsTest, TheStanceListTakesRowValuesOnly) {
    TestUnit* a = Unit(0, "AHSW");
    TestUnit* b = Unit(0, "AHSW");
    a->SetStance(2);
    b->SetStance(2);
    Select({a, b});
    mPanel.OpenStanceList();
    // Both units have stance 2, so the list can highlight it.
    EXPECT_TRUE(mPanel.Stances().shown);
    EXPECT_EQ(mPanel.Stances().highlighted, 2);
    // While the list is open, presses are read as row values, not as button positions. A row value
    // is 100 plus the stance; position 3 and the value 106 fall outside and leave the list open.
    EXPECT_FALSE(mPanel.PressButtonAt(-1)) << "the gap";
    EXPECT_FALSE(mPanel.PressButtonAt(3)) << "a button position is no row";
    EXPECT_FALSE(mPanel.PressButtonAt(106));
    EXPECT_EQ(mPanel.ButtonAtPosition(102).icon, 0) << "a row value reads no button";
    EXPECT_EQ(mPanel.ButtonAtPosition(-1).icon, 0);
    EXPECT_TRUE(mPanel.Stances().shown);
    EXPECT_TRUE(mEvents->icons.empty());

    // 104 stands for stance 4. The choice goes to all selected units, closes the list and reports
    // icon 21, the button the list belongs to, not the row.
    EXPECT_TRUE(mPanel.PressButtonAt(104));
    EXPECT_EQ(a->GetStance(), 4);
    EXPECT_EQ(b->GetStance(), 4);
    EXPECT_FALSE(mPanel.Stances().shown);
    EXPECT_TRUE(mPanel.Stances().changed);
    EXPECT_EQ(mPanel.PressedButton(), -1);
    EXPECT_EQ(mEvents->icons, std::vector<int16_t>{21}) << "the choice reports the stance button";
    EXPECT_EQ(Set(), "1 18 3 4 5 21 0 0 0");

    // The units now differ, 4 against 1, so no common row exists and the highlight is -1.
    b->SetStance(1);
    mPanel.OpenStanceList();
    EXPECT_EQ(mPanel.Stances().highlighted, -1) << "mixed";
    // 105 is the cancel row. The press counts as handled and closes the list, but no stance is
    // written.
    EXPECT_TRUE(mPanel.PressButtonAt(105));
    EXPECT_EQ(a->GetStance(), 4) << "cancel keeps the stances";
    EXPECT_EQ(b->GetStance(), 1);
    EXPECT_FALSE(mPanel.Stances().shown);
}

TEST_F(ControlPanelButtonsTest, ATrainersStanceIsItsCrewWordButATowersIsNot) {
    SetRace(0);
    TestBuilding* barracks = AddBuilding(0, "BPSM");
    // For a barracks this word holds the stance given to new units, not a count. The default value
    // matches no row, hence the highlight of -1.
    barracks->Crew() = kOwnDefaultStance;
    Select({barracks});
    mPanel.OpenStanceList();
    EXPECT_EQ(mPanel.Stances().highlighted, -1) << "the units' own stance";
    // Applies the row without a press: 101 - 100 writes stance 1 into the crew word.
    mPanel.ApplyStanceChoice(101);
    EXPECT_EQ(barracks->GetCrew(), 1);
    mPanel.OpenStanceList();
    EXPECT_EQ(mPanel.Stances().highlighted, 1);

    TestBuilding* tower = AddBuilding(0, "BWT0");
    tower->Crew() = 1;
    Select({tower});
    // For a tower the same word counts the garrison. If the stance were written there, its one
    // occupant would turn into four.
    gObjects->SetSelectionStance(4);
    EXPECT_EQ(tower->GetCrew(), 1) << "the garrison count stays";
}

// Adds the conditions for hero spells one after the other: a unit, a granted spell, an entry in
// gPlayerHeroes and hit points above 0. Leaving out any one of the last two turns the answer to
// false.
TEST_F(ControlPanelButtonsTest, HeroSpells) {
    // The second argument may be null, in which case the call only answers whether there are
    // spells and fills nothing in.
    EXPECT_FALSE(CollectHeroSpells(nullptr, nullptr));
    TestUnit* hero = Unit(0, "AHPX");
    hero->Stats().heroFlag = 1;
    gGrantedSpells[0][12] = 10;
    EXPECT_FALSE(CollectHeroSpells(hero, nullptr)) << "the side has no hero in play";
    gPlayerHeroes[0] = hero;
    EXPECT_TRUE(CollectHeroSpells(hero, nullptr)) << "a learnt spell";
    hero->Stats().hitPoints = 0;
    EXPECT_FALSE(CollectHeroSpells(hero, nullptr)) << "a dead hero";
    // The hero is brought back to life, since the contents below are collected only for a living
    // one.
    hero->Stats().hitPoints = 10;

    SpellBookContents contents{};
    EXPECT_TRUE(CollectHeroSpells(hero, &contents));
    EXPECT_EQ(contents.heroId, hero->GetId());
    EXPECT_EQ(contents.known[12], 1);
    // The school is derived from the spell number through SpellSchoolOf, so the test does not fix
    // which school spell 12 belongs to.
    EXPECT_EQ(contents.schools[SpellSchoolOf(12)], 1);
}

// The price is compared inclusively: 40 mana is enough for 40 and not for 41. The second unit's
// 100 does not help, because its code differs from the one asked for, and a code that is not in
// the selection always fails.
TEST_F(ControlPanelButtonsTest, SelectionManaLooksAtTheCodeGiven) {
    TestUnit* healer = Unit(0, "AHGW");
    healer->SetMana(40, 100);
    TestUnit* other = Unit(0, "AHGR");
    other->SetMana(100, 100);
    Select({healer, other});
    EXPECT_TRUE(SelectionHasManaFor(Code("AHGW"), 40));
    EXPECT_FALSE(SelectionHasManaFor(Code("AHGW"), 41));
    EXPECT_FALSE(SelectionHasManaFor(Code("AHGB"), 1));
}

}  // namespace
