/*
 * Keeps one list of registered globals, each with a copy of its start value, and writes saved
 * values back through the entry's copier. Snapshots match values to globals by position, so the
 * list may only grow at its end.
 */
#include "engine/core/GameState.h"

namespace {

// Built on first use: registrars run during static initialisation, in any file order.
std::vector<StateEntry>& Entries() {
    static std::vector<StateEntry> entries;
    return entries;
}

}  // namespace

void RegisterState(const char* name, void* address, size_t size, StateLife life, const StateCopier& copier) {
    // The value is saved here, so the global must already be initialised. Only the copier's
    // address is kept, so the copier must outlive the entry.
    Entries().push_back(StateEntry{name, address, size, life, &copier, copier.save(address)});
}

const std::vector<StateEntry>& RegisteredStates() { return Entries(); }

void ResetGameState() {
    for (const StateEntry& entry : Entries()) {
        if (entry.life == StateLife::kGame) entry.copier->load(entry.address, entry.start.get());
    }
}

StateSnapshot::StateSnapshot() {
    const std::vector<StateEntry>& entries = Entries();
    mValues.reserve(entries.size());
    for (const StateEntry& entry : entries) mValues.push_back(entry.copier->save(entry.address));
}

void StateSnapshot::Restore() const {
    const std::vector<StateEntry>& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const StateEntry& entry = entries[i];
        entry.copier->load(entry.address, i < mValues.size() ? mValues[i].get() : entry.start.get());
    }
}
