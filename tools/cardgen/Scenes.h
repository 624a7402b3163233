#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

namespace cardgen {

// The look of one seasonal event: its name, the title on its pictures, its colours and its motif.
struct EventTheme {
    std::string eventName;
    std::string title;
    Rgba skyTop, skyBottom, ground, accent1, accent2, accent3;
    int motif;
};

const std::vector<EventTheme>& Themes();

// 890 x 890: the card picture of a card index (0, 1, 2), each card its own scene of the theme.
Canvas DrawCard(const EventTheme& theme, int cardIndex);
// 240 x 240 round badge for the home page, in the dark or light skin.
Canvas DrawEntryIcon(const EventTheme& theme, bool dark);
// 720 x 400 banner of the event for its start and end pop-ups.
Canvas DrawEndPicture(const EventTheme& theme);

}  // namespace cardgen
