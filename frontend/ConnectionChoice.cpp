/*
 * Holds the shared connection choice, registered as program state, and builds the offline one,
 * whose session id stays all zero.
 */
#include "frontend/ConnectionChoice.h"

#include "engine/core/GameState.h"

#include <cstdio>

ConnectionChoice gConnectionChoice = {};
PROGRAM_STATE(gConnectionChoice);

ConnectionChoice OfflineConnectionChoice() {
    ConnectionChoice choice = {};
    choice.kind = kConnectionOffline;
    choice.host = 1;
    std::snprintf(choice.sessionName, sizeof choice.sessionName, "%s", "Single");
    return choice;
}
