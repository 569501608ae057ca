#pragma once
// Where mixed sound goes. The driver opens one output on its mixer; the output then pulls mixed
// frames (interleaved S16 stereo at Mixer::kRate) at its own pace until it is closed.

class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts pulling from mixer. False when the output cannot run (the driver reports it).
    [[nodiscard]] virtual bool Open(Mixer* mixer) = 0;
    // After Close returns the mixer is never called again. Must not be called while holding the
    // mixer lock: an audio thread waiting for it would never finish.
    virtual void Close() = 0;
    virtual const char* Name() const = 0;
};
