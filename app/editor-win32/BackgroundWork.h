#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <windows.h>

namespace pomvella::win32 {

// Slow work (decoding, thumbnails) on a thread of its own, so that the
// window never waits on a file. A job runs there and returns what is to be
// done with its result on the window's thread: that is queued, and the
// window is sent doneMessage, on which it calls RunFinished. Urgent jobs go
// before the others; of the others the last asked runs first (the list's
// rows in view now).
class BackgroundWork {
public:
    using Finish = std::function<void()>;
    using Job = std::function<Finish()>;

    BackgroundWork(HWND window, UINT doneMessage);
    // Waits for the job that is running; the jobs not yet run are dropped.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void PostUrgent(Job job);
    void Post(Job job);
    // Drops the jobs not yet run (a new archive makes them stale).
    void DropPending();
    // Runs, on the window's thread, what the finished jobs left.
    void RunFinished();

private:
    void Work(std::stop_token stop);

    HWND window_;
    UINT doneMessage_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> urgent_;
    std::deque<Job> jobs_;
    std::deque<Finish> finished_;
    std::jthread thread_;  // last: it stops and joins before the queues go
};

}  // namespace pomvella::win32
