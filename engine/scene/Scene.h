#pragma once

#include "engine/scene/Layer.h"

namespace engine {

/// The root of what is on screen; see Director::replaceScene().
class Scene : public Layer {
public:
    /// A second tag, free for the application's use.
    int subTag = kNoTag;
};

/// A new scene that holds create<T>(args...), or nothing when that fails.
template <class T, class... Args>
Scene* makeSceneWith(Args&&... args) {
    Scene* scene = make<Scene>();
    if (T* layer = create<T>(std::forward<Args>(args)...)) scene->addChild(layer);
    return scene;
}

}  // namespace engine
