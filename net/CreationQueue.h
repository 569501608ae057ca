#pragma once
// What the creation messages (253 units, 271 buildings) share: the host gives a record its
// player's next id and sends it to everyone; any other machine asks the host with id -1. Every
// machine queues a record with an id and creates its object at the next flush, newest first.

#include "net/CreationMutex.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "world/ObjectManager.h"

#include <cstdint>
#include <vector>

// A map pixel whose tile lies on the map (any pixel of 0 or more while no map exists).
bool CreationPixelOnMap(int32_t x, int32_t y);
// A file's 32-bit pixel in the record's 16 bits.
int16_t ClampCreationPixel(int32_t value);

template <GameMessageRecord Record>
class CreationQueue {
public:
    using HostPart = void (*)(Record);
    using Create = void (*)(const Record&);

    // The host's last step, under the creation lock: the player's next id, then the record to
    // everyone. The id is taken before the send, so a request run while the send pumps the
    // transport gets the next one. With no id left nothing is sent.
    static void SendWithNewId(Record record) {
        CreationLock lock;
        SendWithNewIdLocked(record);
    }
    // The same for a caller that holds the lock already.
    static void SendWithNewIdLocked(Record record) {
        if (gObjects == nullptr) return;
        const int32_t id = gObjects->AllocateId(record.player);
        if (id < 0) return;
        record.id = id;
        SendToAll(record);
    }

    // A valid record from this machine: the host's part at once, otherwise a request to the host.
    static void Send(const Record& record, HostPart hostPart) {
        if (!record.IsValid()) return;
        if (IsHostMachine()) {
            hostPart(record);
            return;
        }
        SendToHost(record);
    }

    void Apply(const GameMessage* message, HostPart hostPart) {
        const Record record = ReadRecord<Record>(message);
        if (!record.IsValid()) {
            CountDroppedMessage();
            return;
        }
        if (record.id == -1) {
            if (IsHostMachine()) hostPart(record);
            return;
        }
        mPending.push_back(record);
    }

    // A record with its id, put at the head of the list.
    void Queue(const Record& record) { mPending.push_back(record); }

    // The pending records, newest first.
    template <typename Visit>
    void ForEachPending(Visit visit) const {
        for (auto it = mPending.rbegin(); it != mPending.rend(); ++it) visit(*it);
    }

    void Flush(Create create) {
        std::vector<Record> pending;
        pending.swap(mPending);
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) create(*it);
    }

    int32_t Count() const { return static_cast<int32_t>(mPending.size()); }

private:
    std::vector<Record> mPending;  // newest at the back
};
