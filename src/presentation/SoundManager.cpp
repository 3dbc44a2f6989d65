#include "presentation/SoundManager.h"

SoundManager* SoundManager::instance = nullptr;
float SoundManager::lastSwipe = 0;
float SoundManager::loopedTime = 0.25f;
bool SoundManager::sliceSourceLooped = true;

void SoundManager::PlaySound(Sound) {}
void SoundManager::StopSound(Sound) {}
void SoundManager::ResetHolePitch() {}
void SoundManager::OnSwipe() {}
void SoundManager::ChangeSawSound(AudioClipPtr, bool, float) {}
void SoundManager::OnCreate() {}
void SoundManager::OnDestroy() {}
void SoundManager::Fields(FieldVisitor&) {}
AudioSource* SoundManager::Source(int) const { return nullptr; }
void SoundManager::PlayHit() {}
void SoundManager::PlayHoleDrop() {}
void SoundManager::PlaySaw() {}
void SoundManager::PlaySawIdle() {}
void SoundManager::RestartSawVolumeSequence() {}
void SoundManager::StopSawVolumeSequence() {}
Sequence SoundManager::SawVolumeSequence() { co_return; }
