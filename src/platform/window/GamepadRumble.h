#pragma once
// Device vibration on a desktop: the rumble motors of the first connected
// game controller. While it lives it is the vibration backend; with no
// controller (or one without motors) every call is a no-op. A controller
// plugged in later is picked up at the next pulse.
#include <memory>

class GamepadRumble {
public:
    // Starts the controller subsystem and becomes the vibration backend.
    static std::unique_ptr<GamepadRumble> Install();
    ~GamepadRumble(); // hands vibration back to "record only"
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;

    bool HasController();
    void Rumble(int ms);
    void Stop();

private:
    struct Impl;
    explicit GamepadRumble(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
