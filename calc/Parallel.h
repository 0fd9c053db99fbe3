#pragma once
// Work spread over the processor's cores.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace calc {

// Calls work(i) for every i below n, on this thread and as many others as the processor has
// cores, each taking the next i not taken yet: for work that only reads what all share and
// writes what is its own. An exception thrown by a work item ends the handing out of items and
// is thrown again here once every thread has stopped (the first one, when several throw), as it
// would have been had the items run here one after another. Where no other thread can be
// started, the items run here.
template <typename Work>
void InParallel(std::size_t n, Work work) {
    const std::size_t threads =
        std::min<std::size_t>(n, std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    const auto run = [&] {
        for (std::size_t i = next++; i < n; i = next++) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failing);
                if (!failure) failure = std::current_exception();
                next = n;
            }
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(threads);
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
    } catch (...) {
        // Fewer threads take the items.
    }
    run();
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace calc
