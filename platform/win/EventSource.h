#pragma once
// Where input messages come from: the SDL window's events, or a script when headless.

class MessageQueue;

class EventSource {
public:
    virtual ~EventSource() = default;
    // Posts the messages of the events that have arrived (or fallen due) to queue.
    virtual void Poll(MessageQueue& queue) = 0;
    // Whether the key (virtual key 1-255) is held now, as far as the source knows.
    virtual bool IsKeyDown(int virtualKey) const = 0;
};
