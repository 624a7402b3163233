#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Image.h"

namespace Quendra::UI {

class UIWindowBase;

// Window template paths by class name, card pictures from bytes, the skin swap and the pop-up order.
class UIHelper {
public:
    // ---- template paths (filled once by the window manager)
    static void InitUIAssetPath();
    // Adds a complete pair; a class already in the map throws std::invalid_argument.
    static void AddUIPath(const std::string& uiName, const std::string& uiPath);
    // The template path of a class; none (and "[错误]: uiClassName为空..." for an empty name) otherwise.
    static std::optional<std::string> GetAssetPathByUIName(const std::string& uiClassName);
    static const std::map<std::string, std::string>& UIPaths() { return mUIPaths(); }

    // ---- card pictures, cached; the full and the small form of a card share one entry
    static engine::SpritePtr GetCardImage(int cardIndex);
    static engine::SpritePtr GetCardTinyImage(int cardIndex);
    static engine::SpritePtr GetEventCardImage(const std::string& cardName);
    static engine::SpritePtr GetEventCardTinyImage(const std::string& cardName);
    static std::string CardBytesPath(int cardIndex);
    static std::string EventCardBytesPath(const std::string& cardName);

    // ---- skin: each image's sprite swapped between its "_d" and "_l" variant for the player's skin
    static void ChangeImages(const std::vector<engine::Image*>& allImages);
    // The sprite name an image should show in a skin; the name itself when it is not swapped.
    static std::string SkinSpriteName(const std::string& spriteName, bool dark);
    // The player's dark-mode setting; light when there are no settings yet.
    static bool IsDarkMode();

    // ---- drawing order of a pop-up window
    static void PopOnWinUIHandler(UIWindowBase* popOnWin, int defualtOrder = 500, int defaultNormalOrder = 0);

private:
    static std::map<std::string, std::string>& mUIPaths();
    static std::map<int, engine::SpritePtr>& mCardsDict();
    static std::map<std::string, engine::SpritePtr>& mCardSpritesDict();
    static engine::SpritePtr MakeCardSprite(const std::string& bytesPath, int makeSize, bool tiny, bool release);
};

}  // namespace Quendra::UI
