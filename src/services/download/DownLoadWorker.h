#pragma once
#include <memory>

#include "DownLoadFileTask.h"
#include "platform/net/HttpRequest.h"

// A running download: the task and its request.
struct DownLoadWorker {
    std::shared_ptr<DownLoadFileTask> task;
    std::shared_ptr<net::HttpRequest> request;
};
