// libFuzzer target for reading a save file into a PlayerData: any bytes give a record or an
// error, the one-pass reader agrees with the general reader (the same record or the same error),
// and a record survives being written and read again unchanged, written by the direct writer as
// the general writer writes it.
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
    std::string generalError;
    const std::optional<dv::PlayerData> general =
        dv::PlayerDataCodec::decodeGeneral(std::span(data, size), generalError);
    if (general.has_value() != record.has_value() || generalError != error ||
        (record && !(*general == *record)))
        std::abort();
    if (record) {
        const std::vector<std::uint8_t> bytes = dv::PlayerDataCodec::encode(*record);
        if (bytes != dv::PlayerDataCodec::encodeGeneral(*record))
            std::abort();
        std::string again;
        const std::optional<dv::PlayerData> reread = dv::PlayerDataCodec::decode(bytes, again);
        if (!reread || !(*reread == *record))
            std::abort();
    }
    return 0;
}
