/*
 * Stamps outgoing packets with sender, sequence and target, and filters incoming ones before
 * handing them to the session. Send numbers packets from one counter, while Poll keeps the highest
 * number delivered per sender and skips anything at or below it. Poll drains the link until it has
 * nothing left. Both do no link traffic while the session has no link.
 */
#include "net/ReliableTransport.h"

#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/SessionLink.h"

#include <cstring>

namespace {

constexpr uint16_t kAcknowledgementRecord = 0xFFF7;
constexpr uint16_t kResendRequestRecord = 0xFFF6;

}  // namespace

// Sender checking and the delivery handler are cleared too, so both must be set again after a
// reset.
void ReliableTransport::Reset() {
    for (int32_t& last : mLastDelivered) last = -1;
    mSequenceCounter = 0;
    mLastSent = -1;
    mCheckSenders = false;
    mHandler = nullptr;
}

int32_t ReliableTransport::Send(const uint8_t* packet, int32_t length, bool unsequenced, uint32_t targetId) {
    if (packet == nullptr || length < kGameMessageHeaderSize || length > kGameMessagePacketSize) return -1;
    uint8_t copy[kGameMessagePacketSize];
    // The header is written into a copy, which leaves the caller's packet untouched.
    std::memcpy(copy, packet, static_cast<size_t>(length));
    // Unsequenced packets use up no number: a sequenced, an unsequenced and a sequenced send after
    // a reset get 1, -1 and 2.
    const int32_t sequence = unsequenced ? -1 : ++mSequenceCounter;
    const int32_t localIndex = mSession.GetLocalIndex();
    const uint16_t sender = static_cast<uint16_t>(localIndex >= 0 ? localIndex : 0);
    const int32_t target = targetId == 0 ? -1 : static_cast<int32_t>(targetId);
    std::memcpy(copy + 2, &sender, sizeof sender);
    std::memcpy(copy + 4, &sequence, sizeof sequence);
    std::memcpy(copy + 8, &target, sizeof target);
    // Every packet goes to every player, so each sender keeps one sequence space.
    SessionLink* link = mSession.Link();
    if (link != nullptr) link->Send(0, copy, length);
    if (!unsequenced) mLastSent = sequence;
    return sequence;
}

void ReliableTransport::Poll() {
    SessionLink* link = mSession.Link();
    if (link == nullptr) return;
    uint8_t buffer[kGameMessageReceiveSize];
    uint32_t from = 0;
    for (;;) {
        const int32_t length = link->Receive(&from, buffer, sizeof buffer);
        if (length <= 0) return;
        if (length < kGameMessageHeaderSize || length > kGameMessagePacketSize) {
            CountDroppedMessage();
            continue;
        }
        GameMessageHeader header;
        std::memcpy(&header, buffer, sizeof header);
        // These two record types are consumed here and never reach the handler or the sequence
        // columns.
        if (header.type == kAcknowledgementRecord || header.type == kResendRequestRecord) continue;
        if (mCheckSenders) {
            // A packet from outside the table is nobody's to execute.
            const int32_t index = mSession.FindPlayerIndex(from);
            if (index < 0) {
                CountDroppedMessage();
                continue;
            }
            // With checking on, the table index of the actual source replaces the sender written
            // in the header.
            header.sender = static_cast<uint16_t>(index);
        }
        // Bounds the sender by both the player count and the column array: 3 players admit senders
        // 0-2, and 8 would still admit only 0-5.
        const int32_t columns =
            mSession.GetPlayerCount() < kTransportPlayerColumns ? mSession.GetPlayerCount() : kTransportPlayerColumns;
        if (header.sender >= columns) {
            CountDroppedMessage();
            continue;
        }
        if (header.sequence != -1) {
            // Until ordering comes with network play, a number already delivered is a duplicate.
            int32_t& last = mLastDelivered[header.sender];
            // With 5 delivered last, 7 is accepted and a 6 arriving after it is skipped, since the
            // column already stands at 7.
            if (header.sequence <= last) continue;
            last = header.sequence;
        }
        // Writes the header back so the handler sees the sender settled above.
        std::memcpy(buffer, &header, sizeof header);
        // Tested after the column has advanced, so packets meant for other players still count
        // towards their sender's last number.
        if (header.target != -1 && header.target != static_cast<int32_t>(mSession.GetLocalDpid())) continue;
        mSession.DeliverReceived(buffer, length, mHandler);
    }
}

void ReliableTransport::WaitForAck(int32_t) {}

// The column only moves forward: at 8, a value of 5 changes nothing and 12 raises it to 12.
void ReliableTransport::SyncSequence(int32_t index, int32_t value) {
    if (index < 0 || index >= kTransportPlayerColumns) return;
    // The player's next packet carries value + 1; anything up to value is behind us already.
    if (value > mLastDelivered[index]) mLastDelivered[index] = value;
}

int32_t ReliableTransport::GetLastDeliveredSeq(int32_t index) const {
    if (index < 0 || index >= kTransportPlayerColumns) return -1;
    return mLastDelivered[index];
}
