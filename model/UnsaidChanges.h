#pragma once
// What the checked refreshes found changed where no command said it changes. Within a command
// that names the switchboards it changes, a refresh leaves the others alone; checked (the window
// tests turn it on), it compares them all the same, and each place that compares records here
// what it found: which comparison, the switchboard, what differed. Kept for the life of the
// process, in the order found, so that a test can read what came since any point.
#include <cstddef>
#include <string>
#include <vector>

namespace unsaid {

struct Change {
    std::string place;    // the comparison that found it
    int switchboard = 0;  // the switchboard's number
    std::string what;     // what differed
};

void Record(std::string place, int switchboard, std::string what);

// Everything found so far.
const std::vector<Change>& Found();

// Those found from the `from`-th on, a line each: "switchboard 2, place: what".
std::string Described(std::size_t from);

}  // namespace unsaid
