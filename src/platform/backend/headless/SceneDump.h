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

// The same objects, each with its unique path: a sibling that shares its name with earlier siblings gets
// its index among them ("Board/Row[4]/Cell"); the first keeps the plain name.
std::vector<std::pair<engine::GameObject*, std::string>> ObjectsWithPaths(engine::Engine& eng);

// What the dump says of one object (its UI fields and what the probes add), with the given path.
nlohmann::ordered_json DumpObject(const engine::GameObject& go, const std::string& path);

// The scene as JSON: {"frame", "time", "objects": [{"path" (unique), "name", "active", "rect": [x, y, w, h], ...}]}
// with rects in canvas units and what the probes add.
nlohmann::ordered_json DumpScene(engine::Engine& eng);
// Writes DumpScene to a file (folders made as needed); false and the reason in `error` when it cannot.
bool WriteSceneDump(engine::Engine& eng, const std::string& file, std::string& error);

}  // namespace backend
