/*
 * Plays numbered samples on a set of mixer channels borrowed from the backend, where a voice
 * number is an index into that set. Open borrows the channels, LoadSample decodes bytes into a
 * chunk kept under its number, and Play joins the two. The mixer reads a chunk while it sounds, so
 * FreeSample and Close halt channels before freeing. Open begins with Close, so samples must be
 * loaded after it.
 */
#include "engine/audio/sdl/SdlPoolMixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>

#include "engine/audio/sdl/SdlMixerBackend.h"

namespace engine {

SdlPoolMixer::~SdlPoolMixer() {
    Close();
}

bool SdlPoolMixer::Open(int voices, std::string* error) {
    Close();
    if (voices < 1) {
        if (error) {
            *error = "a pool needs at least one voice";
        }
        return false;
    }
    _channels = _device.ReserveChannels(voices);
    return true;
}

void SdlPoolMixer::Close() {
    // Channels first: the mixer thread must let go of a chunk before it is freed.
    for (int channel : _channels) {
        Mix_HaltChannel(channel);
        // The channels go back to a shared pool, so panning and volume return to neutral; the next
        // user could otherwise inherit this pool's settings.
        Mix_SetPanning(channel, 255, 255);
        Mix_Volume(channel, MIX_MAX_VOLUME);
    }
    if (!_channels.empty()) {
        _device.ReturnChannels(_channels);
        _channels.clear();
    }
    for (auto& [sample, chunk] : _chunks) {
        Mix_FreeChunk(chunk);
    }
    _chunks.clear();
}

bool SdlPoolMixer::LoadSample(int sample, std::span<const std::uint8_t> bytes, std::string* error) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close the stream whether or not decoding succeeds.
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) {
        if (error) {
            *error = Mix_GetError();
        }
        return false;
    }
    // Replacing waits for a successful decode, so a failed load leaves the old sample usable.
    FreeSample(sample);
    _chunks[sample] = chunk;
    return true;
}

void SdlPoolMixer::FreeSample(int sample) {
    auto it = _chunks.find(sample);
    if (it == _chunks.end()) {
        return;
    }
    for (int channel : _channels) {
        if (Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

bool SdlPoolMixer::Play(int voice, int sample, float left, float right, int loops, float /*rate*/) {
    const int channel = ChannelOf(voice);
    auto it = _chunks.find(sample);
    if (channel < 0 || it == _chunks.end()) {
        return false;
    }
    Mix_HaltChannel(channel);
    // The louder side sets the volume and panning lowers the other: left 0.5 and right 0.25 give
    // volume 64 of 128, then panning 255 and 128. Silence skips the division by zero.
    const float loudest = std::max(left, right);
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(loudest, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (loudest > 0.0f && left != right) {
        Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * left / loudest)),
                       static_cast<Uint8>(std::lround(255.0f * right / loudest)));
    } else {
        Mix_SetPanning(channel, 255, 255);
    }
    return Mix_PlayChannel(channel, it->second, loops) >= 0;
}

void SdlPoolMixer::Halt(int voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

bool SdlPoolMixer::IsPlaying(int voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

bool SdlPoolMixer::IsPaused(int voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Paused(channel) != 0;
}

void SdlPoolMixer::PauseAll() {
    for (int channel : _channels) {
        Mix_Pause(channel);
    }
}

void SdlPoolMixer::ResumeAll() {
    for (int channel : _channels) {
        Mix_Resume(channel);
    }
}

int SdlPoolMixer::ChannelOf(int voice) const {
    return voice >= 0 && voice < static_cast<int>(_channels.size()) ? _channels[static_cast<std::size_t>(voice)] : -1;
}

} // namespace engine
