/*
 * Keeps every recorded change in one process-wide vector, in the order Record was called; Found
 * hands out that vector and Described turns the entries from a given index on into text.
 */
#include "model/UnsaidChanges.h"

#include <utility>

#include "platform/Conversions.h"

namespace unsaid {

namespace {

std::vector<Change>& Changes() {
    static std::vector<Change> changes;
    return changes;
}

}  // namespace

void Record(std::string place, int switchboard, std::string what) {
    Changes().push_back({std::move(place), switchboard, std::move(what)});
}

const std::vector<Change>& Found() {
    return Changes();
}

// A `from` at or past the end gives an empty string.
std::string Described(std::size_t from) {
    std::string text;
    const std::vector<Change>& changes = Changes();
    for (std::size_t i = from; i < changes.size(); ++i)
        text += "switchboard " + platform::IntToStr(changes[i].switchboard) + ", " +
                changes[i].place + ": " + changes[i].what + "\n";
    return text;
}

}  // namespace unsaid
