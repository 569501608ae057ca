#include "net/SideSync.h"

// The session runs offline only, so there is no other machine whose copies could drift.
void SendSideResources(int player) {}

void SendUnitSyncBatch() {}
