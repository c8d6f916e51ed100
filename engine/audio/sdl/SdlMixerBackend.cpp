#include "engine/audio/sdl/SdlMixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int FREQUENCY = 44100;
constexpr int CHANNELS = 2;
constexpr int CHUNK_SAMPLES = 1024;
constexpr int INITIAL_CHANNELS = 16;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Both at 255 takes the panning effect off the channel, so a reused channel starts centred.
void Pan(int channel, float pan) {
    const auto [left, right] = AudioBackend::PanGains(pan);
    auto level = [](float gain) { return static_cast<Uint8>(std::lround(gain * 255.0f)); };
    Mix_SetPanning(channel, level(left), level(right));
}

#if defined(__linux__)
void QuietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/, ...) {}
#endif

// The sound libraries under SDL write their own lines to stderr when no device opens (ALSA's config
// parser alone prints eight); the backend's caller says it once, in its own words. ALSA is loaded by
// SDL at run time, so its error handler is set the same way, on the copy SDL will get; the handle is
// kept so the handler stays. SDL's own audio log keeps to critical lines.
void QuietSoundLibraries() {
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_CRITICAL);
#if defined(__linux__)
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&QuietAlsa);
    }
#endif
}

} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Create(std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlMixerBackend> {
        if (error) {
            *error = why + ": " + SDL_GetError();
        }
        return nullptr;
    };
    QuietSoundLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return fail("no sound system");
    }
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, CHANNELS, CHUNK_SAMPLES) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("no sound device");
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    backend->_allocated = Mix_AllocateChannels(INITIAL_CHANNELS);
    backend->_allPaused = AudioListener::paused(); // it only tells us of changes
    // Handed out lowest first, from the back.
    for (int c = backend->_allocated - 1; c >= 0; --c) {
        backend->_freeChannels.push_back(c);
    }
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Channels first: the mixer thread must let go of a chunk before it is freed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Warning("sound '" + path + "' does not load, it stays silent: " + Mix_GetError());
    }
    _chunks.emplace(path, chunk);
    return chunk;
}

int SdlMixerBackend::TakeChannel() {
    if (_freeChannels.empty()) {
        const int grown = Mix_AllocateChannels(std::max(_allocated * 2, INITIAL_CHANNELS));
        for (int c = grown - 1; c >= _allocated; --c) {
            _freeChannels.push_back(c);
        }
        _allocated = grown;
    }
    const int channel = _freeChannels.back();
    _freeChannels.pop_back();
    return channel;
}

void SdlMixerBackend::Release(std::map<const AudioEmitter*, Voice>::iterator voice) {
    Mix_HaltChannel(voice->second.channel);
    _freeChannels.push_back(voice->second.channel);
    _voices.erase(voice);
}

int SdlMixerBackend::ChannelOf(const AudioEmitter& emitter) const {
    auto it = _voices.find(&emitter);
    return it == _voices.end() ? -1 : it->second.channel;
}

void SdlMixerBackend::Start(const AudioEmitter& emitter) {
    if (auto it = _voices.find(&emitter); it != _voices.end()) {
        Release(it);
    }
    if (!emitter.clip || emitter.clip->path.empty()) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(emitter.clip->path);
    if (!chunk) {
        return;
    }
    const int channel = TakeChannel();
    Pan(channel, emitter.pan());
    // Silent until paused, so a start under the listener's pause lets no samples through.
    Mix_Volume(channel, _allPaused ? 0 : MixVolume(emitter.heardVolume()));
    if (Mix_PlayChannel(channel, chunk, emitter.loop ? -1 : 0) < 0) {
        Log::Warning("sound '" + emitter.clip->path + "' does not play: " + Mix_GetError());
        _freeChannels.push_back(channel);
        return;
    }
    if (_allPaused) {
        Mix_Pause(channel);
        Mix_Volume(channel, MixVolume(emitter.heardVolume()));
    }
    _voices[&emitter] = Voice{channel, false};
}

void SdlMixerBackend::Stop(const AudioEmitter& emitter) {
    if (auto it = _voices.find(&emitter); it != _voices.end()) {
        Release(it);
    }
}

void SdlMixerBackend::SetPaused(const AudioEmitter& emitter, bool paused) {
    auto it = _voices.find(&emitter);
    if (it == _voices.end()) {
        return;
    }
    it->second.paused = paused;
    if (paused) {
        Mix_Pause(it->second.channel);
    } else if (!_allPaused) {
        Mix_Resume(it->second.channel);
    }
}

void SdlMixerBackend::SetVolume(const AudioEmitter& emitter, float volume) {
    if (auto it = _voices.find(&emitter); it != _voices.end()) {
        Mix_Volume(it->second.channel, MixVolume(volume));
    }
}

void SdlMixerBackend::SetPan(const AudioEmitter& emitter, float pan) {
    if (auto it = _voices.find(&emitter); it != _voices.end()) {
        Pan(it->second.channel, pan);
    }
}

void SdlMixerBackend::SetAllPaused(bool paused) {
    _allPaused = paused;
    // Channel by channel: reserved channels keep their own pause, and emitters paused on their own
    // stay paused.
    for (const auto& [emitter, voice] : _voices) {
        if (paused) {
            Mix_Pause(voice.channel);
        } else if (!voice.paused) {
            Mix_Resume(voice.channel);
        }
    }
}

std::vector<int> SdlMixerBackend::ReserveChannels(int count) {
    std::vector<int> channels;
    for (int i = 0; i < count; ++i) {
        channels.push_back(TakeChannel());
    }
    return channels;
}

void SdlMixerBackend::ReturnChannels(const std::vector<int>& channels) {
    for (int channel : channels) {
        Mix_HaltChannel(channel);
        _freeChannels.push_back(channel);
    }
}

} // namespace engine
