#pragma once
// What the session needs of the unreliable player service under it: a local player, packets to
// all players or one, and the packets waiting here. Sessions without one run offline; the
// network play service implements it, and tests put a recording link in its place.

#include <cstdint>

class SessionLink {
public:
    virtual ~SessionLink() = default;
    // The id of the new local player, equal on every machine; 0 when it could not be made.
    virtual uint32_t CreatePlayer(const char* name) = 0;
    // Sends a whole packet from the local player to one player, or with id 0 to every other player.
    virtual void Send(uint32_t toId, const uint8_t* packet, int32_t length) = 0;
    // Copies the next waiting packet into buffer and gives its length and sender; 0 when none waits.
    virtual int32_t Receive(uint32_t* fromId, uint8_t* buffer, int32_t capacity) = 0;
};
