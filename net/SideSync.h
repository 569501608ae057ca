#pragma once
// The periodic messages that keep the other machines' copies of a side in step: message 530
// (a side's four resource amounts) and message 531 (a batch of unit values).

// Sends the side's current resource amounts to every player.
void SendSideResources(int player);
// Sends up to four of this machine's units, chosen round robin.
void SendUnitSyncBatch();
