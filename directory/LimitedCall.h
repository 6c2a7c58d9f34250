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
        if (IsCancelled(cancel)) return WaitEnd::kCancelled;
        const auto now = Clock::now();
        if (now >= deadline) return WaitEnd::kTimedOut;
        state->ended.wait_for(lock, std::min<Clock::duration>(kWaitSlice, deadline - now));
    }
}

}  // namespace directory_detail
