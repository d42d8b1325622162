#pragma once
// Resumable routines as C++20 coroutines. A routine runs up to its first wait when started on
// a component; the runtime resumes it when the wait is over:
//
//   Routine Blink() { co_await WaitForSeconds(0.2f); ...; co_await NextFrame(); }
//   StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

enum class WaitKind { None, GameTime, RealTime, Frame, FixedStep, Condition };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;        // game or real time
    uint64_t afterFrame = 0; // Frame: resume in a later frame
    uint64_t afterStep = 0;  // FixedStep: resume after a later physics step
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); _h = std::exchange(o._h, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(_h, {}); }

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

// The awaitables. Their values are read by the runtime when the routine suspends.
// An awaitable is trivially destructible on purpose: GCC 12 may destroy the temporary
// operand of a co_await twice, so a condition waits in a side table until the routine
// suspends instead of living inside the awaitable.
struct WaitAwaitable {
    WaitKind kind = WaitKind::None;
    double until = 0;
    uint64_t afterFrame = 0, afterStep = 0;
    uint32_t conditionSlot = 0;  // 0: none
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitAwaitable>);

WaitAwaitable WaitForSeconds(float seconds);          // game time
WaitAwaitable WaitForSecondsRealtime(float seconds);  // real-time clock
WaitAwaitable NextFrame();
WaitAwaitable WaitForFixedUpdate();
WaitAwaitable WaitUntil(std::function<bool()> condition);

// Identifies a started routine for StopCoroutine.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace Engine
