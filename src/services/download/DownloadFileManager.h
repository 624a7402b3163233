#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "DownLoadFileTask.h"
#include "DownLoadWorker.h"
#include "frame/MonoSingleton.h"

// Downloads a package of files, a few at a time, polled from the frame step: a failed file goes back
// to the end of the queue, and the third failure since the last reset stops new downloads.
class DownloadFileManager : public Quendra::MonoSingleton<DownloadFileManager> {
public:
    ENGINE_COMPONENT(DownloadFileManager)
    static constexpr int FAIL_COUNT = 3;

    void InitTaskQueue(std::deque<std::shared_ptr<DownLoadFileTask>> tasks);
    void AddTask(std::shared_ptr<DownLoadFileTask> task);
    void RetryWhenFailed();
    // Stops the running downloads (no callbacks) and forgets every task.
    void Reset();
    void Pause();
    void CheckDownloadOver();
    void UpdateProgress();

    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnDestroy() override;

    std::deque<std::shared_ptr<DownLoadFileTask>> taskQueues;
    std::vector<std::shared_ptr<DownLoadFileTask>> taskProgressDic;
    std::vector<DownLoadWorker> downLoadWorkers;
    int MaxParallelQuantity = 6;
    std::function<void()> onDownloadCompleted;
    std::function<void(float)> onDownloadProgress;
    std::function<void()> onDownloadFail;
    int failCount = 0;
    bool interrupted = false;

    // Per request: the time-out, and the largest file accepted.
    double timeoutSeconds = 20;
    std::int64_t maxFileBytes = 256LL * 1024 * 1024;

private:
    void StartDownloads();
    // Bumped by Reset, so a walk that a callback reset stops at once.
    std::uint64_t mGeneration = 0;
};
