#pragma once
// What a reading or a change of the book came to, in one vocabulary for the
// store, the model and the windows. The storage library answers with its
// numbers (pbdb/include/PbRecords.h) at its binary interface; the store
// turns each into an outcome here and keeps the number beside it, which for
// a refusal of the file is the system's error code the user is told.
#include <cstdint>

enum class StoreOutcome : uint8_t {
    kOk,         // done
    kDuplicate,  // the book holds a record of that name (and fax number) already
    kFull,       // the book holds as many records as it may
    kNotFound,   // no such record: deleted meanwhile, or never there
    kBusy,       // another program holds the book longer than the store waits
    kGone,       // the book is no longer the file it was (moved, replaced, another kind)
    kRefused,    // the file refused it: `code` is the system's error code
    kInvalid,    // it could not be asked: no library, a blank name, a record of the other family
};

class StoreResult {
public:
    StoreResult() = default;
    StoreResult(StoreOutcome outcome, int32_t code) : outcome_(outcome), code_(code) {}
    // The library's answer: its own numbers, or the system's error code.
    static StoreResult Of(int32_t libraryCode) {
        switch (libraryCode) {
            case 0: return {StoreOutcome::kOk, 0};
            case 18: return {StoreOutcome::kDuplicate, libraryCode};
            case 16: return {StoreOutcome::kFull, libraryCode};
            case 2: return {StoreOutcome::kNotFound, libraryCode};
            case 33: return {StoreOutcome::kBusy, libraryCode};
            case 6: return {StoreOutcome::kGone, libraryCode};      // no longer the book that was opened
            case -1: case 50: case 87: return {StoreOutcome::kInvalid, libraryCode};
            default: return {StoreOutcome::kRefused, libraryCode};  // damaged, read-only, a disk that failed
        }
    }
    static StoreResult Invalid() { return {StoreOutcome::kInvalid, -1}; }
    static StoreResult Gone() { return {StoreOutcome::kGone, -1}; }

    StoreOutcome outcome() const { return outcome_; }
    // The library's number: for kRefused the system's error code.
    int32_t code() const { return code_; }
    bool ok() const { return outcome_ == StoreOutcome::kOk; }
    bool operator==(StoreOutcome outcome) const { return outcome_ == outcome; }

private:
    StoreOutcome outcome_ = StoreOutcome::kOk;
    int32_t code_ = 0;
};
