#pragma once
// The audio source, under its class name.
void RegisterAudioBehaviours();
