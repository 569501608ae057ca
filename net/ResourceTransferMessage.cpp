/*
 * Broadcasts a transfer that only the recipient's machine adds to its resources.
 */
#include "net/ResourceTransferMessage.h"

#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "rules/Resources.h"

void SendResourceTransfer(const ResourceTransferRecord& record) { SendToAll(record); }

void ApplyResourceTransfer(GameMessage* message) {
    if (message == nullptr) return;
    const ResourceTransferRecord record = ReadRecord<ResourceTransferRecord>(message);
    constexpr int kPositionOfKind[kResourceCount] = {0, 1, 3, 2};
    // The kind is unsigned, so an upper bound suffices before it indexes the table.
    if (record.recipient < 0 || record.recipient >= kPlayerCount || record.kind >= kResourceCount) {
        CountDroppedMessage();
        return;
    }
    if (record.recipient != gLocalPlayer) return;
    ResourceAmounts amounts = {};
    // Kind 2 with amount 50 puts 50 in slot 3 and leaves the others zero.
    amounts.amounts[kPositionOfKind[record.kind]] = record.amount;
    AddResources(record.recipient, amounts);
}
