/*
 * Runs posted jobs one at a time on a single worker thread. Each job's returned follow-up goes
 * onto a finished queue, and doneMessage is posted so the window thread calls RunFinished to run
 * it. One mutex guards all three queues. The condition variable wakes the worker on each post and
 * at shutdown.
 */
#include "app/editor-win32/BackgroundWork.h"

#include <exception>
#include <utility>

namespace pomvella::win32 {

BackgroundWork::BackgroundWork(HWND window, UINT doneMessage)
    : window_(window), doneMessage_(doneMessage), thread_([this](std::stop_token stop) { Work(std::move(stop)); })
{
}

BackgroundWork::~BackgroundWork()
{
    // Requesting stop makes the worker's stop-aware wait return. The member jthread then joins
    // when it is destroyed.
    thread_.request_stop();
    wake_.notify_all();
}

void BackgroundWork::PostUrgent(Job job)
{
    {
        const std::lock_guard lock(mutex_);
        urgent_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BackgroundWork::Post(Job job)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BackgroundWork::DropPending()
{
    const std::lock_guard lock(mutex_);
    urgent_.clear();
    jobs_.clear();
}

void BackgroundWork::RunFinished()
{
    std::deque<Finish> finished;
    {
        const std::lock_guard lock(mutex_);
        // The results are swapped out under the lock and run outside it, so a finish can post new
        // jobs without blocking on mutex_.
        finished.swap(finished_);
    }
    for (const Finish& finish : finished) {
        if (finish)
            finish();
    }
}

void BackgroundWork::Work(std::stop_token stop)
{
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The wait returns false only once stop is requested while both queues are empty,
            // which ends the thread. While any job is queued, it returns true.
            if (!wake_.wait(lock, stop, [&] { return !urgent_.empty() || !jobs_.empty(); }))
                return;
            if (!urgent_.empty()) {
                job = std::move(urgent_.front());
                urgent_.pop_front();
            } else {
                // Normal jobs are taken from the back, so the most recently posted one runs first.
                // Urgent jobs come from the front, in posting order.
                job = std::move(jobs_.back());
                jobs_.pop_back();
            }
        }
        Finish finish;
        // An exception leaves finish empty. The empty Finish is still queued and then skipped by
        // RunFinished, so the window still gets its message.
        try {
            finish = job();
        } catch (const std::exception&) {
            // A job reports its own failures through what it returns.
        }
        {
            const std::lock_guard lock(mutex_);
            finished_.push_back(std::move(finish));
        }
        // One message is posted per finished job. RunFinished drains every queued result at once,
        // so a later message may find nothing to run.
        PostMessageW(window_, doneMessage_, 0, 0);
    }
}

}  // namespace pomvella::win32
