/*
 * Turns names used in the content into shared assets by reading their files and checking that the
 * bytes are of the expected kind. Sprites, sounds and controllers go through fromFile, which looks
 * in the cache, resolves the name, reads the bytes and hands them to the lambda given here. A
 * sprite or sound keeps its path and its size or length, not the bytes. Fonts take another way:
 * fonts.json is read once into a table, and a font is made from its entry there.
 */
#include "content/content_library.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/ogg_vorbis.h"
#include "platform/data_folder.h"

namespace dv {

namespace {

// The casts matter: a plain byte is promoted to int, and 0x80 or more shifted left by 24 would
// leave int's range. Bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Width and height from a PNG's header chunk.
bool pngSize(const std::vector<std::uint8_t>& b, Vec2& size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover all that is read below: signature 0-7, chunk length 8-11, chunk type 12-15,
    // width 16-19 and height 20-23, so this check must stay ahead of the indexing.
    if (b.size() < 24 || !std::equal(signature, signature + 8, b.begin()))
        return false;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return false;
    size = {static_cast<float>(bigEndian32(&b[16])), static_cast<float>(bigEndian32(&b[20]))};
    return size.x > 0 && size.y > 0;
}

// Seconds of sound in a RIFF/WAVE file: data bytes over bytes per second.
bool wavLength(const std::vector<std::uint8_t>& b, float& seconds) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return false;
    // Stays 0 until a "fmt " chunk is seen, so a "data" chunk that comes first fails the file
    // instead of dividing by zero.
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::uint32_t size = littleEndian32(&b[at + 4]);
        // The byte rate lies 8 bytes into the chunk's body, at `at + 16` to `at + 19`.
        if (id == "fmt " && at + 20 <= b.size())
            byteRate = littleEndian32(&b[at + 16]);
        if (id == "data") {
            if (byteRate == 0)
                return false;
            // When the size field promises more than the file holds, just the bytes present count.
            // At 176400 bytes per second, 352800 data bytes give 2 seconds.
            const std::size_t available = b.size() - (at + 8);
            seconds = static_cast<float>(std::min<std::size_t>(size, available)) /
                      static_cast<float>(byteRate);
            return true;
        }
        // RIFF pads a chunk to an even length and leaves the pad byte out of the size field: a
        // size of 5 moves on by 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace

std::filesystem::path ContentLibrary::resolvePath(const std::string& name,
                                                  std::string& error) const {
    const std::filesystem::path relative(name);
    // Tested part by part, so "a..b.png" passes while "a/../b.png" is refused although it would
    // stay inside the folder.
    if (name.empty() || relative.is_absolute() ||
        std::any_of(relative.begin(), relative.end(),
                    [](const auto& part) { return part == ".."; })) {
        error = "\"" + name + "\" is not a file name inside the content folder";
        return {};
    }
    return root_ / relative;
}

SpriteRef ContentLibrary::sprite(const std::string& name, std::string& error) {
    // Failures are not cached, so asking again for a broken picture reads its file again. The key
    // is the name as spelled: "a.png" and "./a.png" become two assets.
    return fromFile(sprites_, name, error, [&](const auto& path, const auto& bytes) -> SpriteRef {
        Vec2 size;
        if (!pngSize(bytes, size)) {
            error = path.string() + " is not a PNG picture";
            return nullptr;
        }
        return std::make_shared<const Sprite>(Sprite{name, path.string(), size});
    });
}

AudioClipRef ContentLibrary::clip(const std::string& name, std::string& error) {
    return fromFile(clips_, name, error, [&](const auto& path, const auto& bytes) -> AudioClipRef {
        float length = 0;
        // The bytes decide the format, not the file extension; libvorbisfile is tried only when
        // the chunk walk fails.
        if (!wavLength(bytes, length) && !oggVorbisLength(bytes, length)) {
            error = path.string() + " is not a WAV or Ogg Vorbis sound";
            return nullptr;
        }
        return std::make_shared<const AudioClip>(AudioClip{name, path.string(), length});
    });
}

FontRef ContentLibrary::font(const std::string& name, std::string& error) {
    if (auto it = fonts_.find(name); it != fonts_.end())
        return it->second;
    if (!fontsRead_) {
        // Set before reading, so a failure is final: later calls get fontsError_ without touching
        // the file again.
        fontsRead_ = true;
        const auto path = root_ / "fonts.json";
        std::string problem;
        const auto text = readTextFile(path, problem);
        // A missing file gives null and broken text a discarded value; neither is an object, so
        // both end in the same message.
        const auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!j.is_object()) {
            fontsError_ = path.string() + " is missing or not a JSON object";
        } else {
            for (const auto& [fontName, v] : j.items()) {
                const bool fileOk = v.is_object() && (!v.contains("file") || v["file"].is_string());
                const bool faceOk =
                    v.is_object() && (!v.contains("faceIndex") ||
                                      (v["faceIndex"].is_number_integer() &&
                                       v["faceIndex"].get<std::int64_t>() >= 0 &&
                                       std::in_range<int>(v["faceIndex"].get<std::int64_t>())));
                if (!fileOk || !faceOk) {
                    // One bad entry fails the whole list, even fonts already put in the table,
                    // because fontsError_ is tested before the table is searched.
                    fontsError_ = path.string() + ": font \"" + fontName +
                                  "\" must be an object with an optional \"file\" name and "
                                  "\"faceIndex\" number";
                    break;
                }
                Font f{fontName, v.value("file", std::string()), v.value("faceIndex", 0)};
                // An entry without a "file" keeps an empty path; joined to the root it would name
                // the folder itself.
                if (!f.path.empty())
                    f.path = (root_ / f.path).string();
                fontTable_[fontName] = f;
            }
        }
    }
    if (!fontsError_.empty()) {
        error = fontsError_;
        return nullptr;
    }
    auto it = fontTable_.find(name);
    if (it == fontTable_.end()) {
        error = "font \"" + name + "\" is not listed in fonts.json";
        return nullptr;
    }
    auto f = std::make_shared<const Font>(it->second);
    fonts_[name] = f;
    return f;
}

std::shared_ptr<const AnimationControllerData> ContentLibrary::controller(const std::string& name,
                                                                          std::string& error) {
    using Data = std::shared_ptr<const AnimationControllerData>;
    return fromFile(controllers_, name, error, [&](const auto& path, const auto& bytes) -> Data {
        nlohmann::json j;
        try {
            // This parse throws, unlike the one for fonts.json, so the message can carry the
            // parser's own account of the fault.
            j = nlohmann::json::parse(bytes.begin(), bytes.end());
        } catch (const nlohmann::json::exception& e) {
            error = path.string() + ": " + e.what();
            return nullptr;
        }
        std::string parseError;
        auto data = AnimationControllerData::parse(j, name, parseError);
        if (!data) {
            error = path.string() + ": " + parseError;
            return nullptr;
        }
        return std::make_shared<const AnimationControllerData>(std::move(*data));
    });
}

}  // namespace dv
