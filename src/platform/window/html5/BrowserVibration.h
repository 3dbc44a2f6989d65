#pragma once
// Device vibration in a browser: the Vibration API (navigator.vibrate), where the browser has it (a
// phone's; desktop browsers mostly do not, and then every call does nothing). While it lives it is
// the vibration backend.
class BrowserVibration {
  public:
    BrowserVibration();
    ~BrowserVibration(); // hands vibration back to "record only"
    BrowserVibration(const BrowserVibration&) = delete;
    BrowserVibration& operator=(const BrowserVibration&) = delete;

    static bool Available();
};
