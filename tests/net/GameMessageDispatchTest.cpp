// The executor's lookup: each type reaches the handler named after its message, and a type
// without one, between or past the known types, reaches nothing.

#include "net/GameMessageDispatch.h"
#include "net/HitPointUpdateMessage.h"
#include "net/LeaveGarrisonMessage.h"
#include "net/PaidRepairMessage.h"
#include "net/RemoveUnitMessage.h"
#include "net/TimedBoostMessage.h"
#include "net/UnitAtBuildingMessage.h"
#include "net/UnitSpawnMessage.h"
#include "net/UnitStatusMessage.h"
#include "net/WeatherMessage.h"
#include "rules/ResourceFlow.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(GameMessageDispatchTest, EachTypeFindsItsOwnHandler) {
    const struct {
        uint16_t type;
        GameMessageExecutor handler;
    } kCases[] = {
        {kUnitSpawnMessage, ApplyUnitSpawn},          // the lowest type
        {kPaidRepairMessage, ApplyPaidRepair},
        {kWorkCrewMessage, ApplyWorkCrew},
        {kHitPointUpdateMessage, ApplyHitPointUpdate},
        {kRemoveUnitMessage, ApplyRemoveUnit},
        {kUnitStatusMessage, ApplyUnitStatus},
        {kWeatherStateMessage, ApplyWeatherState},
        {kTimedBoostMessage, ApplyTimedBoost},
        {kGarrisonMessage, ApplyGarrison},
        {kResourceFlowMessage, ApplyResourceFlow},  // the highest
    };
    for (const auto& c : kCases) EXPECT_EQ(FindGameMessageHandler(c.type), c.handler) << c.type;
}

TEST(GameMessageDispatchTest, TypesWithoutAHandlerFindNothing) {
    for (const uint16_t type : {0, 1, 249, 321, 400, 599, 65535}) {
        EXPECT_EQ(FindGameMessageHandler(type), nullptr) << type;
    }
}

}  // namespace
