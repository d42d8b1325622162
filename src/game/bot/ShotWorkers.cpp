/*
 * Runs a batch of indexed jobs on the calling thread and on pool threads that sleep between
 * batches. Run publishes the batch under the mutex and raises the round number, Work hands out
 * indices one by one until none is left, and Loop wakes once per round to join in.
 */
#include "game/bot/ShotWorkers.h"

#include <algorithm>

ShotWorkers::ShotWorkers(int threads) {
    threads = std::clamp(threads, 1, MAX_THREADS);
    for (int worker = 1; worker < threads; ++worker) _threads.emplace_back([this, worker] { Loop(worker); });
}

ShotWorkers::~ShotWorkers() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
}

void ShotWorkers::Run(int count, const std::function<void(int, int)>& job) {
    if (count <= 0) return;
    {
        std::lock_guard lock(_mutex);
        _job = &job;
        _count = count;
        _next = 0;
        // Counts pool threads without the caller: with 4 threads in all it starts at 3, and each
        // Loop takes one off after its Work returns.
        _busy = static_cast<int>(_threads.size());
        _error = nullptr;
        ++_round;
    }
    _wake.notify_all();
    Work(0);
    std::unique_lock lock(_mutex);
    // Waits even for threads that found no index left, so `job` outlives its last use and no late
    // thread meets the next batch's counters.
    _done.wait(lock, [this] { return _busy == 0; });
    _job = nullptr;
    if (_error) std::rethrow_exception(std::exchange(_error, nullptr));
}

void ShotWorkers::Work(int worker) {
    for (;;) {
        int index;
        {
            std::lock_guard lock(_mutex);
            if (_next >= _count) return;
            index = _next++;
        }
        try {
            (*_job)(index, worker);
        } catch (...) {
            std::lock_guard lock(_mutex);
            if (!_error) _error = std::current_exception();
            _next = _count;  // the move is lost anyway: skip what is left
        }
    }
}

void ShotWorkers::Loop(int worker) {
    uint64_t seen = 0;
    std::unique_lock lock(_mutex);
    for (;;) {
        // Comparing rounds means a thread that was not yet waiting at the notify still sees the
        // new batch.
        _wake.wait(lock, [&] { return _stop || _round != seen; });
        if (_stop) return;
        seen = _round;
        lock.unlock();
        Work(worker);
        lock.lock();
        if (--_busy == 0) _done.notify_one();
    }
}
