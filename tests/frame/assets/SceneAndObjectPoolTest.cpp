// Loading a scene of the build's list by index, and the pool of plain objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../BundleFixture.h"
#include "frame/assets/BuildinSceneLoader.h"
#include "frame/assets/ObjectPool.h"
#include "game/GameManager.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"

namespace {

// Lays out two tiny scenes and a list naming them, so index 0 is First and index 1 is Second.
class SceneLoaderTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        WriteBundle("Assets/Game/GameRes/Scenes/first.prefab", R"({"name": "First", "children": [{"name": "Loader"}]})");
        WriteBundle("Assets/Game/GameRes/Scenes/second.prefab", R"({"name": "Second"})");
        WriteBundle(Quendra::BuildinSceneLoader::SCENE_LIST,
                    R"({"scenes": ["Assets/Game/GameRes/Scenes/first.prefab", "Assets/Game/GameRes/Scenes/second.prefab"]})");
        UseBundle();
    }
};

TEST_F(SceneLoaderTest, LoadReplacesTheOpenSceneOnALaterFrame) {
    ASSERT_EQ(Quendra::BuildinSceneLoader::SceneList().size(), 2u);
    engine::GameObject* first = bundle::Instantiate("Assets/Game/GameRes/Scenes/first.prefab");
    ASSERT_NE(first, nullptr);
    auto* kept = engine::GameObject::Create("Kept");
    kept->SetKeepAcrossLoads(true);
    // The loader sits inside the scene that it replaces, so its own object goes away with First;
    // the later loads need a new holder.
    auto* loader = first->Find("Loader")->AddComponent<Quendra::BuildinSceneLoader>();

    EXPECT_TRUE(loader->Load(1));
    EXPECT_NE(eng->Find("First"), nullptr) << "nothing changes inside the call";
    eng->StepFrames(3);
    EXPECT_EQ(eng->Find("First"), nullptr);
    EXPECT_NE(eng->Find("Second"), nullptr);
    EXPECT_NE(eng->Find("Kept"), nullptr);

    engine::GameObject* holder = engine::GameObject::Create("Holder");
    auto* again = holder->AddComponent<Quendra::BuildinSceneLoader>();
    testing::internal::CaptureStderr();
    // The list has two entries, so 2 is the first index past the end. A refused index returns
    // false, and the open scene stays as it is.
    EXPECT_FALSE(again->Load(2));
    EXPECT_FALSE(again->Load(-1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no scene 2"), std::string::npos);
    eng->StepFrames(3);
    EXPECT_NE(eng->Find("Second"), nullptr);
    EXPECT_TRUE(again->Load(0));
    eng->StepFrames(3);
    EXPECT_NE(eng->Find("First"), nullptr);
    EXPECT_EQ(eng->Find("Second"), nullptr);
}

TEST_F(SceneLoaderTest, AnUnreadableListLoadsNothing) {
    // The value is a string where an array is expected. The cache is cleared so that this version
    // is read and not one loaded earlier.
    WriteBundle(Quendra::BuildinSceneLoader::SCENE_LIST, R"({"scenes": "first"})");
    bundle::BundleManager::Instance().ClearCache();
    auto* go = engine::GameObject::Create("Holder");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(go->AddComponent<Quendra::BuildinSceneLoader>()->Load(0));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no list of scenes"), std::string::npos);
}

// Records what the pool's callbacks did to it: uses counts how often it was handed out, out tells
// whether it is handed out now.
struct Thing {
    int uses = 0;
    bool out = false;
};

TEST(ObjectPool, ReusesUpToItsCapacityAndRefusesADoubleRelease) {
    int gets = 0, releases = 0;
    // The first callback runs on each Get, the second on each accepted Release, and the last
    // argument is the number of idle objects the pool keeps.
    Quendra::ObjectPool<Thing> pool([&](Thing& t) { ++gets, ++t.uses, t.out = true; }, [&](Thing& t) { ++releases, t.out = false; }, 2);
    auto a = pool.Get();
    auto b = pool.Get();
    auto c = pool.Get();
    EXPECT_EQ(pool.countAll, 3);
    EXPECT_EQ(pool.countActive(), 3);
    EXPECT_EQ(pool.countInactive(), 0);
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);  // beyond the capacity of 2: dropped
    EXPECT_EQ(pool.countInactive(), 2);
    // Dropping c takes it out of countAll as well, from 3 to 2, so that countActive ends at 0.
    EXPECT_EQ(pool.countAll, 2);
    EXPECT_EQ(pool.countActive(), 0);
    // The release callback has run on c although the pool did not keep it.
    EXPECT_FALSE(c->out);

    testing::internal::CaptureStderr();
    pool.Release(b);  // already on top of the stack
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Internal error. Trying to destroy object that is already released to pool."),
              std::string::npos);
    // The refused release runs no callback and does not add b to the stack a second time.
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(pool.countInactive(), 2);

    auto again = pool.Get();  // the last one back comes out first
    EXPECT_EQ(again, b);
    EXPECT_EQ(again->uses, 2);
    EXPECT_TRUE(again->out);
    EXPECT_EQ(gets, 4);
    EXPECT_EQ(pool.countActive(), 1);
    // A null is ignored: taking b out left one idle object, and the count stays at 1.
    pool.Release(nullptr);
    EXPECT_EQ(pool.countInactive(), 1);
}

using ScoreTableTest = FrameTest;

// The score table is null until Init has run, so code that asks earlier must allow for that.
TEST_F(ScoreTableTest, TheRunningGameMakesItsScoreTableInInit) {
    auto* game = QuendraGame::GameManager::Instance();
    EXPECT_EQ(game->GetScoreCalc(), nullptr);
    game->Init();
    EXPECT_NE(game->GetScoreCalc(), nullptr);
}

}  // namespace
