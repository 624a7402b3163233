/*
 * Checks how atlas requests are answered, using the project's own resource folder as the bundle. A
 * request for an atlas outside the pool is answered some frames later and leaves the atlas in the
 * pool, so the next request is answered inside the call. Failed loads and a disabled loader give
 * no answer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../FrameFixture.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AtlasLoader.h"
#include "frame/assets/ResPool.h"
#include "platform/bundle/BundleManager.h"

using Quendra::AtlasLoader;
using R = Quendra::ParlowConst::Res;

namespace {

class AtlasLoaderTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The bundle manager is a shared instance, so its cache is emptied here and again in
        // TearDown to keep assets from passing between tests.
        bundle::BundleManager::Instance().Init(std::string(QUENDRA_SOURCE_DIR) + "/res");
        bundle::BundleManager::Instance().ClearCache();
        loader = engine::GameObject::Create("AtlasLoader")->AddComponent<AtlasLoader>();
    }
    void TearDown() override {
        FrameTest::TearDown();
        bundle::BundleManager::Instance().ClearCache();
    }
    AtlasLoader* loader = nullptr;
};

}  // namespace

TEST_F(AtlasLoaderTest, AnAtlasNotInThePoolArrivesLaterAndIsKept) {
    EXPECT_TRUE(loader->gameObject()->keepAcrossLoads());
    std::shared_ptr<bundle::SpriteAtlasAsset> got;
    EXPECT_TRUE(loader->RequestAtlas("atlas_game", [&](auto a) { got = a; }));
    EXPECT_EQ(got, nullptr);
    eng->StepFrames(2);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->HasSprite("tex_select_grid_l"));
    EXPECT_TRUE(Quendra::ResPool::Contains(R::ATLAS_GAME));
    // Now in the pool: the answer comes at once.
    std::shared_ptr<bundle::SpriteAtlasAsset> again;
    loader->RequestAtlas("atlas_game", [&](auto a) { again = a; });
    EXPECT_EQ(again, got);
}

TEST_F(AtlasLoaderTest, AFailedLoadGivesNoAnswerAndADisabledLoaderTakesNoRequest) {
    int answers = 0;
    testing::internal::CaptureStderr();
    // The request itself is accepted; the failure shows only as a callback that does not come and
    // a path absent from the pool.
    loader->RequestAtlas("atlas_nowhere", [&](auto) { ++answers; });
    eng->StepFrames(2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(Quendra::ResPool::Contains(AtlasLoader::AtlasPath("atlas_nowhere")));
    loader->SetEnabled(false);
    // The false result tells the caller that no callback will follow.
    EXPECT_FALSE(loader->RequestAtlas("atlas_game", [&](auto) { ++answers; }));
    eng->StepFrames(2);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(AtlasLoader::AtlasPath("atlas_trophy"), R::ATLAS_TROPHY);
}
