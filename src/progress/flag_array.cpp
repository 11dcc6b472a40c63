#include "progress/flag_array.h"

namespace dv {

FlagArray::FlagArray(std::size_t length)
    : flags_(std::make_shared<std::vector<bool>>(length, false)) {}

FlagArray::FlagArray(std::vector<bool> flags)
    : flags_(std::make_shared<std::vector<bool>>(std::move(flags))) {}

bool FlagArray::set(std::size_t i) {
    if (!flags_ || i >= flags_->size())
        return false;
    (*flags_)[i] = true;
    return true;
}

void FlagArray::growTo(std::size_t length) {
    if (!flags_)
        flags_ = std::make_shared<std::vector<bool>>();
    if (flags_->size() < length)
        flags_->resize(length, false);
}

const std::vector<bool>& FlagArray::values() const {
    // A moved-from array has no flags.
    static const std::vector<bool> none;
    return flags_ ? *flags_ : none;
}

}  // namespace dv
