#pragma once
// The ordered transport under a session: per-sender sequence numbers over the session's
// unreliable player service. For now its least form: packets are numbered and handed to the link
// at once, received ones are delivered in arrival order; acknowledgements, resend slots and the
// reorder buffers come with network play.

#include "net/GameMessage.h"

#include <cstdint>

class NetSession;

inline constexpr int kTransportPlayerColumns = 6;

class ReliableTransport {
public:
    explicit ReliableTransport(NetSession& session) : mSession(session) {}

    // Empties everything: no player delivered yet, numbering from 1, no delivery handler.
    void Reset();
    // Writes the header (sender = the local table index, the sequence, target = the id or -1 for
    // 0) and sends the packet to every player; returns the sequence given, -1 when unsequenced.
    int32_t Send(const uint8_t* packet, int32_t length, bool unsequenced, uint32_t targetId);
    // Delivers every waiting packet.
    void Poll();
    // Returns once every other player has acknowledged the sequence (at once while nothing is kept
    // for resending).
    void WaitForAck(int32_t sequence);
    // Brings a player's column in step with its last sent sequence (session record 9).
    void SyncSequence(int32_t index, int32_t value);

    void SetDeliveryHandler(GameMessageExecutor handler) { mHandler = handler; }
    GameMessageExecutor DeliveryHandler() const { return mHandler; }
    void SetCheckSenders(bool check) { mCheckSenders = check; }
    bool IsCheckingSenders() const { return mCheckSenders; }
    // -1 before a player's first packet and for an index outside the columns.
    int32_t GetLastDeliveredSeq(int32_t index) const;
    int32_t GetLastSent() const { return mLastSent; }

private:
    NetSession& mSession;
    int32_t mLastDelivered[kTransportPlayerColumns] = {-1, -1, -1, -1, -1, -1};
    int32_t mSequenceCounter = 0;
    int32_t mLastSent = -1;
    bool mCheckSenders = false;
    GameMessageExecutor mHandler = nullptr;
};
