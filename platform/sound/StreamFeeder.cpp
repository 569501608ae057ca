/*
 * One background thread refills the listed streams in turn, holding a single mutex through each
 * whole pass, so the list changes only between passes.
 */
#include "platform/sound/StreamFeeder.h"

#include "platform/sound/AudioStream.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr std::chrono::milliseconds kPeriod{10};

}  // namespace

StreamFeeder::~StreamFeeder() {
    Stop();
}

bool StreamFeeder::Add(AudioStream* stream) {
    std::lock_guard<std::mutex> hold(mGuard);
    if (!mThread.IsRunning()) {
        // An earlier Stop leaves this true, and Run would then return at once.
        mStop = false;
        if (!mThread.Start([this] { Run(); })) return false;
    }
    if (std::find(mStreams.begin(), mStreams.end(), stream) == mStreams.end()) mStreams.push_back(stream);
    return true;
}

void StreamFeeder::Remove(AudioStream* stream) {
    std::lock_guard<std::mutex> hold(mGuard);
    mStreams.erase(std::remove(mStreams.begin(), mStreams.end(), stream), mStreams.end());
}

void StreamFeeder::Stop() {
    {
        std::lock_guard<std::mutex> hold(mGuard);
        mStop = true;
        mStreams.clear();
    }
    mWake.notify_all();
    // Joined with the mutex released, since Run must retake it to leave its wait.
    mThread.Join();
}

void StreamFeeder::Run() {
    std::unique_lock<std::mutex> hold(mGuard);
    while (!mStop) {
        for (AudioStream* stream : mStreams) stream->Fill();
        // Waiting gives up the mutex, which lets Add, Remove and Stop in.
        mWake.wait_for(hold, kPeriod, [this] { return mStop; });
    }
}
