#pragma once
// A few threads that play a move's candidate shots side by side. Every job writes only its own
// result slot and the caller reads them in order afterwards, so what a move decides does not
// depend on the number of threads or on their timing.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <utility>
#include <vector>

class ShotWorkers {
public:
    static constexpr int MAX_THREADS = 16;

    // `threads` counts the calling thread: 1 runs every job on it. Clamped to 1..MAX_THREADS.
    explicit ShotWorkers(int threads = 1);
    ~ShotWorkers();
    ShotWorkers(const ShotWorkers&) = delete;
    ShotWorkers& operator=(const ShotWorkers&) = delete;

    int threads() const { return static_cast<int>(_threads.size()) + 1; }

    // A planning thread's stack. A shot's world lives on the heap; the default of eight
    // megabytes a thread would, under a memory limit, leave the game itself without room.
    static constexpr size_t STACK_BYTES = size_t{1} << 20;

    // Calls job(index, worker) once for every index in [0, count), with worker in
    // [0, threads()); returns when all have returned. The first exception a job throws is
    // thrown here once the others have finished.
    void Run(int count, const std::function<void(int index, int worker)>& job);

private:
    void Loop(int worker);
    void Work(int worker);

    struct Start {
        ShotWorkers* workers;
        int worker;
    };
    std::vector<pthread_t> _threads;
    std::vector<Start> _starts;  // what each thread is started with; reserved, so never moved
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    const std::function<void(int, int)>* _job = nullptr;
    int _count = 0, _next = 0, _busy = 0;
    uint64_t _round = 0;
    bool _stop = false;
    std::exception_ptr _error;
};
