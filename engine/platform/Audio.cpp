/*
 * Plays effects through SDL_mixer, loading each file on first use and keeping it by name.
 * playEffect() gives every request a new id and notes it against the voice that plays it;
 * stopEffect() looks the voice up by that id. Without a device the ids and the callbacks work the
 * same.
 */
#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <map>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 512;
constexpr int kVoices = 16;

}  // namespace

struct Audio::Device {
    ~Device() {
        // The chunks are freed while the mixer is still open. Left to the member's own destructor,
        // they would go after it had closed.
        effects.clear();
        if (!isOpen) return;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    /// Null without a device, or when the file is unusable.
    Mix_Chunk* load(std::string_view file) {
        if (const auto known = effects.find(file); known != effects.end()) return known->second.get();
        // The entry stays even if loading fails, so a bad file is not searched for at every play.
        auto& effect = effects[std::string(file)];
        const std::optional<std::string> path = files().find(file);
        if (path && isOpen) effect.reset(Mix_LoadWAV(path->c_str()));
        // Without a device nothing is decoded, so only a missing file can be noticed.
        if (!path || (isOpen && !effect)) files().reportUnusable(file);
        return effect.get();
    }

    bool isOpen = false;
    std::map<std::string, Handle<Mix_Chunk, Mix_FreeChunk>, std::less<>> effects;
    std::array<int, kVoices> idOfVoice{};
};

Audio::Audio() : device(std::make_unique<Device>()) {}

Audio::~Audio() = default;

void Audio::openDevice() {
    if (device->isOpen) return;
    // Mix_OpenAudio would start the subsystem too, but nothing would stop it again.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        device->isOpen = Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kBufferSamples) == 0;
        if (!device->isOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!device->isOpen) {
        log("no sound device; playing silently");
        return;
    }
    Mix_AllocateChannels(kVoices);
    // Drops the null entries made while there was no device, which load() would otherwise keep
    // returning.
    device->effects.clear();
}

int Audio::playEffect(std::string_view file) {
    const int id = ++lastId;
    if (Mix_Chunk* effect = device->load(file)) {
        // With every voice busy, one more clack would not be heard anyway.
        const int voice = Mix_PlayChannel(-1, effect, 0);
        // Overwrites the voice's earlier id: if id 3 played here and id 20 follows, stopEffect(3)
        // no longer halts anything.
        if (voice >= 0) device->idOfVoice[voice] = id;
    }
    if (onPlay) onPlay(id, file);
    return id;
}

void Audio::stopEffect(int id) {
    // 0 marks a voice that has not been used, so it must not count as a match.
    if (id <= 0) return;
    for (int voice = 0; voice < kVoices; ++voice) {
        if (device->idOfVoice[voice] == id) Mix_HaltChannel(voice);
    }
    if (onStop) onStop(id);
}

Audio& audio() {
    return service<Audio>();
}

}  // namespace engine
