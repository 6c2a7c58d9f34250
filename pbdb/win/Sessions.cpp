/*
 * Keeps sessions in a map keyed by handle value; Add first clears out those whose handle no longer
 * leads to the same file.
 */
#include "pbdb/win/Sessions.h"

namespace pbdb {

Sessions& Sessions::Instance() {
    static Sessions sessions;
    return sessions;
}

void Sessions::DropClosed() {
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        uint64_t identity = 0;
        const bool alive = FileIo(it->first).Identity(&identity) && identity == it->second.store->identity();
        it = alive ? std::next(it) : sessions_.erase(it);
    }
}

uint64_t Sessions::Add(std::unique_ptr<Store> store) {
    DropClosed();
    const HANDLE h = store->handle();
    Session& session = sessions_[h];
    session = Session{};
    session.id = ++lastId_;
    session.store = std::move(store);
    return session.id;
}

Session* Sessions::Find(HANDLE h, uint64_t id) {
    auto it = sessions_.find(h);
    // A reused handle value gets a higher number, so a record left from the earlier open finds
    // null here, not the newer session.
    if (it == sessions_.end() || it->second.id != id) return nullptr;
    return &it->second;
}

}  // namespace pbdb
