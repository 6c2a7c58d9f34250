#include "controls/Observer.h"

namespace {
// Process-wide; the first subject gets 1. Ids are never reused.
std::atomic<int> g_lastSubjectId{0};
}  // namespace

ObserverSubject::ObserverSubject() : subjectId_(++g_lastSubjectId) {}

void ObserverSubject::AddObserver(Observer* observer) {
    observers_.push_back(observer);
}

void ObserverSubject::NotifyObservers() {
    // By index: an observer may add observers while being told.
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->Update(subjectId_);
}
