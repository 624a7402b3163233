#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace backend {

// Adds what one kind of component shows ("text", "sprite", "color", ...) to an object's dump entry.
using DumpProbe = std::function<void(const engine::GameObject& go, nlohmann::ordered_json& entry)>;
void AddDumpProbe(DumpProbe probe);

// Every object in draw order (top-level objects in order, each tree depth-first, parents before
// children), inactive ones included, with the first match for `tap`.
std::vector<engine::GameObject*> ObjectsInDrawOrder(engine::Engine& eng);

// The scene as JSON: {"frame", "time", "objects": [{"path", "name", "active", "rect": [x, y, w, h], ...}]}
// with rects in canvas units and what the probes add.
nlohmann::ordered_json DumpScene(engine::Engine& eng);
// Writes DumpScene to a file (folders made as needed); false and the reason in `error` when it cannot.
bool WriteSceneDump(engine::Engine& eng, const std::string& file, std::string& error);

}  // namespace backend
