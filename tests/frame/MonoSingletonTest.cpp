/*
 * Checks the life of component singletons: found in the scene or made on first use, kept across
 * scene loads, and gone after the quit. Instance() is the common entry, and the small classes
 * below record which hooks ran on the object it returned. The creator's path lookup is also tested
 * directly, because a class with a path attribute is placed by path. Singleton state outlives a
 * single object, so the last test resets the registry before it builds a new engine.
 */
#include "FrameFixture.h"
#include "frame/MonoSingleton.h"

using Quendra::MonoSingleton;
using Quendra::MonoSingletonCreator;

namespace {

// The created count tells how often the creation hook ran on this very object; configured is a
// mark by which a test recognises a component it placed itself.
class TestManager : public MonoSingleton<TestManager> {
public:
    ENGINE_COMPONENT(TestManager)
    void OnSingletonCreate() override { ++created; }
    int created = 0;
    int configured = 0;
};

class PathManager : public MonoSingleton<PathManager> {
public:
    ENGINE_COMPONENT(PathManager)
    static constexpr Quendra::MonoSingletonPath MonoSingletonPathAttribute{"Managers/Audio"};
};

class QuitWatcher : public MonoSingleton<QuitWatcher> {
public:
    ENGINE_COMPONENT(QuitWatcher)
    void OnApplicationQuit() override {
        // The override replaces the base handler, so it must pass the call on; the quit test
        // expects Instance() to return null afterwards.
        ++quits;
        MonoSingleton<QuitWatcher>::OnApplicationQuit();
    }
    // Static, so the count can still be read once the component is destroyed. It also lasts from
    // test to test, which is why the quit test sets it to zero first.
    static inline int quits = 0;
};

using MonoSingletonTest = FrameTest;

}  // namespace

TEST_F(MonoSingletonTest, MadeFromNothingOnTopLevelObjectNamedAfterClass) {
    TestManager* m = TestManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(TestManager::Instance(), m);
    EXPECT_EQ(m->created, 1);
    engine::GameObject* go = m->gameObject();
    EXPECT_EQ(go->name(), "TestManager");
    EXPECT_EQ(go->parent(), nullptr);
    EXPECT_TRUE(go->keepAcrossLoads());
    eng->UnloadScene();
    EXPECT_EQ(TestManager::Instance(), m);  // kept across scene loads
}

TEST_F(MonoSingletonTest, ComponentPlacedInSceneIsTaken) {
    engine::GameObject* scene = engine::GameObject::Create("Scene");
    engine::GameObject* holder = engine::GameObject::Create("Holder", scene);
    TestManager* placed = holder->AddComponent<TestManager>();
    placed->configured = 42;
    // Counted after the holder and its component exist, so an equal count later proves that
    // Instance() adopted the placed one.
    std::size_t objects = eng->ObjectCount();

    TestManager* m = TestManager::Instance();
    EXPECT_EQ(m, placed);
    EXPECT_EQ(m->configured, 42);
    // The hook runs on adoption too, not only when the singleton makes its own object.
    EXPECT_EQ(m->created, 1);
    EXPECT_EQ(eng->ObjectCount(), objects);  // nothing new was made
}

TEST_F(MonoSingletonTest, DestroyedComponentCountsAsNone) {
    TestManager* first = TestManager::Instance();
    engine::DestroyImmediate(first->gameObject());
    TestManager* second = TestManager::Instance();
    ASSERT_NE(second, nullptr);
    // The count belongs to the object, so 1 here means a new component that went through the hook
    // once.
    EXPECT_EQ(second->created, 1);
    EXPECT_EQ(second->gameObject()->name(), "TestManager");
}

TEST_F(MonoSingletonTest, AfterQuitNoneAndNothingMade) {
    QuitWatcher::quits = 0;
    QuitWatcher* w = QuitWatcher::Instance();
    ASSERT_NE(w, nullptr);
    eng->Quit();
    EXPECT_EQ(QuitWatcher::quits, 1);
    EXPECT_EQ(QuitWatcher::Instance(), nullptr);
    eng->Step(0.016);  // the deferred destruction runs
    EXPECT_EQ(eng->Find("QuitWatcher"), nullptr);

    // A class never used before the quit is not made after it either.
    std::size_t objects = eng->ObjectCount();
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_EQ(eng->ObjectCount(), objects);
}

// Both levels of the path are made on demand: the component sits on "Audio", and its top object
// "Managers" carries the keep flag.
TEST_F(MonoSingletonTest, ClassWithPathLivesUnderThatPath) {
    PathManager* p = PathManager::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->Path(), "Managers/Audio");
    EXPECT_TRUE(eng->Find("Managers")->keepAcrossLoads());
}

TEST_F(MonoSingletonTest, FindSceneObjectByPath) {
    engine::GameObject* root = engine::GameObject::Create("UIRoot");
    engine::GameObject* normal = engine::GameObject::Create("Normal", root);

    // Empty or missing paths give none, whatever build says.
    for (bool build : {false, true}) {
        EXPECT_EQ(MonoSingletonCreator::FindSceneObject("", build, true), nullptr);
        EXPECT_EQ(MonoSingletonCreator::FindSceneObject("/", build, true), nullptr);
        // The overload for a path already split into parts gets no parts at all.
        EXPECT_EQ(MonoSingletonCreator::FindSceneObject(nullptr, {}, 0, build, true), nullptr);
    }
    EXPECT_EQ(MonoSingletonCreator::FindSceneObject("UIRoot/Normal", false, false), normal);
    EXPECT_EQ(MonoSingletonCreator::FindSceneObject("UIRoot/Missing", false, false), nullptr);

    // The existing UIRoot and Normal are reused and only Popups is added below them, so the keep
    // request changes nothing on the old root.
    engine::GameObject* built = MonoSingletonCreator::FindSceneObject("UIRoot/Normal/Popups", true, true);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->parent(), normal);
    EXPECT_FALSE(root->keepAcrossLoads());  // only a newly made first object is kept

    engine::GameObject* fresh = MonoSingletonCreator::FindSceneObject("Fresh/Child", true, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->parent()->keepAcrossLoads());
    EXPECT_FALSE(fresh->keepAcrossLoads());
}

TEST_F(MonoSingletonTest, UnitTestModeDisposeTearsDownChainAtOnce) {
    MonoSingletonCreator::IsUnitTestMode = true;
    PathManager* p = PathManager::Instance();
    ASSERT_NE(p, nullptr);
    // In this mode the top object is not marked to be kept, unlike in
    // ClassWithPathLivesUnderThatPath.
    EXPECT_FALSE(eng->Find("Managers")->keepAcrossLoads());
    p->Dispose();
    EXPECT_EQ(eng->Find("Managers"), nullptr);  // gone without waiting for the frame end
}

TEST_F(MonoSingletonTest, TeardownForTestsForgetsInstanceAndQuit) {
    TestManager* m = TestManager::Instance();
    ASSERT_NE(m, nullptr);
    eng->Quit();
    EXPECT_EQ(TestManager::Instance(), nullptr);
    Quendra::SingletonRegistry::ResetAllForTests();
    // The old engine is destroyed before the next is constructed; a plain assignment would have
    // both alive for a moment.
    eng.reset();
    eng = std::make_unique<engine::Engine>();  // the next run of the game
    TestManager* again = TestManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->created, 1);
}
