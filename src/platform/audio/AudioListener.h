#pragma once
// The one listener: a master volume over every source (0 mutes the game).
// It outlives device changes, so a newly installed output starts at the
// volume the player chose.
class AudioListener {
  public:
    static void SetVolume(float volume); // limited to 0..1
    static float Volume();
};
