#pragma once
// A call that may block without a limit (a name look-up, a synchronous LDAP
// call) run on a thread of its own, waited for until a deadline or until
// the search is cancelled. The call owns everything it uses: when the wait
// gives up, the call runs on to its end and frees what it holds there.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace directory_detail {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the cancel flag.
inline constexpr std::chrono::milliseconds kWaitSlice{20};

enum class WaitEnd { kDone, kTimedOut, kCancelled };

inline bool IsCancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load();
}

// The next slice of a wait in microseconds; 0 when the wait is over, and
// `over` says why.
inline long NextSlice(Clock::time_point deadline, const std::atomic<bool>* cancel, WaitEnd& over) {
    if (IsCancelled(cancel)) {
        over = WaitEnd::kCancelled;
        return 0;
    }
    const auto now = Clock::now();
    if (now >= deadline) {
        over = WaitEnd::kTimedOut;
        return 0;
    }
    const auto slice = std::min<Clock::duration>(kWaitSlice, deadline - now);
    return std::max<long>(1, static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(slice).count()));
}

template <typename R>
WaitEnd RunWithLimit(std::function<R()> call, Clock::time_point deadline, const std::atomic<bool>* cancel, R& result) {
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        std::optional<R> result;
    };
    auto state = std::make_shared<State>();
    try {
        std::thread([state, call = std::move(call)]() mutable {
            R value{};  // a call that throws ends as its result's empty value
            try {
                value = call();
            } catch (...) {
            }
            call = nullptr;  // what the call holds goes here, off the waiting thread's way
            std::lock_guard<std::mutex> lock(state->mutex);
            state->result = std::move(value);
            state->ended.notify_all();
        }).detach();
    } catch (...) {
        return WaitEnd::kTimedOut;  // no thread: as if it never answered
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        if (state->result) {
            result = std::move(*state->result);
            return WaitEnd::kDone;
        }
        WaitEnd over = WaitEnd::kDone;
        const long slice = NextSlice(deadline, cancel, over);
        if (slice == 0) return over;
        state->ended.wait_for(lock, std::chrono::microseconds(slice));
    }
}

}  // namespace directory_detail
