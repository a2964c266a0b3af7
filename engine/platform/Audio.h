#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

/// Sound effects. Without a sound device everything works, silently.
class Audio {
public:
    Audio();
    ~Audio();

    /// The runtime calls this when it has a window.
    void openDevice();

    /// Plays the file once and answers an id above 0. A file that is missing or corrupt is reported to
    /// files().
    int playEffect(std::string_view file);
    /// Harmless for an id that has finished or never was.
    void stopEffect(int id);

    /// For tests: hears every effect that is started or stopped.
    std::function<void(int id, std::string_view file)> onPlay;
    std::function<void(int id)> onStop;

private:
    struct Device;
    std::unique_ptr<Device> device;
    int lastId = 0;
};

Audio& audio();

}  // namespace engine
