/*
 * Looks up window templates by class name, builds and caches card sprites from picture bytes,
 * swaps images between skin variants and sets a pop-up's canvas order. InitUIAssetPath has to fill
 * the path map before GetAssetPathByUIName can find anything. The card getters share one path:
 * look in the cache, else build with MakeCardSprite and store the result. The maps live in
 * RunLong, which empties them when the singleton registry runs its hook.
 */
#include "UIHelper.h"

#include <stdexcept>

#include "UIAssetPathConfig.h"
#include "UIWindowBase.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/SingletonRegistry.h"
#include "frame/assets/AssetLoader.h"
#include "platform/bundle/PictureInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "profile/UserProxy.h"

namespace Quendra::UI {

namespace {
// Static state kept for the run; tests that restart the game start from empty caches.
template <class Map>
Map& RunLong() {
    // There is one map for each Map type, not for each caller. The three accessors below stay
    // apart only because their map types differ; a further cache of an existing type would share
    // its entries.
    static Map map;
    static bool armed = false;
    if (!armed) {
        armed = true;
        SingletonRegistry::Add([] {
            map.clear();
            // Cleared so that the next use registers the hook again. The map itself is emptied,
            // not replaced, so references to it stay valid.
            armed = false;
        });
    }
    return map;
}
}  // namespace

std::map<std::string, std::string>& UIHelper::mUIPaths() { return RunLong<std::map<std::string, std::string>>(); }
std::map<int, engine::SpritePtr>& UIHelper::mCardsDict() { return RunLong<std::map<int, engine::SpritePtr>>(); }
std::map<std::string, engine::SpritePtr>& UIHelper::mCardSpritesDict() {
    return RunLong<std::map<std::string, engine::SpritePtr>>();
}

void UIHelper::InitUIAssetPath() {
    // Meant to run once: on a second run each class already in the map is logged as configured
    // twice and keeps its path.
    auto cfg = ScriptableObjectManager::Instance()->GetUIPathConfig();
    if (!cfg) return;
    for (const auto& pair : cfg->pathList) {
        try {
            AddUIPath(pair.uiBaseClassName, pair.uiTemplatePath);
        } catch (const std::invalid_argument& e) {
            // A repeated class keeps its first path, so one bad line does not stop the windows.
            engine::LogError("UIAssetPathConfig: ", e.what());
        }
    }
}

void UIHelper::AddUIPath(const std::string& uiName, const std::string& uiPath) {
    if (uiName.empty() || uiPath.empty()) return;
    auto& paths = mUIPaths();
    if (paths.count(uiName)) throw std::invalid_argument("the window class " + uiName + " is configured twice");
    paths.emplace(uiName, uiPath);
}

std::optional<std::string> UIHelper::GetAssetPathByUIName(const std::string& uiClassName) {
    if (uiClassName.empty()) {
        LogManager::LogError("[错误]: uiClassName为空...");
        return std::nullopt;
    }
    auto& paths = mUIPaths();
    auto it = paths.find(uiClassName);
    if (it == paths.end()) return std::nullopt;
    return it->second;
}

std::string UIHelper::CardBytesPath(int cardIndex) {
    return std::string("Assets/Game/GameRes/Textures") + "/Cards/tex_card_" + std::to_string(cardIndex) + ".bytes";
}

std::string UIHelper::EventCardBytesPath(const std::string& cardName) {
    return "Assets/Game/GameRes/Textures/Cards/" + cardName + ".bytes";
}

engine::SpritePtr UIHelper::MakeCardSprite(const std::string& bytesPath, int makeSize, bool tiny, bool release) {
    auto bytes = AssetLoader::LoadAsset<bundle::BytesAsset>(bytesPath);
    if (!bytes) return nullptr;
    auto tex = std::make_shared<engine::Texture>();
    tex->name = bytesPath;
    // Provisional; the size read from the picture replaces it below, so the 890 and 360 the
    // getters pass do not decide the sprite's final size.
    tex->width = makeSize;
    tex->height = makeSize;
    int w = 0, h = 0;
    if (bundle::ReadPictureSize(bytes->bytes.data(), bytes->bytes.size(), w, h) == bundle::PictureFormat::Unknown) {
        engine::LogError("UIHelper: ", bytesPath, " is not a PNG or JPEG picture");
        return nullptr;
    }
    // Decoding gives the texture the picture's own size.
    tex->width = w;
    tex->height = h;
    // The texture receives the bytes still encoded; only the picture's size has been read so far.
    tex->encoded = bytes->bytes;
    if (tiny) {
        tex->bilinear = true;
        tex->clampWrap = true;
    }
    // Comes after the last use of the loaded bytes. GetCardImage passes false and keeps the asset
    // loaded; the other getters let it go.
    if (release) AssetLoader::ReleaseAsset(bytesPath);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = bytesPath;
    sprite->shape = engine::SpriteShape::Picture;
    sprite->texture = tex;
    // The region spans the whole picture, and the pivot below is its centre.
    sprite->region = engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    sprite->size = {static_cast<float>(w), static_cast<float>(h)};
    sprite->pivot = {0.5f, 0.5f};
    return sprite;
}

engine::SpritePtr UIHelper::GetCardImage(int cardIndex) {
    auto& cache = mCardsDict();
    if (auto it = cache.find(cardIndex); it != cache.end()) return it->second;
    auto s = MakeCardSprite(CardBytesPath(cardIndex), 890, false, false);
    // Only a success is cached, so a card that failed to load is tried again on the next request.
    if (s) cache[cardIndex] = s;
    return s;
}

engine::SpritePtr UIHelper::GetCardTinyImage(int cardIndex) {
    auto& cache = mCardsDict();
    // Whichever form of a card is asked for first fills the entry, and the other form then gets
    // that same sprite.
    if (auto it = cache.find(cardIndex); it != cache.end()) return it->second;
    auto s = MakeCardSprite(CardBytesPath(cardIndex), 360, false, true);
    if (s) cache[cardIndex] = s;
    return s;
}

engine::SpritePtr UIHelper::GetEventCardImage(const std::string& cardName) {
    if (cardName.empty()) return nullptr;  // no running event: no card to show
    auto& cache = mCardSpritesDict();
    if (auto it = cache.find(cardName); it != cache.end()) return it->second;
    auto s = MakeCardSprite(EventCardBytesPath(cardName), 890, false, true);
    if (s) cache[cardName] = s;
    return s;
}

engine::SpritePtr UIHelper::GetEventCardTinyImage(const std::string& cardName) {
    if (cardName.empty()) return nullptr;
    // Event cards are keyed by name in a map of their own, so they cannot collide with the
    // numbered cards.
    auto& cache = mCardSpritesDict();
    if (auto it = cache.find(cardName); it != cache.end()) return it->second;
    auto s = MakeCardSprite(EventCardBytesPath(cardName), 360, true, true);
    if (s) cache[cardName] = s;
    return s;
}

bool UIHelper::IsDarkMode() {
    // Checked first, so the facade is asked for only once one exists.
    if (!mvc::Facade::HasInstance()) return false;
    auto* facade = GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    return user && user->DarkMode();
}

namespace {
std::string StripClone(std::string name) {
    // Removes every "(Clone)", seven characters long, wherever it stands in the name.
    for (auto at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) name.erase(at, 7);
    return name;
}
}  // namespace

std::string UIHelper::SkinSpriteName(const std::string& spriteName, bool dark) {
    std::string name = StripClone(spriteName);
    auto endsWith = [&](const char* suffix) {
        std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    if (!endsWith("_d") && !endsWith("_l") && !endsWith("_z")) return name;
    // Already in the wanted skin, so the name is returned without its clone marks.
    if ((dark && endsWith("_d")) || (!dark && endsWith("_l"))) return name;
    char from = dark ? 'l' : 'd';
    char to = dark ? 'd' : 'l';
    // Searching from the end hits the suffix letter first: in dark mode "bg_l" has its last 'l' at
    // index 3 and becomes "bg_d".
    if (auto at = name.rfind(from); at != std::string::npos) name[at] = to;
    return name;
}

void UIHelper::ChangeImages(const std::vector<engine::Image*>& allImages) {
    bool dark = IsDarkMode();
    for (engine::Image* image : allImages) {
        if (engine::IsNull(image) || !image->sprite()) continue;
        const std::string& current = image->sprite()->name;
        std::string wanted = SkinSpriteName(current, dark);
        // SkinSpriteName strips clone marks, so the current name is stripped as well; otherwise a
        // cloned sprite would seem to need a swap and be loaded again.
        if (wanted == StripClone(current)) continue;
        engine::SpritePtr sprite = AssetLoader::LoadSprite(wanted);
        // Without a variant in the other skin, the image keeps the sprite it has.
        if (!sprite) continue;
        image->SetSprite(sprite);
        // Variants may differ in size, so a simple image takes the new one's; other image types
        // keep their laid-out size.
        if (image->type == engine::ImageType::Simple) image->SetNativeSize();
    }
}

void UIHelper::PopOnWinUIHandler(UIWindowBase* popOnWin, int defualtOrder, int defaultNormalOrder) {
    (void)defualtOrder;  // for a pop-up above an open winning window; none is chosen yet
    // Without a window or its object there is nothing to order, so the call does nothing.
    if (engine::IsNull(popOnWin) || !popOnWin->gameObject()) return;
    auto* canvas = popOnWin->gameObject()->GetOrAddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "Normal";
    canvas->sortingOrder = defaultNormalOrder;
}

}  // namespace Quendra::UI
