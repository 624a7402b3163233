/*
 * Tests the instance pools, the batch loader, the atlas preload and the sprite lookup against a
 * bundle made of the project's assets and a few files written by the tests. Pool tests take
 * instances by template path, return them under the same path and read the pool's counters. Loader
 * tests start an asynchronous load and step frames until the callbacks have run. The fixture must
 * have laid out its files and switched to the bundle before a test asks for a template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../BundleFixture.h"
#include "frame/FrameTypes.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "frame/assets/BatchAssetLoader.h"
#include "frame/assets/PoolManager.h"
#include "frame/assets/PoolObject.h"
#include "frame/assets/ResPool.h"
#include "platform/bundle/BundleManager.h"
#include "platform/engine/RectTransform.h"

using Quendra::Pool::PoolManager;
using R = Quendra::ParlowConst::Res;

namespace {

// The shipped assets as the bundle, plus whatever a test writes.
class AssetsTest : public BundleTest {
protected:
    // The order matters: the copy comes first so that the rows written afterwards replace the
    // project's versions, and the bundle is put to use once its content is complete.
    void SetUp() override {
        BundleTest::SetUp();
        Quendra::RegisterFrameTypes();
        CopyProjectAssets();
        // Rows of our own: the pools are tested, not what the board puts in its rows.
        for (const char* row : {R::PREFAB_GRID_ROW, R::PREFAB_GUIDE_GRID_ROW, R::PREFAB_SCORE_ITEM})
            WriteBundle(row, R"({"rect": {"sizeDelta": [1000, 110]}, "children": [{"name": "Cell", "components": [{"type": "Image"}]}]})");
        UseBundle();
    }
    PoolManager* Pools() { return PoolManager::Instance(); }
};

using PoolManagerTest = AssetsTest;
const char* kToast = R::PREFAB_COMMON_FLOAT_TIPS;

}  // namespace

TEST_F(PoolManagerTest, TheManagerParksItsObjectFarOutside) {
    EXPECT_EQ(Pools()->transform()->position(), engine::Vector3(99999, 99999, 99999));
}

TEST_F(PoolManagerTest, AFirstTakeMakesAPoolOfTwoAndReturnsBeyondItAreDestroyed) {
    // The first take creates the pool as well as the instance, and that instance stays out of
    // countAll. Three takes therefore give a count of 2, from b and c.
    engine::GameObject* a = Pools()->Take(kToast);
    engine::GameObject* b = Pools()->Take(kToast);
    engine::GameObject* c = Pools()->Take(kToast);
    ASSERT_TRUE(a && b && c);
    auto* pool = Pools()->GetPool(kToast);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Capacity(), 2);
    EXPECT_EQ(pool->countAll(), 2);  // the first instance is not counted
    EXPECT_TRUE(Pools()->Return(kToast, a));
    EXPECT_TRUE(Pools()->Return(kToast, b));
    // The answer is true even though the pool already holds its two: the return is accepted, but c
    // is destroyed instead of kept.
    EXPECT_TRUE(Pools()->Return(kToast, c));
    EXPECT_EQ(pool->PoolItemCount(), 2);
    EXPECT_TRUE(c->IsDestroying());
    EXPECT_FALSE(a->IsDestroying());
    EXPECT_EQ(a->parent(), Pools()->gameObject());
    // A parked instance sits at the manager's own far position, because it becomes its child with
    // a zero local offset.
    EXPECT_EQ(a->transform()->localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(PoolManagerTest, ReturningTwiceOrToAnUnknownPathAnswersFalse) {
    engine::GameObject* a = Pools()->Take(kToast);
    EXPECT_TRUE(Pools()->Return(kToast, a));
    // A second return of the same object is refused and must not queue it twice, or two later
    // takes would hand out one instance to two owners.
    EXPECT_FALSE(Pools()->Return(kToast, a));
    EXPECT_EQ(Pools()->GetPool(kToast)->PoolItemCount(), 1);
    EXPECT_FALSE(Pools()->Return("Assets/Nowhere.prefab", a));
    EXPECT_FALSE(Pools()->CheckHasAsset("Assets/Nowhere.prefab"));
}

TEST_F(PoolManagerTest, TheOldestReturnedInstanceGoesOutFirst) {
    engine::GameObject* a = Pools()->Take(kToast);
    engine::GameObject* b = Pools()->Take(kToast);
    Pools()->Return(kToast, a);
    Pools()->Return(kToast, b);
    // The pool works as a queue: a went in before b, so a comes out first.
    EXPECT_EQ(Pools()->Take(kToast), a);
    EXPECT_EQ(Pools()->Take(kToast), b);
    // Taking an instance clears its recycled mark, which lets it be returned again later.
    EXPECT_FALSE(Quendra::Pool::IsRecycled(a));
}

TEST_F(PoolManagerTest, EffectsAreOffWhileTheyWaitAndOtherInstancesKeepTheirState) {
    struct Case {
        const char* path;
        bool offWhileWaiting;
    };
    // Each path has its own pool holding just the one returned instance, so the second take must
    // give the same pointer. That makes it possible to follow the active flag of one object
    // through the whole round trip.
    for (Case c : {Case{R::PREFAB_CLEAR_VFX, true}, Case{R::PREFAB_CLEAR_NUMBER, true}, Case{R::PREFAB_WIN_GOLD_SPARK, true},
                   Case{R::PREFAB_GRID_ROW, false}, Case{R::PREFAB_SCORE_ITEM, false}}) {
        SCOPED_TRACE(c.path);
        engine::GameObject* go = Pools()->Take(c.path);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->activeSelf());
        Pools()->Return(c.path, go);
        EXPECT_EQ(go->activeSelf(), !c.offWhileWaiting);
        EXPECT_EQ(Pools()->Take(c.path), go);
        EXPECT_TRUE(go->activeSelf());
    }
    // The check goes by object name and accepts the suffix that instantiating adds. The row effect
    // has a similar name but is not among those switched off.
    EXPECT_TRUE(PoolManager::NeedChangeVisible("prefab_clear_vfx(Clone)"));
    EXPECT_FALSE(PoolManager::NeedChangeVisible("prefab_clear_row_vfx"));
}

TEST_F(PoolManagerTest, ThePreloadFillsEveryPoolAndFlagsOnlyTheFirstArrival) {
    Pools()->InitPool();
    ASSERT_EQ(Pools()->poolItems.size(), 8u);
    // Right after the call the pools already exist, while their templates are still loading;
    // isInited turns true only once the loads have arrived.
    EXPECT_TRUE(Pools()->asyncLoading);
    EXPECT_FALSE(Pools()->isInited);
    for (const auto& item : Pools()->poolItems) EXPECT_TRUE(Pools()->CheckHasAsset(item.assetPath)) << item.assetPath;
    // Arrival may take several frames, so the loop stops as soon as the preload is finished and
    // gives up after 30 frames.
    for (int frame = 0; frame < 30 && !Pools()->isInited; ++frame) eng->StepFrames(1);
    EXPECT_TRUE(Pools()->isInited);
    EXPECT_FALSE(Pools()->asyncLoading);
    auto* rows = Pools()->GetPool(R::PREFAB_GRID_ROW);
    EXPECT_EQ(rows->PoolItemCount(), 12);
    EXPECT_EQ(rows->Capacity(), 96);
    EXPECT_EQ(Pools()->GetPool(R::PREFAB_CARD_MASK)->PoolItemCount(), 16);
    EXPECT_EQ(Pools()->GetPool(R::PREFAB_CLEAR_VFX)->PoolItemCount(), 2);
    // The preloaded effects wait switched off under the manager.
    for (auto* go : Pools()->gameObject()->children()) {
        if (go->name().find("prefab_clear_vfx") != std::string::npos) {
            EXPECT_FALSE(go->activeSelf());
        }
    }
    std::vector<engine::GameObject*> out;
    // Twelve rows were preloaded, so the first twelve takes use those up and the thirteenth has to
    // make a new one. Preloaded instances are not in countAll, which is why it reads 1 and not 13.
    for (int i = 0; i < 13; ++i) out.push_back(Pools()->Take(R::PREFAB_GRID_ROW));
    EXPECT_EQ(rows->countAll(), 1);
    Pools()->InitPool();  // once only
    EXPECT_EQ(Pools()->poolItems.size(), 8u);
}

TEST_F(PoolManagerTest, WhateverTheArrivalOrderOnlyTheFirstTemplateSeesTheFlag) {
    Pools()->InitPool();
    // Hand the templates in by hand, last first.
    std::vector<bool> seen;
    // No frame has been stepped since InitPool, so none of its own loads has arrived yet and the
    // calls below are the first arrivals. The list is copied so that the loop does not depend on
    // the manager's live one.
    auto items = Pools()->poolItems;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The flag is read before each hand-over. The first arrival finds it set and clears it, so
        // the later ones read false whatever their place in the list.
        seen.push_back(Pools()->asyncLoading);
        Pools()->OnOneAssetLoadComplete(it->assetPath, Quendra::AssetLoader::LoadAsset<bundle::TemplateAsset>(it->assetPath));
    }
    EXPECT_EQ(seen.front(), true);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_FALSE(seen[i]);
}

TEST_F(PoolManagerTest, AMissingTemplateMakesAPoolButNoInstance) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Pools()->Take("Assets/Game/GameRes/Prefabs/UI/prefab_missing.prefab"), nullptr);
    // The second take finds the pool left by the first one and still gets null, so callers must
    // check the result even when CheckHasAsset says true.
    EXPECT_EQ(Pools()->Take("Assets/Game/GameRes/Prefabs/UI/prefab_missing.prefab"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("prefab_missing.prefab"), std::string::npos) << err;
    EXPECT_TRUE(Pools()->CheckHasAsset("Assets/Game/GameRes/Prefabs/UI/prefab_missing.prefab"));
    EXPECT_EQ(Pools()->TakeUIWindow("Assets/Game/GameRes/Prefabs/UI/prefab_missing.prefab"), nullptr);
}

TEST_F(PoolManagerTest, WindowsAreFreshInstancesEveryTime) {
    const char* path = "Assets/Game/GameRes/Prefabs/UI/prefab_common_dialog.prefab";
    engine::GameObject* a = Pools()->TakeUIWindow(path);
    engine::GameObject* b = Pools()->TakeUIWindow(path);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Windows bypass the pools: taking one leaves no pool behind for its path.
    EXPECT_FALSE(Pools()->CheckHasAsset(path));
}

TEST_F(PoolManagerTest, EmptyObjectsComeAndGo) {
    Pools()->ClearAll();
    auto* parent = engine::GameObject::Create("Parent");
    engine::GameObject* go = Pools()->TakeEmptyObject(parent);
    EXPECT_EQ(go->parent(), parent);
    EXPECT_TRUE(go->activeSelf());
    // The returned object is switched off and moved under the manager, so it no longer depends on
    // the parent it was lent to.
    Pools()->ReturnEmptyObject(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->parent(), Pools()->gameObject());
}

// ---- batches and the atlas preload

TEST_F(AssetsTest, ABatchReportsProgressPerAssetAndCompletesOnce) {
    std::vector<std::string> events;
    auto batch = Quendra::BatchAssetLoader::Create()->LoadAsync({R::PREFAB_GRID_ROW, R::ATLAS_GAME, "Assets/None.prefab"});
    // The fraction is turned into a whole step: with three assets, 1/3 * 3 + 0.5 = 1.5 is cut to
    // 1, giving "p1". The added half keeps float error from dropping a step.
    batch->SetOnProgress([&](float f) { events.push_back("p" + std::to_string(static_cast<int>(f * 3 + 0.5f))); })
        ->SetAssetLoadComplete([&](const std::string& p, bundle::AssetPtr a) { events.push_back(p.substr(p.rfind('/') + 1) + (a ? "" : ":none")); })
        ->SetOnComplete([&] { events.push_back("done"); });
    EXPECT_TRUE(events.empty());
    testing::internal::CaptureStderr();
    eng->StepFrames(5);
    testing::internal::GetCapturedStderr();
    // For each asset the progress comes before its own callback. The missing asset still counts as
    // a step and arrives as null, so one failure does not hold up the completion.
    EXPECT_EQ(events, (std::vector<std::string>{"p1", "prefab_grid_row.prefab", "p2", "atlas_game.spriteatlas", "p3",
                                                "None.prefab:none", "done"}));
    bool completed = false;
    // An empty batch does not report completion, so a caller must not wait on one.
    Quendra::BatchAssetLoader::Create()->LoadAsync({})->SetOnComplete([&] { completed = true; });
    eng->StepFrames(5);
    EXPECT_FALSE(completed);
}

TEST_F(AssetsTest, TheAtlasPreloadCallsBackHalfASecondAfterTheLastAtlas) {
    double calledAt = -1;
    int calls = 0;
    double t0 = eng->time().time;
    Quendra::AssetLoader::PreloadSpriteAtlas([&] {
        ++calls;
        calledAt = eng->time().time;
    });
    // After 0.3 s the atlases are in the pool already, but the half second of delay is still
    // running.
    eng->StepSeconds(0.3);
    EXPECT_EQ(calls, 0);
    for (auto& p : Quendra::AssetLoader::LightModeAtlasSprites) EXPECT_TRUE(Quendra::ResPool::Contains(p)) << p;
    eng->StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    // One frame for the loads plus the delay gives about 0.517 s; three frames of slack allow for
    // the step size.
    EXPECT_NEAR(calledAt - t0, 0.5 + 1.0 / 60.0, 3.0 / 60.0);  // the loads arrive on the next frame

    // Everything already loaded: still half a second.
    calls = 0;
    t0 = eng->time().time;
    Quendra::AssetLoader::PreloadSpriteAtlas([&] {
        ++calls;
        calledAt = eng->time().time;
    });
    eng->StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt - t0, 0.5, 2.0 / 60.0);
}

TEST_F(AssetsTest, SpritesAreFoundInTheThreeAtlasesInOrder) {
    // The trophy atlas gets one name that the homepage atlas also has and one found nowhere else.
    // The first shows the order of the search, the second that the search gets as far as this
    // atlas. The cache is cleared so that the new file is read.
    WriteBundle("Assets/Game/GameRes/Atlas/atlas_trophy.spriteatlas",
                R"({"sprites": {"tex_hint_1": {"color": "#FF0000FF"}, "only_in_trophy": {}}})");
    bundle::BundleManager::Instance().ClearCache();
    // The name may carry its file extension; the lookup finds the sprite all the same.
    auto hint = Quendra::AssetLoader::LoadSprite("tex_hint_1.png");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->atlasPath, R::ATLAS_HOMEPAGE_W);  // the homepage atlas answers first
    auto trophy = Quendra::AssetLoader::LoadSprite("only_in_trophy");
    ASSERT_TRUE(trophy);
    EXPECT_EQ(trophy->atlasPath, R::ATLAS_TROPHY);
    EXPECT_TRUE(Quendra::AssetLoader::LoadSprite("tex_select_grid_d"));
    EXPECT_FALSE(Quendra::AssetLoader::LoadSprite("tex_nothing"));
    // A named atlas is asked first.
    auto fromGame = Quendra::AssetLoader::LoadSprite("tex_diff_1", R::ATLAS_GAME);
    ASSERT_TRUE(fromGame);
    EXPECT_EQ(fromGame->atlasPath, R::ATLAS_GAME);
    EXPECT_EQ(Quendra::ResPool::Get<bundle::SpriteAtlasAsset>("Assets/Not/Stored.spriteatlas"), nullptr);
}

TEST_F(AssetsTest, EveryNamedSpriteComesInBothSkins) {
    for (const auto& path : Quendra::AssetLoader::LightModeAtlasSprites) {
        auto atlas = Quendra::AssetLoader::LoadAsset<bundle::SpriteAtlasAsset>(path);
        ASSERT_NE(atlas, nullptr) << path;
        for (const auto& name : atlas->SpriteNames()) {
            // The length test comes first because size() - 2 would wrap around on a shorter name.
            if (name.size() < 3 || name[name.size() - 2] != '_') continue;
            char skin = name.back();
            if (skin != 'd' && skin != 'l') continue;
            // Only the last letter is swapped: "tex_select_grid_d" must have "tex_select_grid_l"
            // beside it, and the other way round.
            std::string other = name.substr(0, name.size() - 1) + (skin == 'd' ? 'l' : 'd');
            EXPECT_TRUE(atlas->HasSprite(other)) << name << " has no " << other;
        }
    }
}
