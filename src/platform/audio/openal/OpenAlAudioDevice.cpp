#include "platform/audio/openal/OpenAlAudioDevice.h"

#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

struct OpenAlAudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Buffers by clip; the clip is held so its address cannot be reused.
    std::unordered_map<const AudioClip*, std::pair<AudioClipPtr, ALuint>> buffers;

    ALuint Buffer(const AudioClipPtr& clip) {
        if (!clip || clip->samples().empty()) return 0;
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip->samples().data(),
                     static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log::Warning("Sound \"" + clip->name() + "\" could not be handed to the sound device");
            buffer = 0;
        }
        buffers.emplace(clip.get(), std::make_pair(clip, buffer));
        return buffer;
    }

    ~Impl() {
        for (auto& [clip, entry] : buffers)
            if (entry.second) alDeleteBuffers(1, &entry.second);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

namespace {
ALuint Source(AudioDevice::Voice voice) {
    return static_cast<ALuint>(voice);
}

ALint State(AudioDevice::Voice voice) {
    ALint state = AL_INITIAL;
    alGetSourcei(Source(voice), AL_SOURCE_STATE, &state);
    return state;
}

// The library falls back to a device that outputs nowhere when there is no
// sound hardware; that is no device to the player.
bool IsOutputless(ALCdevice* device) {
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name && std::strcmp(name, "No Output") == 0;
}
} // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& why) {
    // The library reports every backend it fails to open; on a machine with
    // no sound that buries our one line. A user who sets the level keeps it.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        why = "no sound device could be opened";
        return nullptr;
    }
    if (IsOutputless(impl->device)) {
        why = "the sound system has no output";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        why = "the sound device refused a context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() = default;

AudioDevice::Voice OpenAlAudioDevice::CreateVoice() {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The game's sounds are not placed in space: every source sits on the
    // listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    return static_cast<Voice>(source);
}

void OpenAlAudioDevice::DestroyVoice(Voice voice) {
    ALuint source = Source(voice);
    alSourceStop(source);
    alDeleteSources(1, &source);
}

void OpenAlAudioDevice::SetClip(Voice voice, AudioClipPtr clip) {
    alSourceStop(Source(voice));
    alSourcei(Source(voice), AL_BUFFER, static_cast<ALint>(impl_->Buffer(clip)));
}

void OpenAlAudioDevice::SetVolume(Voice voice, float volume) {
    alSourcef(Source(voice), AL_GAIN, volume);
}

// The library takes only positive pitches.
void OpenAlAudioDevice::SetPitch(Voice voice, float pitch) {
    alSourcef(Source(voice), AL_PITCH, std::max(pitch, 0.01f));
}

void OpenAlAudioDevice::SetLoop(Voice voice, bool loop) {
    alSourcei(Source(voice), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::Play(Voice voice) {
    alSourcePlay(Source(voice));
}

void OpenAlAudioDevice::Stop(Voice voice) {
    alSourceStop(Source(voice));
    alSourceRewind(Source(voice));
}

bool OpenAlAudioDevice::IsPlaying(Voice voice) {
    return State(voice) == AL_PLAYING;
}

float OpenAlAudioDevice::Position(Voice voice) {
    ALfloat seconds = 0;
    alGetSourcef(Source(voice), AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioDevice::SetPosition(Voice voice, float seconds) {
    alSourcef(Source(voice), AL_SEC_OFFSET, std::max(seconds, 0.0f));
}

void OpenAlAudioDevice::SetListenerVolume(float volume) {
    alListenerf(AL_GAIN, volume);
}

std::unique_ptr<AudioDevice> OpenAlAudioDevice::OpenOrSilent() {
    std::string why;
    if (auto device = OpenAlAudioDevice::Open(why)) return device;
    // Said once per process: a machine without sound stays without it.
    static bool told = false;
    if (!told) {
        told = true;
        Log::Warning("No sound: " + why + "; the game runs silent");
    }
    return std::make_unique<NullAudioDevice>();
}
