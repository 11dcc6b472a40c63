/*
 * Finds how long an Ogg Vorbis sound lasts by letting libvorbisfile read it from memory through
 * callbacks that behave like fread, fseek and ftell.
 */
#include "content/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dv {

namespace {

// The file's bytes as the stream libvorbisfile reads from.
struct MemoryStream {
    // Borrowed, so the vector must outlive the stream. `at` stays between 0 and the size, which
    // keeps the subtraction in readMemory from wrapping.
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* stream) {
    auto& s = *static_cast<MemoryStream*>(stream);
    const std::size_t wanted = size * count;
    const std::size_t n = std::min(wanted, s.bytes.size() - s.at);
    if (n > 0)
        std::memcpy(out, s.bytes.data() + s.at, n);
    s.at += n;
    // Like fread, the result counts whole items, not bytes; 0 tells the library that the data has
    // ended.
    return size ? n / size : 0;
}

int seekMemory(void* stream, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(stream);
    const auto size = static_cast<ogg_int64_t>(s.bytes.size());
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at)
                                                  : size;
    const ogg_int64_t to = base + offset;
    // The end itself is a valid position, as the library seeks there to find the length.
    if (to < 0 || to > size)
        return -1;
    s.at = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* stream) {
    return static_cast<long>(static_cast<MemoryStream*>(stream)->at);
}

}  // namespace

bool oggVorbisLength(const std::vector<std::uint8_t>& bytes, float& seconds) {
    MemoryStream stream{bytes};
    // No close callback: the bytes belong to the caller.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return false;
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t samples = ov_pcm_total(&file, -1);
    // ov_pcm_total returns a negative code on failure, which `samples > 0` also catches. 96000
    // samples at a rate of 48000 give 2 seconds.
    const bool ok = info && info->rate > 0 && samples > 0;
    if (ok)
        seconds =
            static_cast<float>(static_cast<double>(samples) / static_cast<double>(info->rate));
    // Must come after the last use of `info`, which points into `file`.
    ov_clear(&file);
    return ok;
}

}  // namespace dv
