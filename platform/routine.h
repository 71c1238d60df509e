// Routines: component operations written as C++20 coroutines that wait for game-clock seconds
// or for a condition (a web request being done), resumed by the engine on the main thread.
//
//   wp::Routine GameManager::startAnimation() {
//       co_await wp::WaitSeconds{4.5f};
//       ...
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace wp {

using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type {
        double wakeAt = 0;           // game-clock time to resume at
        std::function<bool()> until; // or: resume once this is true
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Game-clock seconds relative to now (the engine fills wakeAt when it sees the wait).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the first frame in which `condition` returns true.
// Capture only pointers and references in the condition: the compiler this project builds with
// (GCC 12) may destroy temporaries of a co_await expression twice, so a capture with a destructor
// (a shared_ptr, a string) would be freed twice. Keep owned state in a local of the routine.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) { h.promise().until = std::move(condition); }
    void await_resume() const noexcept {}
};

} // namespace wp
