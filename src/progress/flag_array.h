#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace dv {

/// One of the progress record's flag arrays. Its length is fixed when it is made and only grows
/// when a record read from another version's save is brought to the game's lengths. Two records can
/// refer to the same flags after one takes over the other's progress, so sharing is explicit
/// (`share`) and a plain copy is not allowed.
class FlagArray {
public:
    explicit FlagArray(std::size_t length = 0);
    explicit FlagArray(std::vector<bool> flags);
    FlagArray(FlagArray&&) noexcept = default;
    FlagArray& operator=(FlagArray&&) noexcept = default;
    FlagArray(const FlagArray&) = delete;
    FlagArray& operator=(const FlagArray&) = delete;

    [[nodiscard]] std::size_t size() const { return values().size(); }
    /// False outside the array: an older save with shorter arrays reads as not yet earned.
    [[nodiscard]] bool operator[](std::size_t i) const { return i < size() && values()[i]; }
    /// Sets entry `i`; false, with nothing changed, when `i` is outside the array.
    bool set(std::size_t i);
    /// Pads a shorter array with unset flags up to `length`; a longer one stays as it is.
    void growTo(std::size_t length);
    [[nodiscard]] const std::vector<bool>& values() const;

    /// From now on this array and `other` are the same flags.
    void share(const FlagArray& other) { flags_ = other.flags_; }
    [[nodiscard]] bool shares(const FlagArray& other) const { return flags_ == other.flags_; }

    friend bool operator==(const FlagArray& a, const FlagArray& b) {
        return a.values() == b.values();
    }

private:
    std::shared_ptr<std::vector<bool>> flags_;
};

}  // namespace dv
