#pragma once

#include <cstdint>
#include <vector>

#include "platform/nrbf/nrbf_value.h"

namespace dv::nrbf {

/// Serialises `object` as the .NET binary formatter (as Mono writes it) serialises one instance of
/// a class with these members: same records, same ids, same bytes. Equal strings are written once
/// and referenced afterwards, as the formatter does for interned strings. Member names are expected
/// to be unique; the reader rejects a stream where they are not.
[[nodiscard]] std::vector<std::uint8_t> write(const Class& object);

}  // namespace dv::nrbf
