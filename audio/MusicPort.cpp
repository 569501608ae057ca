/*
 * Brings up a music performance on a sound driver, gives it one output port and takes both down
 * again. Create comes first, since ChoosePort refuses without a performance; the port is then
 * opened, activated and added under the driver's music lock. Release undoes it all, and also runs
 * from Create and the destructor.
 */
#include "audio/MusicPort.h"

#include "audio/MusicLock.h"

#include <cctype>
#include <string>

namespace {

MusicPort::PerformanceFactory gPerformanceFactory = nullptr;

bool SameNameIgnoringCase(const std::string& a, const char* b) {
    const std::string other = b;
    if (a.size() != other.size()) return false;
    // The equal lengths checked above keep other[i] in range. The casts matter because tolower is
    // undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i]))) return false;
    return true;
}

}  // namespace

void MusicPort::SetPerformanceFactory(PerformanceFactory factory) { gPerformanceFactory = factory; }

MusicPort::~MusicPort() { Release(); }

bool MusicPort::Create(SoundDriver* driver) {
    // Runs while mMusic still names the old driver, so an earlier performance closes under that
    // driver's lock.
    Release();
    mMusic = driver;
    MusicLock lock(mMusic);
    mPerformance = gPerformanceFactory ? gPerformanceFactory() : std::make_unique<SegmentPerformance>();
    if (!mPerformance || mPerformance->Init(driver) != kMusicOk) {
        mPerformance.reset();
        mMusic = nullptr;
        return false;
    }
    return true;
}

bool MusicPort::OpenDlsPort() {
    SegmentPortCaps caps;
    uint32_t index = SegmentPort::kDefaultPort;
    if (!SegmentPort::Enumerate(index, &caps) || !caps.downloadable) {
        // The default does not qualify: the first output port that does.
        for (index = 0; SegmentPort::Enumerate(index, &caps); ++index)
            if (caps.output && caps.downloadable) break;
        // Tells a find from a loop that ran out: with three ports and none fit, index ends at 3
        // and this call fails.
        if (!SegmentPort::Enumerate(index, &caps)) return false;
    }
    auto port = std::make_unique<SegmentPort>();
    if (!port->Open(index)) return false;
    mPort = std::move(port);
    return true;
}

bool MusicPort::OpenMidiMapperPort() {
    SegmentPortCaps caps;
    for (uint32_t index = 0; SegmentPort::Enumerate(index, &caps); ++index) {
        if (!SameNameIgnoringCase(caps.name, "MIDI Mapper")) continue;
        auto port = std::make_unique<SegmentPort>();
        if (!port->Open(index)) return false;
        mPort = std::move(port);
        return true;
    }
    return false;
}

bool MusicPort::ChoosePort(int32_t kind) {
    if (!mPerformance) return false;
    MusicLock lock(mMusic);
    // Kind 2 tries a downloadable port and falls back to the mapper; other kinds go straight to
    // the mapper.
    const bool opened = (kind == kPortKindDls && OpenDlsPort()) || OpenMidiMapperPort();
    if (!opened) return false;
    mPort->Activate(true);
    if (mPerformance->AddPort(mPort.get()) != kMusicOk || mPerformance->AssignChannelBlock(0, mPort.get()) != kMusicOk) {
        mPort.reset();
        return false;
    }
    return true;
}

void MusicPort::Release() {
    // The feeder takes the lock itself: it is stopped before the lock is held, never under it.
    if (mPerformance) mPerformance->StopFeeder();
    MusicLock lock(mMusic);
    // The performance goes before the port, because AddPort gave it a plain pointer to the port
    // owned here.
    if (mPerformance) mPerformance->CloseDown();
    mPerformance.reset();
    if (mPort) mPort->Close();
    mPort.reset();
    mMusic = nullptr;
}
