#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace dv {

/// One of the progress record's flag arrays. Its length is fixed when it is made and only grows
/// when a record read from another version's save is brought to the game's lengths. Two records can
/// refer to the same flags after one takes over the other's progress, so sharing is explicit
/// (`share`) and a plain copy is not allowed.
class FlagArray {
public:
    explicit FlagArray(std::size_t length = 0);
    explicit FlagArray(const std::vector<bool>& flags);
    FlagArray(FlagArray&&) noexcept = default;
    FlagArray& operator=(FlagArray&&) noexcept = default;
    FlagArray(const FlagArray&) = delete;
    FlagArray& operator=(const FlagArray&) = delete;

    [[nodiscard]] std::size_t size() const { return storage().size; }
    /// False outside the array: an older save with shorter arrays reads as not yet earned.
    [[nodiscard]] bool operator[](std::size_t i) const { return i < size() && flags()[i]; }
    /// Sets entry `i`; false, with nothing changed, when `i` is outside the array.
    bool set(std::size_t i);
    /// Pads a shorter array with unset flags up to `length`; a longer one stays as it is.
    void growTo(std::size_t length);
    /// Makes the flags these bytes, one flag per byte (nonzero is set), at their count; every
    /// array sharing the flags sees them.
    void assign(std::span<const std::uint8_t> bytes);
    /// The flags in order, valid until the array changes.
    [[nodiscard]] std::span<const bool> flags() const;
    [[nodiscard]] std::vector<bool> values() const { return {flags().begin(), flags().end()}; }

    /// From now on this array and `other` are the same flags.
    void share(const FlagArray& other);
    [[nodiscard]] bool shares(const FlagArray& other) const {
        return this == &other || (shared_ != nullptr && shared_ == other.shared_);
    }

    friend bool operator==(const FlagArray& a, const FlagArray& b);

private:
    // The flags of the game's own lengths fit in place; longer ones have a buffer of their own.
    struct Storage {
        static constexpr std::size_t localLength = 32;

        Storage() = default;
        Storage(Storage&& other) noexcept;
        Storage& operator=(Storage&& other) noexcept;

        [[nodiscard]] bool* data() { return heap ? heap.get() : local.data(); }
        void resize(std::size_t length);

        std::size_t size = 0;
        std::size_t capacity = localLength;
        std::array<bool, localLength> local{};
        std::unique_ptr<bool[]> heap;
    };

    [[nodiscard]] Storage& storage() const { return shared_ ? *shared_ : local_; }

    // An array keeps its flags in itself, costing no allocation, until it is first shared; then
    // they move to a block that every array sharing them refers to.
    mutable std::shared_ptr<Storage> shared_;
    mutable Storage local_;
};

}  // namespace dv
