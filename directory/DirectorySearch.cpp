#include "directory/DirectorySearch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How long the destructor waits for the worker to end before leaving it to
// end on its own.
constexpr std::chrono::milliseconds kEndWait{100};

}  // namespace

struct DirectorySearch::Shared {
    HWND window = nullptr;
    UINT message = 0;
    DirectorySettings settings;

    std::mutex mutex;
    std::condition_variable changed;
    unsigned latest = 0;
    // The latest request not yet taken up by the worker.
    bool requested = false;
    std::wstring typed;
    unsigned maxEntries = 0;
    // The flag of the search in flight: set when a newer one comes.
    std::shared_ptr<std::atomic<bool>> inFlight;
    // The latest search's result until the window takes it, and its number.
    std::optional<DirectoryResult> result;
    unsigned resultNumber = 0;
    bool stopping = false;
    bool ended = false;

    void Work() {
        // Searches answered whole leave their connection for the next one;
        // it closes on this thread when the worker ends.
        DirectoryKeptConnection kept;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || requested; });
            if (stopping) break;
            requested = false;
            const unsigned number = latest;
            const std::wstring text = std::move(typed);
            const unsigned most = maxEntries;
            auto cancel = std::make_shared<std::atomic<bool>>(false);
            inFlight = cancel;
            lock.unlock();
            DirectoryResult found = SearchDirectory(settings, text, most, cancel.get(), kept);
            lock.lock();
            inFlight.reset();
            if (stopping) break;
            if (number != latest || cancel->load()) continue;
            result = std::move(found);
            resultNumber = number;
            ::PostMessageW(window, message, number, 0);
        }
        ended = true;
        changed.notify_all();
    }
};

DirectorySearch::DirectorySearch(HWND window, UINT message, const DirectorySettings& settings)
    : shared_(std::make_shared<Shared>()) {
    shared_->window = window;
    shared_->message = message;
    shared_->settings = settings;
    try {
        std::thread([shared = shared_] {
            try {
                shared->Work();
            } catch (...) {
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->ended = true;
                shared->changed.notify_all();
            }
        }).detach();
    } catch (...) {
        shared_->ended = true;  // no thread: searches find nothing, the window still works
    }
}

DirectorySearch::~DirectorySearch() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
    if (shared_->inFlight) shared_->inFlight->store(true);
    shared_->changed.notify_all();
    // The worker holds its own share of the state: when it does not end in
    // a moment, it ends on its own and posts nothing.
    shared_->changed.wait_for(lock, kEndWait, [&] { return shared_->ended; });
}

unsigned DirectorySearch::Start(const std::wstring& typed, unsigned maxEntries) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    ++shared_->latest;
    shared_->requested = true;
    shared_->typed = typed;
    shared_->maxEntries = maxEntries;
    if (shared_->inFlight) shared_->inFlight->store(true);
    shared_->changed.notify_all();
    return shared_->latest;
}

std::optional<DirectoryResult> DirectorySearch::Take(unsigned number) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!shared_->result || shared_->resultNumber != number || number != shared_->latest) return std::nullopt;
    std::optional<DirectoryResult> taken = std::move(shared_->result);
    shared_->result.reset();
    return taken;
}

unsigned DirectorySearch::Latest() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->latest;
}
