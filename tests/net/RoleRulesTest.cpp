// Every machine executes every message; the role decides who acts. Each case runs the same message
// on the host and on a client and looks at what the handler did: messages it sent, messages it
// refused and counted, units it made or removed. A handler that returns before looking at the
// record, on the machine that must not act, leaves no trace even of a record it would refuse.

#include "tests/net/UnitMessageWorld.h"

#include "net/ConditionsMessage.h"
#include "net/ConvertedListMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MapItemDropMessage.h"
#include "net/NetSession.h"
#include "net/RemoveUnitMessage.h"
#include "net/UngarrisonMessage.h"
#include "net/UnitSpawnMessage.h"

#include <cstring>
#include <vector>

namespace nettest {
namespace {

std::vector<uint16_t> gSent;

class RoleRulesTest : public UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        gSent.clear();
        mSession.SetOutgoingTap([](void*, const GameMessage& message) { gSent.push_back(message.header.type); },
                                nullptr);
        gNetSession = &mSession;
    }
    void TearDown() override {
        gNetSession = nullptr;
        gSent.clear();
        UnitMessageWorld::TearDown();
    }

    NetSession mSession{kSkarnholdApplicationGuid};
};

enum class Acts { kHostOnly, kClientOnly };

struct RoleCase {
    const char* name;
    uint16_t type;
    Acts acts;
};

TEST_F(RoleRulesTest, OnlyTheMachineTheRuleNamesActsOnAMessage) {
    const RoleCase kCases[] = {
        {"a spawn request without an id", kUnitSpawnMessage, Acts::kHostOnly},
        {"a converted list with no entries", kConvertedListMessage, Acts::kHostOnly},
        {"a drop of items at no place", kMapItemDropMessage, Acts::kHostOnly},
        {"units leaving a tower off the map", kUngarrisonMessage, Acts::kHostOnly},
        {"a removal request", kRemoveUnitMessage, Acts::kHostOnly},
        {"the conditions of no unit", kConditionsMessage, Acts::kClientOnly},
    };
    for (const RoleCase& c : kCases) {
        for (const bool host : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (host ? " on the host" : " on a client"));
            Unit* target = Spawn(1, 6, 6);
            ASSERT_NE(target, nullptr);
            mSession.SetHost(host);
            gSent.clear();
            ResetDroppedMessageCount();
            const int32_t units = UnitCount();

            GameMessage message = {};
            message.header.type = c.type;
            message.header.sender = 1;
            switch (c.type) {
            case kUnitSpawnMessage:
                UnitSpawnRecord::Request(1, WalkerCode(), 3, 3).Encode(message.payload);
                break;
            case kMapItemDropMessage:
            case kUngarrisonMessage:
                std::memset(message.payload, 0xFF, kGameMessagePayloadSize);
                break;
            case kRemoveUnitMessage: {
                const RemoveUnitRecord removal{static_cast<int16_t>(target->GetId()),
                                               static_cast<uint8_t>(1 | kRemoveUnitRequest | kRemoveUnitBroadcast)};
                removal.Encode(message.payload);
                break;
            }
            default:
                break;  // all zero
            }
            ExecuteGameMessage(&message);

            const bool acted = !gSent.empty() || DroppedMessageCount() != 0 || UnitCount() != units;
            EXPECT_EQ(acted, host == (c.acts == Acts::kHostOnly));
            FreeUnits();
        }
    }
}

}  // namespace
}  // namespace nettest
