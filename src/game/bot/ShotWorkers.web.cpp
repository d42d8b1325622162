// The page has no threads: every job runs on the calling thread, in index order, whatever
// count was asked for (the choices are the same by design, only slower).
#include "game/bot/ShotWorkers.h"

ShotWorkers::ShotWorkers(int) {}

ShotWorkers::~ShotWorkers() = default;

void ShotWorkers::Run(int count, const std::function<void(int, int)>& job) {
    std::exception_ptr error;
    for (int index = 0; index < count && !error; ++index) {
        try {
            job(index, 0);
        } catch (...) {
            error = std::current_exception();  // the move is lost anyway: skip what is left
        }
    }
    if (error) std::rethrow_exception(error);
}

void ShotWorkers::Loop(int) {}

void ShotWorkers::Work(int) {}
