/*
 * Fills the engine's type registry with the components of the frame code, adds two sorting layers
 * and installs the clip lookup for audio sources. Types with a RegisterType of their own are
 * registered through it; the rest are named here directly.
 */
#include "FrameTypes.h"

#include "AnimatedProgressbar.h"
#include "CustomParam.h"
#include "GameEntry.h"
#include "LoadingPage.h"
#include "I18NText.h"
#include "frame/assets/AssetLoader.h"
#include "frame/assets/AtlasLoader.h"
#include "frame/assets/PoolManager.h"
#include "frame/assets/PoolObject.h"
#include "frame/sound/SoundManager.h"
#include "frame/ui/CommonFloatTipsUI.h"
#include "frame/ui/CommonTipsDialog.h"
#include "frame/ui/FlyCoinItem.h"
#include "frame/ui/PanelAdapterBase.h"
#include "frame/ui/UIDepthSetting.h"
#include "frame/ui/UILayerManager.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/ViewportAdjust.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Ui.h"

namespace Quendra {

void RegisterFrameTypes() {
    engine::RegisterUiComponents();
    auto& reg = engine::TypeRegistry::Instance();

    // Pop-ups draw above the windows of the default layer, flying rewards above both.
    engine::SortingLayers::Register("Normal");
    engine::SortingLayers::Register("Tile");

    CustomParam::RegisterType();
    // I18NText also registers itself during static initialisation, so this call may be a repeat.
    I18NText::RegisterType();
    AnimatedProgressbar::RegisterType();
    LoadingPage::RegisterType();
    GameEntry::RegisterType();

    UI::UIManager::RegisterType();
    UI::UILayerManager::RegisterType();
    // The string is the name the type is known by in the registry; renaming it breaks whatever
    // looks the type up by the old name.
    reg.Register<UI::UIStackManager>("UIStackManager");
    reg.Register<UI::UIAnimManager>("UIAnimManager");
    UI::RegisterWindowType<UI::UIWindowBase>();
    UI::CommonTipsDialog::RegisterType();
    UI::CommonFloatTipsUI::RegisterType();
    UI::UIDepthSetting::RegisterType();
    UI::ViewportAdjust::RegisterType();
    UI::PanelAdapterBase::RegisterType();
    UI::AutoSetAnchorPosForIphonex::RegisterType();
    UI::FlyCoinItem::RegisterType();

    reg.Register<AtlasLoader>("AtlasLoader");
    // Only isRecycled is exposed as a field here; the atlas loader and the pool manager are
    // registered without fields.
    reg.Register<Pool::PoolObject>("PoolObject").Field("isRecycled", &Pool::PoolObject::isRecycled);
    reg.Register<Pool::PoolManager>("PoolManager");
    SoundManager::RegisterType();

    // Audio sources given a clip by asset path find its file through the bundle.
    engine::AudioSource::SetClipResolver([](const std::string& assetPath) -> engine::AudioClipPtr {
        auto asset = AssetLoader::LoadAsset<bundle::AudioClipAsset>(assetPath);
        // The asset is tested before it is dereferenced, so a path that loads nothing gives the
        // audio source a null clip.
        return asset ? SoundManager::ClipOf(assetPath, *asset) : nullptr;
    });
}

}  // namespace Quendra
