#pragma once
// Work spread over the processor's cores.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace calc {

// Calls work(i) for every i below n, on this thread and as many others as the processor has
// cores, each taking the next i not taken yet: for work that only reads what all share and
// writes what is its own.
template <typename Work>
void InParallel(std::size_t n, Work work) {
    const std::size_t threads =
        std::min<std::size_t>(n, std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i = next++; i < n; i = next++) work(i);
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
    run();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace calc
