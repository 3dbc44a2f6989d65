#pragma once
// Device vibration on a desktop: the rumble motors of the first connected
// game controller. While it lives it is the vibration backend; with no
// controller (or one without motors) every call is a no-op. A controller
// plugged in later is picked up at the next pulse.
#include "platform/input/Vibration.h"

#include <memory>
#include <vector>

class GamepadRumble {
  public:
    // Starts the controller subsystem and becomes the vibration backend.
    static std::unique_ptr<GamepadRumble> Install();
    ~GamepadRumble(); // hands vibration back to "record only"
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;

    bool HasController();
    void Rumble(int ms);
    // Each pulse at its time, from a player thread of its own, so a 35 ms
    // gap is 35 ms and not whatever the frame rate rounds it to.
    void Play(const std::vector<Vibration::Pulse>& pulses);
    void Stop();

  private:
    struct Impl;
    explicit GamepadRumble(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
