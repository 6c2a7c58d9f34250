#pragma once
// Figures of a fuzzing run beside libFuzzer's own: the largest input and the
// slowest one, timed around the target's work. Printed at a normal end (the
// time or the number of runs is up) in libFuzzer's "stat::" form; a run cut
// short by a crash or a timeout prints none, and names its input instead.
#include <chrono>
#include <cstddef>
#include <cstdio>

namespace fuzzstats {

struct Figures {
    size_t inputs = 0;
    size_t largestBytes = 0;
    double slowestMs = 0;
    size_t slowestBytes = 0;
    ~Figures() {
        if (inputs == 0) return;
        std::fprintf(stderr, "stat::largest_input_bytes: %zu\nstat::slowest_input_ms: %.1f\nstat::slowest_input_bytes: %zu\n",
                     largestBytes, slowestMs, slowestBytes);
    }
};
inline Figures figures;

// Times one input, from its construction to its end.
class Timed {
public:
    explicit Timed(size_t bytes) : bytes_(bytes), start_(std::chrono::steady_clock::now()) {}
    ~Timed() {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        ++figures.inputs;
        if (bytes_ > figures.largestBytes) figures.largestBytes = bytes_;
        if (ms > figures.slowestMs) {
            figures.slowestMs = ms;
            figures.slowestBytes = bytes_;
        }
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    size_t bytes_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace fuzzstats
