/*
 * Turns vibration requests into rumble on one SDL controller, opened when first needed and looked
 * for again after it is unplugged. Install hooks the object into Vibration, whose calls then
 * arrive at Rumble, Play and Stop. Play hands its pattern to a thread that calls Rumble for each
 * pulse, so Rumble locks the mutex around the shared controller handle. That thread must be joined
 * without holding the mutex, and before the controller is closed.
 */
#include "platform/window/sdl/GamepadRumble.h"

#include "platform/core/Log.h"
#include "platform/input/Vibration.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

struct GamepadRumble::Impl {
    // The player thread and the main thread both reach the controller.
    std::mutex mutex;
    bool subsystemUp = false;
    SDL_GameController* controller = nullptr;

    // The open controller, reopening when it was unplugged; null when none
    // is connected.
    SDL_GameController* Controller() {
        // A detached pad's handle has to be closed and nulled first, because OpenFirst runs only
        // while there is no handle.
        if (controller && !SDL_GameControllerGetAttached(controller)) Close();
        if (!controller) OpenFirst();
        return controller;
    }

    void OpenFirst() {
        if (!subsystemUp) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            controller = SDL_GameControllerOpen(i);
            // A pad that fails to open is passed over and the next index tried.
            if (controller) {
                Log::Info(std::string("Vibration through the controller \"") +
                          (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?") +
                          "\"");
                return;
            }
        }
    }

    void Close() {
        if (controller) SDL_GameControllerClose(controller);
        controller = nullptr;
    }

    // Plays a pattern's pulses; stopped before the controller is closed.
    std::jthread player;

    // Call this without holding the mutex: the thread may be waiting for it inside Rumble, and the
    // join would then never return.
    void StopPlayer() {
        if (!player.joinable()) return;
        player.request_stop();
        player.join();
    }

    ~Impl() {
        // Members are destroyed only after this body, so the thread is joined by hand before Close
        // takes away the controller it may be using.
        StopPlayer();
        Close();
        // SDL counts starts of a subsystem, so only a start that succeeded is paired with a quit.
        if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

std::unique_ptr<GamepadRumble> GamepadRumble::Install() {
    auto impl = std::make_unique<Impl>();
    impl->subsystemUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl->subsystemUp) Log::Info(std::string("No controller vibration: ") + SDL_GetError());
    auto rumble = std::unique_ptr<GamepadRumble>(new GamepadRumble(std::move(impl)));
    GamepadRumble* self = rumble.get();
    // The callbacks hold a plain pointer to the object, which is why the destructor clears the
    // backend.
    Vibration::SetBackend({[self](int ms) { self->Rumble(ms); },
                           [self](const std::vector<Vibration::Pulse>& p) { self->Play(p); },
                           [self] { self->Stop(); }});
    return rumble;
}

GamepadRumble::GamepadRumble(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GamepadRumble::~GamepadRumble() {
    Vibration::SetBackend({});
}

bool GamepadRumble::HasController() {
    return impl_->Controller() != nullptr;
}

void GamepadRumble::Rumble(int ms) {
    std::lock_guard lock(impl_->mutex);
    SDL_GameController* c = impl_->Controller();
    // A negative length would turn into a huge unsigned one in the cast below. Long ones are
    // capped, so 15000 ms plays as 10000.
    if (!c || ms <= 0) return;
    // Both motors at full: a phone's buzz is short and strong, and a pad's
    // low motor alone feels like a rumble, not a tap.
    SDL_GameControllerRumble(c, 0xFFFF, 0xFFFF, static_cast<Uint32>(std::min(ms, 10000)));
}

void GamepadRumble::Play(const std::vector<Vibration::Pulse>& pulses) {
    impl_->StopPlayer();
    // The thread gets its own copy of the pulses, since the caller's list may be gone before the
    // pattern ends.
    impl_->player = std::jthread([this, pulses](std::stop_token stop) {
        const auto start = std::chrono::steady_clock::now();
        std::mutex sleepMutex;
        std::condition_variable_any wake;
        for (const Vibration::Pulse& p : pulses) {
            std::unique_lock lock(sleepMutex);
            // The predicate is always false, so the wait ends only at the pulse's time or on a
            // stop request. Times count from the common start, so delays don't add up: a pulse at
            // 100 ms is due then even if the one before was sent late.
            wake.wait_until(lock, stop, start + std::chrono::milliseconds(p.startMs), [] { return false; });
            if (stop.stop_requested()) return;
            lock.unlock();
            Rumble(p.ms);
        }
    });
}

void GamepadRumble::Stop() {
    // Joined first, so no later pulse can start the motors again after they are zeroed.
    impl_->StopPlayer();
    std::lock_guard lock(impl_->mutex);
    if (impl_->controller) SDL_GameControllerRumble(impl_->controller, 0, 0, 0);
}
