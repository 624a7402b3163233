/*
 * Resolves a "/"-separated path to a scene object, building the absent steps when asked, so that
 * component singletons can be placed under it. The path is split into names; the first is looked
 * up among the active objects of the whole scene, and each later one among the children of the
 * step before.
 */
#include <deque>

#include "MonoSingleton.h"

namespace Quendra {

namespace {
// An active object of that name anywhere in the scene, nearest the top first.
engine::GameObject* FindActiveByName(const std::string& name) {
    // The queue makes the search breadth first. An inactive or dying object is never queued, so
    // its whole subtree is left out as well.
    std::deque<engine::GameObject*> open;
    for (engine::GameObject* r : engine::Engine::Current().roots())
        if (r->activeInHierarchy() && !r->IsDestroying()) open.push_back(r);
    while (!open.empty()) {
        engine::GameObject* go = open.front();
        open.pop_front();
        if (go->name() == name) return go;
        for (engine::GameObject* ch : go->children())
            if (ch->activeInHierarchy() && !ch->IsDestroying()) open.push_back(ch);
    }
    return nullptr;
}
}  // namespace

engine::GameObject* MonoSingletonCreator::FindSceneObject(const std::string& path, bool build, bool dontDestroy) {
    if (path.empty()) return nullptr;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // Empty pieces are dropped: "/Managers//Audio/" gives "Managers" and "Audio".
        if (slash > start) segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (segments.empty()) return nullptr;
    return FindSceneObject(nullptr, segments, 0, build, dontDestroy);
}

engine::GameObject* MonoSingletonCreator::FindSceneObject(engine::GameObject* root,
                                                          const std::vector<std::string>& subPath, int index,
                                                          bool build, bool dontDestroy) {
    if (index < 0) return nullptr;
    for (std::size_t i = static_cast<std::size_t>(index); i < subPath.size(); ++i) {
        const std::string& segment = subPath[i];
        engine::GameObject* found = root ? root->FindChild(segment) : FindActiveByName(segment);
        if (!found && build) {
            found = engine::GameObject::Create(segment, root);
            // Only a newly made top object is marked; an object that was found keeps its own
            // setting.
            if (!root && dontDestroy && !IsUnitTestMode) found->SetKeepAcrossLoads(true);
        }
        if (!found) return nullptr;
        root = found;
    }
    return root;
}

}  // namespace Quendra
