/*
 * Feeds ContentLibrary small files made in a temporary folder and checks what it loads, what it
 * refuses and the exact words of its errors. The helpers at the top build WAV and PNG bytes by
 * hand, which lets a test cut a file short or declare a wrong size. The fixture's write puts them
 * under root, and the library, opened on the same root, is then asked for them by relative name.
 * Calls report failure through the shared error string, which loops clear before each call so that
 * an old message can't pass for a new one.
 */
#include "content/content_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, as RIFF files store numbers: 250 becomes FA 00 00 00.
void put32le(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putText(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}

// A RIFF/WAVE file of `chunks`, each (id, declared size, bytes present).
Bytes wave(const std::vector<std::pair<std::string, Bytes>>& chunks,
           std::uint32_t declaredDataSize = 0) {
    // A declaredDataSize of 0 means the data chunk tells its true size. Any other value goes into
    // its header instead, without changing the bytes that follow.
    Bytes body;
    putText(body, "WAVE");
    for (const auto& [id, bytes] : chunks) {
        putText(body, id);
        put32le(body, id == "data" && declaredDataSize ? declaredDataSize
                                                       : static_cast<std::uint32_t>(bytes.size()));
        body.insert(body.end(), bytes.begin(), bytes.end());
        // RIFF chunks start at even offsets, so an odd one is followed by a pad byte its size
        // doesn't count: a LIST of 3 bytes declares 3 but takes up 4. A reader that ignores the
        // pad looks for the next chunk one byte too early. The data chunk goes without, as the
        // tests put it last.
        if (id != "data" && bytes.size() % 2)
            body.push_back(0);
    }
    Bytes file;
    putText(file, "RIFF");
    // Counts what follows this field, "WAVE" included. For a 16-byte format and 250 bytes of data
    // that is 4 + 24 + 258 = 286.
    put32le(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// With one channel of 8-bit samples a sample is one byte, so the sample rate and the byte rate are
// the same number. Tests can then read a length straight off: bytes of data divided by byteRate.
Bytes format(std::uint32_t byteRate) {
    Bytes f = {1, 0, 1, 0};  // PCM, one channel
    put32le(f, byteRate);    // sample rate
    put32le(f, byteRate);    // bytes per second
    // One byte per sample frame, then 8 bits per sample.
    f.insert(f.end(), {1, 0, 8, 0});
    return f;
}

// The signature and the IHDR chunk alone, 33 bytes in all. There is no pixel data and the checksum
// is four zeros, so a sprite loaded from it shows that the size is taken from the header.
Bytes png(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    putText(b, "IHDR");
    // PNG stores numbers highest byte first, unlike WAV: 640 becomes 00 00 02 80.
    for (std::uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// GoogleTest makes a new fixture for each test, so folder, library and error start fresh. The
// members depend on each other in order: root needs tempFolder, and library needs root.
class ContentLibraryTest : public ::testing::Test {
protected:
    void write(const std::string& name, const Bytes& bytes) {
        fs::create_directories((root / name).parent_path());
        // The temporary stream is closed at the end of the statement, so the library can read the
        // file right after write returns.
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) {
        write(name, Bytes(text.begin(), text.end()));
    }

    TempFolder tempFolder{"library"};
    fs::path root = tempFolder.path();
    ContentLibrary library{root};
    std::string error;
};

TEST_F(ContentLibraryTest, SoundLengthsComeFromTheDataChunkAndTheByteRate) {
    struct Case {
        const char* what;
        Bytes file;
        float seconds;
    };
    // The lengths are 250 / 100, 50 / 100 and 20 / 100 seconds. The last file declares 1000 bytes
    // but holds 20, and the expected 0.2 rather than 10 means that the bytes present count.
    const Case cases[] = {
        {"plain", wave({{"fmt ", format(100)}, {"data", Bytes(250)}}), 2.5f},
        {"an odd chunk before the format",
         wave({{"LIST", Bytes(3, 'x')}, {"fmt ", format(100)}, {"data", Bytes(50)}}), 0.5f},
        {"a data chunk cut short", wave({{"fmt ", format(100)}, {"data", Bytes(20)}}, 1000), 0.2f},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("sounds/") + c.what + ".wav";
        write(name, c.file);
        const auto clip = library.clip(name, error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_FLOAT_EQ(clip->length, c.seconds) << c.what;
        EXPECT_EQ(clip->path, (root / name).string());
    }
}

TEST_F(ContentLibraryTest, OggVorbisLengthsAreTheirDecodedLength) {
    std::ifstream in(DV_SOURCE_DIR "/tests/content/data/sounds/half_second.ogg", std::ios::binary);
    const Bytes ogg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Stops here if the sample file could not be read, since the cut below takes its first 100
    // bytes.
    ASSERT_GT(ogg.size(), 1000u);
    write("sounds/tone.ogg", ogg);
    const auto clip = library.clip("sounds/tone.ogg", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    // Only the headers, or only the first page's mark: nothing to decode.
    write("sounds/headers_cut.ogg", Bytes(ogg.begin(), ogg.begin() + 100));
    // The zeros are added as a std::string of given length, because a literal converted to a
    // string would end at its first zero.
    write("sounds/only_a_mark.ogg", std::string("OggS") + std::string(60, '\0'));
    for (const char* name : {"sounds/headers_cut.ogg", "sounds/only_a_mark.ogg"}) {
        error.clear();
        EXPECT_FALSE(library.clip(name, error)) << name;
        EXPECT_EQ(error, (root / name).string() + " is not a WAV or Ogg Vorbis sound");
    }
}

TEST_F(ContentLibraryTest, FilesThatAreNotSoundsOrPicturesAreRefused) {
    write("sounds/no_format.wav", wave({{"data", Bytes(10)}}));
    // A byte rate of 0 would leave the length as a division by zero, so the file has to be
    // refused.
    write("sounds/silent_rate.wav", wave({{"fmt ", format(0)}, {"data", Bytes(10)}}));
    write("sounds/no_data.wav", wave({{"fmt ", format(100)}}));
    write("sounds/short.wav", std::string("RIFF"));
    for (const char* name : {"sounds/no_format.wav", "sounds/silent_rate.wav", "sounds/no_data.wav",
                             "sounds/short.wav"}) {
        error.clear();
        EXPECT_FALSE(library.clip(name, error)) << name;
        EXPECT_EQ(error, (root / name).string() + " is not a WAV or Ogg Vorbis sound");
    }
    Bytes cut = png(4, 4);
    // Twenty bytes are the signature (8), the chunk's length and name (4 + 4) and the width (4),
    // so the file ends just before the height.
    cut.resize(20);
    write("sprites/cut.png", cut);
    write("sprites/empty.png", png(0, 4));
    for (const char* name : {"sprites/cut.png", "sprites/empty.png"}) {
        error.clear();
        EXPECT_FALSE(library.sprite(name, error)) << name;
        EXPECT_EQ(error, (root / name).string() + " is not a PNG picture");
    }
}

TEST_F(ContentLibraryTest, EachAssetIsLoadedOnce) {
    write("sprites/a.png", png(640, 480));
    const auto first = library.sprite("sprites/a.png", error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->pixelSize, (Vec2{640, 480}));
    // With the file gone, a second load from disk would fail, so the equal result below must come
    // from what the library kept.
    fs::remove(root / "sprites/a.png");
    EXPECT_EQ(library.sprite("sprites/a.png", error), first);
}

TEST_F(ContentLibraryTest, NamesMustStayInsideTheContentFolder) {
    // The last name starts inside the folder but goes up two levels after entering one, which ends
    // outside. Checking just the start of a name would let it through.
    for (const char* name : {"", "/etc/hosts", "../outside.json", "scenes/../../outside.json"}) {
        error.clear();
        EXPECT_TRUE(library.resolvePath(name, error).empty()) << name;
        EXPECT_EQ(error,
                  "\"" + std::string(name) + "\" is not a file name inside the content folder");
    }
    // No such file was written in this test: resolving a name doesn't require the file to exist.
    EXPECT_EQ(library.resolvePath("scenes/a.json", error), root / "scenes/a.json");
}

TEST_F(ContentLibraryTest, FontsAreListedInFontsJson) {
    write("fonts.json", std::string(R"({"Body": {"file": "fonts/body.otf", "faceIndex": 3},
                                        "System": {"family": "DejaVu Sans"}})"));
    const auto body = library.font("Body", error);
    ASSERT_TRUE(body) << error;
    EXPECT_EQ(body->path, (root / "fonts/body.otf").string());
    EXPECT_EQ(body->faceIndex, 3);
    const auto system = library.font("System", error);
    ASSERT_TRUE(system) << error;
    EXPECT_EQ(system->path, "") << "left to the frontend to find by family";
    // A font absent from a valid fonts.json gets an error of its own, unlike a fault in the file
    // itself.
    EXPECT_FALSE(library.font("Title", error));
    EXPECT_EQ(error, "font \"Title\" is not listed in fonts.json");
}

TEST_F(ContentLibraryTest, ABadFontsJsonIsReportedForEveryFont) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string file = (root / "fonts.json").string();
    // The case with empty text has to come first. It stands for a missing fonts.json, and once a
    // later case has written the file it stays in the folder.
    for (const Case& c : {
             Case{"", file + " is missing or not a JSON object"},
             Case{"[1]", file + " is missing or not a JSON object"},
             Case{R"({"Body": "body.otf"})",
                  file + ": font \"Body\" must be an object with an optional \"file\" name and "
                         "\"faceIndex\" number"},
             Case{R"({"Body": {"file": 7}})",
                  file + ": font \"Body\" must be an object with an optional \"file\" name and "
                         "\"faceIndex\" number"},
             Case{R"({"Body": {"faceIndex": "2"}})",
                  file + ": font \"Body\" must be an object with an optional \"file\" name and "
                         "\"faceIndex\" number"},
             Case{R"({"Body": {"faceIndex": -1}})",
                  file + ": font \"Body\" must be an object with an optional \"file\" name and "
                         "\"faceIndex\" number"},
         }) {
        if (!c.text.empty())
            write("fonts.json", c.text);
        // A new library for each case, so that nothing read from an earlier fonts.json can answer
        // for this one.
        ContentLibrary fresh(root);
        error.clear();
        EXPECT_FALSE(fresh.font("Body", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(ContentLibraryTest, ControllerFilesAreParsedAndTheirFaultsNamed) {
    write("controllers/ok.json", std::string(R"({"states": [{"name": "A"}]})"));
    write("controllers/syntax.json", std::string(R"({"states": )"));
    // Valid JSON syntax, but 1e999 is beyond the range of a double, so this fault is in the number
    // and not in the grammar as in syntax.json.
    write("controllers/overflow.json",
          std::string(R"({"states": [{"name": "A", "length": 1e999}]})"));
    const auto ok = library.controller("controllers/ok.json", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->name, "controllers/ok.json");
    // Asking again gives the same controller, as with sprites.
    EXPECT_EQ(library.controller("controllers/ok.json", error), ok);
    for (const char* name : {"controllers/syntax.json", "controllers/overflow.json"}) {
        error.clear();
        EXPECT_FALSE(library.controller(name, error)) << name;
        // Checks the start alone, the file's path and the JSON library's own mark, because the
        // rest of the message differs between the two faults.
        EXPECT_TRUE(error.starts_with((root / name).string() + ": [json.exception.")) << error;
    }
}

}  // namespace
}  // namespace dv::test
