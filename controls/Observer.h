#pragma once
// A list tells the windows that show it that the user did something in it.
// The notification carries only the subject id; the observer asks the subject
// what happened.
#include <atomic>
#include <vector>

class Observer {
public:
    virtual ~Observer() = default;
    virtual void Update(int subjectId) = 0;
};

class ObserverSubject {
public:
    ObserverSubject();
    virtual ~ObserverSubject() = default;
    ObserverSubject(const ObserverSubject&) = delete;
    ObserverSubject& operator=(const ObserverSubject&) = delete;

    // Appends; the same observer may be added twice. Not owned.
    void AddObserver(Observer* observer);
    // Calls Update with this subject's id on every observer, in order.
    void NotifyObservers();
    int GetSubjectId() const { return subjectId_; }

private:
    std::vector<Observer*> observers_;
    int subjectId_;
};
