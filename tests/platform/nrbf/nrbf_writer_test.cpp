#include "platform/nrbf/nrbf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nrbf_fixture.h"
#include "platform/nrbf/nrbf_reader.h"

namespace dv::nrbf {
namespace {

using testing::fixtureBytes;
using testing::fixtureValues;

::testing::AssertionResult sameBytes(const std::vector<std::uint8_t>& got,
                                     const std::vector<std::uint8_t>& want) {
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (g == got.end() && w == want.end()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "first difference at byte " << (g - got.begin()) << " (" << got.size()
           << " bytes written, " << want.size() << " expected)";
}

class NrbfWriterFixture : public ::testing::TestWithParam<std::string> {};

// Mono's formatter wrote these from the same values; our bytes must be the same bytes, ids,
// record order and the ids it spends on repeated strings included.
TEST_P(NrbfWriterFixture, ReproducesMonoBytes) {
    EXPECT_TRUE(sameBytes(write(fixtureValues(GetParam())), fixtureBytes(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Mono, NrbfWriterFixture, ::testing::ValuesIn(testing::fixtures),
                         testing::fixtureName);

// The fixtures only reach two-byte length prefixes; longer strings need three.
TEST(NrbfWriter, StringLengthPrefixAtEachBoundary) {
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    const std::vector<Case> cases = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {maxStringBytes, {0x80, 0x80, 0x04}},
    };
    constexpr std::size_t libraryNameAt = 17 + 1 + 4;  // header, then library record and its id
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const Class object{"C", std::string(c.length, 'x'), {}};
        const std::vector<std::uint8_t> bytes = write(object);
        ASSERT_GT(bytes.size(), libraryNameAt + c.prefix.size());
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + libraryNameAt,
                                            bytes.begin() + libraryNameAt + c.prefix.size()),
                  c.prefix);
        const ReadResult back = read(bytes);
        ASSERT_TRUE(back.value) << back.error;
        EXPECT_EQ(*back.value, object);
    }
}

}  // namespace
}  // namespace dv::nrbf
