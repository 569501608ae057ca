#pragma once
// Scenarios for the end-to-end runs: the kit's small scenario ("KitScenario64") with its source
// changed by the test, written by the kit's own code as the kit writes its scenarios, for the
// test's user folder, which the game reads over the data folder.

#include "content/kit/KitMapSource.h"
#include "tests/e2e/DumpedFrame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Empty, with the reasons in problems, when the kit's sources or its data folder do not give it.
std::vector<uint8_t> EditedKitScenario(const std::function<void(KitMapSource&)>& edit, std::string& problems);

// The share (0-1) of the box's screen pixels that show race 0's control panel picture as the kit
// draws it for this screen width, the panel's top edge at panelTop.
double ShareLikePanelArt(const DumpedFrame& frame, int screenWidth, int panelTop, const Box& box);
