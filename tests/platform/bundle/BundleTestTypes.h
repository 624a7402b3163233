/*
 * Gives template tests their shared fixtures: components with registered fields, a scratch folder
 * for bundle files, a guard that redirects the bundle manager, and a splitter for captured stderr.
 * A test registers the component types, points the manager at a root, then instantiates templates
 * that name those types. The registry and the manager are process-wide singletons, so what one
 * test sets stays for the next unless a scope object puts it back.
 */
#pragma once
// Small component types for template tests, registered by the tests themselves.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "platform/bundle/BundleManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TypeRegistry.h"

namespace testtypes {

enum class Layer { GameUI = 0, Fixed = 1, Normal = 2, TopBar = 3, Upper = 4, PopUp = 5 };

struct TestImage : engine::Component {
    ENGINE_COMPONENT(TestImage)
    engine::Color color = engine::Color::White();
    engine::SpritePtr sprite;
    float fill = 1;
};

struct TestWindow : engine::Component {
    ENGINE_COMPONENT(TestWindow)
    std::string title;
    int posZ = 0;
    Layer uiType = Layer::GameUI;
    std::vector<int> items;
    TestImage* bgMask = nullptr;
    engine::GameObject* uiRoot = nullptr;
    engine::RectTransform* topRectTrans = nullptr;
    engine::GameObject* self = nullptr;
    engine::GameObject* okButton = nullptr;
    // What Awake saw, to show that fields and references were set before it ran.
    int awakeCount = 0;
    bool awakeSawReferences = false;
    std::string awakeSawTitle;
    void Awake() override {
        ++awakeCount;
        // Covers two of the pointers, so a template must set both bgMask and uiRoot for this to
        // turn true.
        awakeSawReferences = bgMask && uiRoot;
        awakeSawTitle = title;
    }
};

// Maps the keys used in template files to members. The awake records are left out, so a template
// cannot set them.
inline void RegisterTestTypes() {
    auto& reg = engine::TypeRegistry::Instance();
    reg.Register<TestImage>("TestImage").Field("color", &TestImage::color).Field("sprite", &TestImage::sprite).Field("fill", &TestImage::fill);
    reg.Register<TestWindow>("TestWindow")
        .Field("title", &TestWindow::title)
        .Field("posZ", &TestWindow::posZ)
        .Field("uiType", &TestWindow::uiType)
        .Field("items", &TestWindow::items)
        .Field("bgMask", &TestWindow::bgMask)
        .Field("uiRoot", &TestWindow::uiRoot)
        .Field("topRectTrans", &TestWindow::topRectTrans)
        .Field("self", &TestWindow::self)
        .Field("okButton", &TestWindow::okButton);
}

// A scratch folder, removed at the end.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quendra-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy. If it
        // fails, mPath stays empty and the destructor removes nothing.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) mPath = buf.data();
    }
    ~TempDir() {
        // With an error_code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    const std::string& path() const { return mPath; }
    void Write(const std::string& rel, const std::string& content) const {
        auto p = std::filesystem::path(mPath) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

private:
    std::string mPath;
};

// Points the bundle manager at a folder for one test and puts it back afterwards.
class BundleRootScope {
public:
    // The old root is read in the initializer list, before Init replaces it. The cache is cleared
    // on both switches because tests reuse paths such as Assets/Bad/t.prefab in different folders.
    explicit BundleRootScope(const std::string& root) : mPrevious(bundle::BundleManager::Instance().root()) {
        bundle::BundleManager::Instance().Init(root);
        bundle::BundleManager::Instance().ClearCache();
    }
    ~BundleRootScope() {
        bundle::BundleManager::Instance().Init(mPrevious);
        bundle::BundleManager::Instance().ClearCache();
    }

private:
    std::string mPrevious;
};

inline std::string SampleBundle() { return std::string(QUENDRA_SOURCE_DIR) + "/tests/data"; }

// Lines written to stderr, without empty ones.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // For "a\n\nb" start moves 0, 2, 3: "a" is kept, the empty line is dropped, and "b" ends the
    // loop because no newline follows it.
    while (start < text.size()) {
        auto nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty()) out.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace testtypes
