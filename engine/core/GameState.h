#pragma once
// The globals that hold one game's state register here once, from the file that defines them,
// with the value they have at program start. A new game puts them all back to those values in one
// call, and a test can snapshot and restore every one of them, whatever order its tests run in.
//
// Two lives: game state is reset when a new game is set up; program state (tables loaded from the
// data folder, settings of the shell) lives for the program and is only ever snapshot and restored.
// Engine singletons and hooks the shell installs for the program's life register in neither.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

enum class StateLife : uint8_t { kGame, kProgram };

// How one registered global is copied; made once per type by StateRegistrar.
struct StateCopier {
    std::shared_ptr<void> (*save)(const void* global);
    void (*load)(void* global, const void* saved);
};

struct StateEntry {
    const char* name;
    void* address;
    size_t size;
    StateLife life;
    const StateCopier* copier;
    std::shared_ptr<void> start;  // the value at registration
};

// The caller guarantees that the global lives for the program.
void RegisterState(const char* name, void* address, size_t size, StateLife life, const StateCopier& copier);
// In registration order, which follows the program's static initialisation.
const std::vector<StateEntry>& RegisteredStates();

// Every game-state global back to its start value. Call before a new game's set-up writes its
// sides, players and world.
void ResetGameState();

// The current values of every registered global, game and program alike.
class StateSnapshot {
public:
    StateSnapshot();
    // Puts every global back to the value taken; globals registered after the snapshot go back to
    // their start values.
    void Restore() const;

private:
    std::vector<std::shared_ptr<void>> mValues;
};

template <typename T>
struct StateCopierOf {
    // Byte copies for plain data (arrays among them), assignment for the rest.
    struct Bytes {
        unsigned char bytes[sizeof(T)];
    };
    static std::shared_ptr<void> Save(const void* global) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            auto saved = std::make_shared<Bytes>();
            std::memcpy(saved->bytes, global, sizeof(T));
            return saved;
        } else {
            return std::make_shared<T>(*static_cast<const T*>(global));
        }
    }
    static void Load(void* global, const void* saved) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memcpy(global, static_cast<const Bytes*>(saved)->bytes, sizeof(T));
        } else {
            *static_cast<T*>(global) = *static_cast<const T*>(saved);
        }
    }
    static constexpr StateCopier kCopier{&Save, &Load};
};

template <typename T>
struct StateRegistrar {
    StateRegistrar(const char* name, T& global, StateLife life) {
        static_assert(!std::is_const_v<T>, "a constant is no state");
        static_assert(std::is_trivially_copyable_v<T> || std::is_copy_assignable_v<T>,
                      "registered state must be copyable");
        RegisterState(name, static_cast<void*>(&global), sizeof(T), life, StateCopierOf<T>::kCopier);
    }
};

#define SKARNHOLD_STATE_JOIN2(a, b) a##b
#define SKARNHOLD_STATE_JOIN(a, b) SKARNHOLD_STATE_JOIN2(a, b)
// Place after the global's definition, in the same file, so it registers its initial value. A
// member of a global (gStore.flag) registers that member alone.
#define GAME_STATE(global)                                                                           \
    static const StateRegistrar<std::remove_reference_t<decltype(global)>> SKARNHOLD_STATE_JOIN(     \
        kGameStateRegistrar, __COUNTER__)(#global, global, StateLife::kGame)
#define PROGRAM_STATE(global)                                                                        \
    static const StateRegistrar<std::remove_reference_t<decltype(global)>> SKARNHOLD_STATE_JOIN(     \
        kProgramStateRegistrar, __COUNTER__)(#global, global, StateLife::kProgram)
