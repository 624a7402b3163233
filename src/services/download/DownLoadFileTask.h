#pragma once
#include <functional>
#include <string>

// One file to fetch into a target path, with its own callbacks and progress.
class DownLoadFileTask {
public:
    DownLoadFileTask(std::string url_, std::string targetPath_) : url(std::move(url_)), targetPath(std::move(targetPath_)) {}

    std::string url;
    std::string targetPath;
    std::function<void()> downFailCallBack;
    std::function<void()> downCompletedCallBack;
    float downloadProgress = 0;
};
