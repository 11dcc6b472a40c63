// libFuzzer target for reading a save file into a PlayerData: any bytes give a record or an
// error, and a record survives being written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "progress/player_data_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<dv::PlayerData> record =
        dv::PlayerDataCodec::decode(std::span(data, size), error);
    if (record.has_value() == !error.empty())
        std::abort();
    if (record) {
        std::string again;
        const std::optional<dv::PlayerData> reread =
            dv::PlayerDataCodec::decode(dv::PlayerDataCodec::encode(*record), again);
        if (!reread || !(*reread == *record))
            std::abort();
    }
    return 0;
}
