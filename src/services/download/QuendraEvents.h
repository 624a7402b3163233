/*
 * Plain data for a message panel: visibility, title, content and a callback.
 */
#pragma once
#include <functional>
#include <string>

// Holder of a message-panel record; nothing creates one yet.
class QuendraEvents {
public:
    struct CommonMessagePanel {
        bool IsShow = false;
        std::string Title = "";
        std::string Content = "";
        // Does nothing but is not empty, so a default-built record's callback can be called
        // without a check.
        std::function<void()> Callback = [] {};

        CommonMessagePanel() = default;
        CommonMessagePanel(bool isShow, std::string title, std::string content, std::function<void()> callback)
            : IsShow(isShow), Title(std::move(title)), Content(std::move(content)), Callback(std::move(callback)) {}
    };
};
