// libFuzzer target for the save-file reader. Inputs it found are kept as cases in
// tests/platform/nrbf/nrbf_reader_test.cpp.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/nrbf/nrbf_reader.h"
#include "platform/nrbf/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dv::nrbf::ReadResult r = dv::nrbf::read(std::span(data, size));
    if (r.value.has_value() == !r.error.empty() || r.errorOffset > size) {
        std::abort();
    }
    // Whatever reads must survive a rewrite; bytes compare doubles bit for bit, NaN included.
    if (r.value) {
        const auto bytes = dv::nrbf::write(*r.value);
        const dv::nrbf::ReadResult again = dv::nrbf::read(bytes);
        if (!again.value || dv::nrbf::write(*again.value) != bytes) {
            std::abort();
        }
    }
    return 0;
}
