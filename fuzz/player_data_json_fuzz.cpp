// libFuzzer target for the save tool's JSON reader: any text gives a record or a message, never
// both, and a record it accepts comes back unchanged through JSON and through the save format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "progress/player_data_codec.h"
#include "progress/player_data_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded())
        return 0;
    std::string error;
    const std::optional<dv::PlayerData> record = dv::PlayerDataJson::fromJson(j, error);
    if (record.has_value() == !error.empty())
        __builtin_trap();
    if (!record)
        return 0;
    std::string again;
    const auto viaJson = dv::PlayerDataJson::fromJson(dv::PlayerDataJson::toJson(*record), again);
    const auto viaSave = dv::PlayerDataCodec::decode(dv::PlayerDataCodec::encode(*record), again);
    if (!viaJson || !(*viaJson == *record) || !viaSave || !(*viaSave == *record))
        __builtin_trap();
    return 0;
}
