/*
 * Shares the indices of one batch between the calling thread and a fixed set of pthreads. Run
 * publishes the job under the mutex and raises the round number, the threads asleep in Loop see a
 * new round and take indices through Work until none are left, and Run returns once the busy count
 * is back at zero. The counters and the stored error change under the mutex, while the jobs run
 * outside it.
 */
#include "game/bot/ShotWorkers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

ShotWorkers::ShotWorkers(int threads) {
    threads = std::clamp(threads, 1, MAX_THREADS);
    // Reserved first: nothing below may fail after a thread has started.
    _threads.reserve(threads);
    _starts.reserve(threads);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, STACK_BYTES);
    for (int worker = 1; worker < threads; ++worker) {
        // Under a tight memory limit a thread's stack may not be had: plan with the threads
        // that started (the caller's alone at worst) instead of failing the game.
        _starts.push_back({this, worker});
        pthread_t thread;
        const int failed = pthread_create(
            &thread, &attributes,
            [](void* arg) -> void* {
                const Start& s = *static_cast<Start*>(arg);
                s.workers->Loop(s.worker);
                return nullptr;
            },
            &_starts.back());
        if (failed) {
            Engine::Log::Warning("PlaytestBot: " + std::to_string(threads - worker) + " of " + std::to_string(threads) +
                                 " planning threads could not start (" + std::strerror(failed) + "); planning on " +
                                 std::to_string(worker));
            break;
        }
        _threads.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
}

ShotWorkers::~ShotWorkers() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    // The lock is released before joining, because a waking thread must take the mutex again
    // before it can see the stop flag and return.
    for (pthread_t t : _threads) pthread_join(t, nullptr);
}

void ShotWorkers::Run(int count, const std::function<void(int, int)>& job) {
    if (count <= 0) return;
    {
        std::lock_guard lock(_mutex);
        _job = &job;
        _count = count;
        _next = 0;
        // Counts the threads that really started, so a failed start never leaves Run waiting for a
        // worker that does not exist.
        _busy = static_cast<int>(_threads.size());
        _error = nullptr;
        ++_round;
    }
    _wake.notify_all();
    Work(0);
    std::unique_lock lock(_mutex);
    // Running out of indices is not enough to return: another thread may still be inside its last
    // job, and `_job` points at the caller's function.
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
        // Comparing rounds lets a thread that was not yet waiting when the notification came still
        // join the batch, and keeps it from serving one twice.
        _wake.wait(lock, [&] { return _stop || _round != seen; });
        if (_stop) return;
        seen = _round;
        lock.unlock();
        Work(worker);
        lock.lock();
        if (--_busy == 0) _done.notify_one();
    }
}
