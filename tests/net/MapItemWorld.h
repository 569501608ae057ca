#pragma once
// The item tests' world: the message world's 20 x 10 field with its scene, a session whose
// outgoing messages are recorded by type, the item messages' held lists cleared, and every
// carried item slot empty. The piles the handlers build (ids of the neutral block) are freed.

#include "heroes/data/PlayerHeroState.h"
#include "net/MapItemCreateMessage.h"
#include "net/NetSession.h"
#include "scenario/GameWorldState.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/MapItem.h"
#include "world/PlayerHeroes.h"

#include <cstring>
#include <vector>

namespace nettest {

class MapItemWorld : public UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        ResetMapItemMessages();
        for (PlayerHeroState& state : gPlayerHeroStates) {
            for (ItemRecord& item : state.items) item = EmptyItem();
        }
        gInGame = 1;
        mSession.SetHost(true);
        gNetSession = &mSession;
        mSession.SetOutgoingTap(&MapItemWorld::Record, this);
    }

    void TearDown() override {
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = nullptr;
        FreePiles();
        ResetMapItemMessages();
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        for (PlayerHeroState& state : gPlayerHeroStates) state = PlayerHeroState{};
        UnitMessageWorld::TearDown();
    }

    void FreePiles() {
        for (int32_t id = kMapItemOwner * kIdsPerPlayer; id < (kMapItemOwner + 1) * kIdsPerPlayer; ++id) {
            GameObject* object = mObjects.FindById(id);
            if (object == nullptr) continue;
            MapSprite* sprite = object->GetSprite();
            object->Remove();
            mObjects.UnregisterId(id);
            delete object;
            delete sprite;
        }
    }

public:
    static ItemRecord EmptyItem() {
        ItemRecord item;
        std::memset(&item, 0, sizeof item);
        item.presence = kItemEmptyRecord;
        return item;
    }

    // A plain item of the type with one property at a level and a short name.
    static ItemRecord Item(int32_t type, int32_t property = 1, int32_t level = 2) {
        ItemRecord item = EmptyItem();
        item.type = type;
        item.typeAgain = type;
        item.properties[0] = property;
        item.levels[0] = level;
        std::strcpy(item.name, "Ring");
        item.presence = kItemPresent;
        return item;
    }

protected:
    static void Receive(uint16_t type, const uint8_t* payload, int32_t length) {
        GameMessage message{};
        message.header.type = type;
        std::memcpy(message.payload, payload, static_cast<size_t>(length));
        ExecuteGameMessage(&message);
    }

    static MapItem* Pile(int32_t id) {
        GameObject* object = gObjects->FindById(id, kMapItemOwner);
        return object != nullptr && object->GetKind() == kObjectKindItem ? static_cast<MapItem*>(object) : nullptr;
    }

    // The types of the messages this machine sent, in order.
    std::vector<uint16_t> SentTypes() const {
        std::vector<uint16_t> types;
        for (const GameMessage& message : mSent) types.push_back(message.header.type);
        return types;
    }
    std::vector<GameMessage> SentOf(uint16_t type) const {
        std::vector<GameMessage> out;
        for (const GameMessage& message : mSent) {
            if (message.header.type == type) out.push_back(message);
        }
        return out;
    }

    static void Record(void* context, const GameMessage& message) {
        static_cast<MapItemWorld*>(context)->mSent.push_back(message);
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    std::vector<GameMessage> mSent;
};

}  // namespace nettest
