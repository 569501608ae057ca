#pragma once
// The interface's command record: what a click, a key or a button asks of the selection. Command
// records never leave the machine; the executor turns them into orders and game messages. Its
// least form until the commands exist: the record and an executor that carries nothing out.

#include <cstdint>

struct PlayerCommand {
    int16_t type = 0;
    int16_t subjectOwner = -1;
    int32_t subjectId = -1;
    int32_t x = -1;
    int32_t y = -1;
    uint32_t code = 0;
};

inline constexpr int16_t kCommandPatrol = 13;

void ExecutePlayerCommand(const PlayerCommand& command);
