#pragma once
// What every benchmark needs: a clock, a median, a place for its files.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Milliseconds from the performance counter.
inline double NowMs() {
    LARGE_INTEGER frequency{}, counter{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

inline double MedianOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of `runs` runs of `body`, in milliseconds.
inline double MedianMs(int runs, const std::function<void()>& body) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        body();
        times.push_back(NowMs() - start);
    }
    return MedianOf(std::move(times));
}

// The temporary folder, ending in a backslash.
inline std::wstring TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    return temp;
}

// A folder of this run's own under the temporary folder (no ending
// backslash); the benchmark removes it when done.
inline std::wstring MakeRunFolder(const wchar_t* name) {
    const std::wstring folder = TempFolder() + name + L"-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

}  // namespace bench
