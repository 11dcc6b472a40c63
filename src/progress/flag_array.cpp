/*
 * Holds a run of flags in place up to 32 entries and in a heap buffer beyond that, and lets
 * several arrays refer to one run. Reads and changes go through storage(), which picks the shared
 * block once there is one, so a change made through one array shows in the others.
 */
#include "progress/flag_array.h"

#include <algorithm>
#include <utility>

namespace dv {

// The source ends empty with its capacity back at 32. Its heap buffer is gone, so data() falls
// back to the local array, and a larger capacity would let resize write past it.
FlagArray::Storage::Storage(Storage&& other) noexcept
    : size(std::exchange(other.size, 0)),
      capacity(std::exchange(other.capacity, localLength)),
      local(other.local),
      heap(std::move(other.heap)) {}

FlagArray::Storage& FlagArray::Storage::operator=(Storage&& other) noexcept {
    size = std::exchange(other.size, 0);
    capacity = std::exchange(other.capacity, localLength);
    local = other.local;
    heap = std::move(other.heap);
    return *this;
}

void FlagArray::Storage::resize(std::size_t length) {
    if (length > capacity) {
        auto bigger = std::make_unique<bool[]>(length);
        std::copy_n(data(), size, bigger.get());
        heap = std::move(bigger);
        capacity = length;
    } else if (length > size) {
        // Old values stay behind after a shrink: going from 20 to 5 and back to 20 must clear
        // entries 5 to 19.
        std::fill(data() + size, data() + length, false);
    }
    size = length;
}

FlagArray::FlagArray(std::size_t length) {
    local_.resize(length);
}

FlagArray::FlagArray(const std::vector<bool>& flags) : FlagArray(flags.size()) {
    std::copy(flags.begin(), flags.end(), local_.data());
}

bool FlagArray::set(std::size_t i) {
    if (i >= size())
        return false;
    storage().data()[i] = true;
    return true;
}

void FlagArray::growTo(std::size_t length) {
    if (size() < length)
        storage().resize(length);
}

void FlagArray::assign(std::span<const std::uint8_t> bytes) {
    Storage& to = storage();
    to.resize(bytes.size());
    std::transform(bytes.begin(), bytes.end(), to.data(), [](std::uint8_t b) { return b != 0; });
}

std::span<const bool> FlagArray::flags() const {
    Storage& from = storage();
    return {from.data(), from.size};
}

void FlagArray::share(const FlagArray& other) {
    // The first share moves the flags into a block; later ones join that block.
    if (!other.shared_)
        other.shared_ = std::make_shared<Storage>(std::move(other.local_));
    shared_ = other.shared_;
    local_ = Storage();
}

bool operator==(const FlagArray& a, const FlagArray& b) {
    return std::ranges::equal(a.flags(), b.flags());
}

}  // namespace dv
