// Work spread over the cores: every item once, and an item's exception reaches the caller after
// every thread stopped (a thread left running, or an exception left in one, ends the program).
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/Parallel.h"

namespace {

TEST(InParallel, RunsEveryItemOnce) {
    for (const std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(500)}) {
        SCOPED_TRACE(n);
        std::vector<std::atomic<int>> runs(n);
        calc::InParallel(n, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

TEST(InParallel, AnItemsExceptionReachesTheCaller) {
    struct Case {
        std::size_t n;
        std::size_t throwing;
    };
    // The first item, one in the middle, the last; one item alone.
    const Case cases[] = {{200, 0}, {200, 97}, {200, 199}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " / " + std::to_string(c.throwing));
        std::vector<std::atomic<int>> runs(c.n);
        std::string caught;
        try {
            calc::InParallel(c.n, [&](std::size_t i) {
                ++runs[i];
                if (i == c.throwing) throw std::runtime_error("item " + std::to_string(i));
            });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, "item " + std::to_string(c.throwing));
        // No item ran twice.
        for (std::size_t i = 0; i < c.n; ++i) EXPECT_LE(runs[i].load(), 1) << i;
    }
}

}  // namespace
