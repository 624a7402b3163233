/*
 * Runs queued downloads from the frame step. Update walks the running workers, reports failures,
 * progress and completion through callbacks, then fills free slots from the front of the queue
 * unless the manager is interrupted. The callbacks may call back into the manager and change the
 * queue, the workers or the flags in the middle of that walk. Update therefore compares the
 * generation after every step that can raise a callback, before it touches the worker list again.
 */
#include "DownloadFileManager.h"

#include "platform/engine/Log.h"

namespace {
// Calling an empty std::function throws, so unset callbacks are skipped here instead of at each
// call.
template <class F, class... A>
void Call(const char* what, const F& fn, A... args) {
    if (fn) engine::Guard(what, [&] { fn(args...); });
}
}  // namespace

void DownloadFileManager::InitTaskQueue(std::deque<std::shared_ptr<DownLoadFileTask>> tasks) {
    taskQueues = std::move(tasks);
    for (auto& t : taskQueues)
        if (t) taskProgressDic.push_back(t);
}

void DownloadFileManager::AddTask(std::shared_ptr<DownLoadFileTask> task) {
    if (!task) return;
    taskQueues.push_back(task);
    taskProgressDic.push_back(std::move(task));
}

// Only lifts the stop: failed tasks are already back in the queue, so the next Update starts them
// again.
void DownloadFileManager::RetryWhenFailed() {
    interrupted = false;
    failCount = 0;
}

void DownloadFileManager::Reset() {
    ++mGeneration;
    for (auto& w : downLoadWorkers)
        if (w.request) w.request->Abort();
    downLoadWorkers.clear();
    interrupted = false;
    failCount = 0;
    taskProgressDic.clear();
    taskQueues.clear();
}

// Running downloads carry on and only new starts stop. When the last worker then leaves, the
// package ends through onDownloadFail, even if no file failed.
void DownloadFileManager::Pause() { interrupted = true; }

// Interruption wins over an empty queue. If tasks still wait and nothing is interrupted, neither
// callback runs and Update goes on to start them.
void DownloadFileManager::CheckDownloadOver() {
    if (!downLoadWorkers.empty()) return;
    if (interrupted)
        Call("download fail callback", onDownloadFail);
    else if (taskQueues.empty())
        Call("download completed callback", onDownloadCompleted);
}

// A plain mean over the tasks, not weighted by file size: progress values of 1, 1, 0.5 and 0
// report 2.5 / 4 = 0.625.
void DownloadFileManager::UpdateProgress() {
    if (taskProgressDic.empty()) return;
    double sum = 0;
    for (auto& t : taskProgressDic) sum += t->downloadProgress;
    Call("download progress callback", onDownloadProgress, static_cast<float>(sum / static_cast<double>(taskProgressDic.size())));
}

void DownloadFileManager::Update() {
    const std::uint64_t generation = mGeneration;
    for (std::size_t i = 0; i < downLoadWorkers.size();) {
        // A copy, so the task and its request stay alive if a callback empties the list.
        DownLoadWorker w = downLoadWorkers[i];
        const net::HttpResult r = w.request->result();
        if (r == net::HttpResult::ConnectionError || r == net::HttpResult::ProtocolError) {
            engine::LogError("download [", w.task->url, "] error : ", w.request->error());
            Call("download task fail callback", w.task->downFailCallBack);
            if (generation != mGeneration) return;
            downLoadWorkers.erase(downLoadWorkers.begin() + static_cast<std::ptrdiff_t>(i));
            taskQueues.push_back(w.task);
            if (++failCount >= FAIL_COUNT) interrupted = true;
            CheckDownloadOver();
            if (generation != mGeneration) return;
            // i stays as it is, because the erase moved the next worker into this slot.
            continue;
        }
        // Progress never falls: a retried file keeps its earlier mark until the new request passes
        // it.
        if (w.request->progress() > w.task->downloadProgress) w.task->downloadProgress = w.request->progress();
        UpdateProgress();
        if (generation != mGeneration) return;
        if (r == net::HttpResult::Success) {
            Call("download task completed callback", w.task->downCompletedCallBack);
            if (generation != mGeneration) return;
            downLoadWorkers.erase(downLoadWorkers.begin() + static_cast<std::ptrdiff_t>(i));
            CheckDownloadOver();
            if (generation != mGeneration) return;
            continue;
        }
        ++i;
    }
    if (interrupted) return;
    StartDownloads();
}

// Fills the free slots only: with 6 allowed and 4 running, at most two tasks leave the queue.
void DownloadFileManager::StartDownloads() {
    while (!taskQueues.empty() && static_cast<int>(downLoadWorkers.size()) < MaxParallelQuantity) {
        std::shared_ptr<DownLoadFileTask> task = taskQueues.front();
        taskQueues.pop_front();
        net::HttpOptions o;
        o.timeoutSeconds = timeoutSeconds;
        o.maxBytes = maxFileBytes;
        o.targetFile = task->targetPath;
        downLoadWorkers.push_back({task, net::HttpRequest::Get(task->url, o)});
    }
}

void DownloadFileManager::OnDestroy() {
    for (auto& w : downLoadWorkers)
        if (w.request) w.request->Abort();
    downLoadWorkers.clear();
    MonoSingleton::OnDestroy();
}
