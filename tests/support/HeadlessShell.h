#pragma once
// The platform as the tests that start the game inside their own process run it: headless and
// full screen on a 1024x768 desktop, no frames dumped, with the test's own message queue and
// clock. Everything it changes is put back when it goes.

#include "platform/PlatformConfig.h"

class Clock;
class MessageQueue;

class HeadlessShell {
public:
    HeadlessShell(MessageQueue& queue, Clock& clock);
    ~HeadlessShell();
    HeadlessShell(const HeadlessShell&) = delete;
    HeadlessShell& operator=(const HeadlessShell&) = delete;

private:
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
};
