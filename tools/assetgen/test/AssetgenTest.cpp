// The generator as the build runs it: the same bytes every time, and every file the game names there
// and readable.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Used both for the generator's --players argument and for the list of files the second test
// expects, so the run and the check read the same players.json.
const fs::path TUNING = fs::path(FACECHASE_ASSETS_DIR) / "tuning";

// Runs the generator into `out`; its output goes to out/log.txt. Returns the exit code.
int Generate(const fs::path& out, const std::string& extra = "") {
    // The shell opens log.txt for the redirection before it starts the generator, so the directory
    // has to exist by then.
    fs::create_directories(out);
    // Paths are quoted to survive spaces, but `extra` is pasted in as it is, so a caller must
    // quote its own paths. The 2>&1 comes after the file redirection so that error messages land
    // in the log too.
    const std::string command = std::string("\"") + ASSETGEN_BINARY + "\" --out \"" + out.string() + "\" --players \"" +
                                (TUNING / "players.json").string() + "\" " + extra + " > \"" +
                                (out / "log.txt").string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status rather than the exit code, so it has to be unpacked; -1
    // stands for a command that did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, which the PNG and WAV checks then report as
// a problem.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each char goes through uint8_t because a signed char of 0x80 or more would spread its sign over
// the higher bytes. Bytes 44 AC 00 00 give 0xAC44, which is 44100. Nothing checks the range here,
// so callers test the size first.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t Le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// PNG stores its integers high byte first: 00 00 01 00 is 256.
std::uint32_t Be32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) << 24 |
           static_cast<std::uint8_t>(b[at + 1]) << 16 | static_cast<std::uint8_t>(b[at + 2]) << 8 |
           static_cast<std::uint8_t>(b[at + 3]);
}

// Empty when `bytes` is an 8-bit RGBA PNG of width x width, else what is wrong.
std::string PngProblem(const std::string& bytes, std::uint32_t width) {
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: length 4, type 4, data 13, CRC 4.
    // Testing the size first keeps all the later offsets in range.
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return "not a PNG";
    }
    if (Be32(bytes, 16) != width || Be32(bytes, 20) != width) {
        return "size " + std::to_string(Be32(bytes, 16)) + "x" + std::to_string(Be32(bytes, 20));
    }
    return bytes[24] == 8 && bytes[25] == 6 ? "" : "not 8-bit RGBA";
}

// Empty when `bytes` is mono 16-bit PCM at 44100 Hz with the plain header and some data.
std::string WavProblem(const std::string& bytes) {
    // 46 is the 44-byte header plus one 16-bit sample, so bytes that pass yield at least one
    // sample.
    if (bytes.size() < 46 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0) {
        return "not a plain WAV";
    }
    // The RIFF size leaves out its own first 8 bytes and the data size leaves out the 44-byte
    // header, so a 46-byte file must say 38 and 2. Extra chunks after the data fail here.
    if (Le32(bytes, 4) + 8 != bytes.size() || Le32(bytes, 40) + 44 != bytes.size()) {
        return "chunk sizes do not match the file";
    }
    if (Le16(bytes, 20) != 1 || Le16(bytes, 22) != 1 || Le32(bytes, 24) != 44100 || Le16(bytes, 34) != 16) {
        return "not mono 16-bit PCM at 44100 Hz";
    }
    return "";
}

std::vector<std::int16_t> WavSamples(const std::string& bytes) {
    std::vector<std::int16_t> samples;
    // Samples start right after the 44-byte header, so run WavProblem first. Bytes FF FF read as
    // 65535 and become -1.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(Le16(bytes, at)));
    }
    return samples;
}

// Keys are relative to `root`, so the same file from two output directories gets the same key. The
// log is left out because Generate makes it, not the generator's asset output.
std::map<std::string, std::string> Contents(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().filename() != "log.txt") {
            files[fs::relative(entry.path(), root).string()] = Read(entry.path());
        }
    }
    return files;
}

} // namespace

TEST(Assetgen, TwoRunsWriteTheSameBytes) {
    TempDir temp;
    ASSERT_EQ(Generate(temp.path() / "a"), 0) << Read(temp.path() / "a" / "log.txt");
    ASSERT_EQ(Generate(temp.path() / "b"), 0) << Read(temp.path() / "b" / "log.txt");
    const auto a = Contents(temp.path() / "a");
    const auto b = Contents(temp.path() / "b");
    // Without a minimum count, two runs that wrote nothing would compare as equal.
    ASSERT_GT(a.size(), 70u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        // Equal counts plus every name of `a` found in `b` mean that both runs wrote the same set
        // of names.
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs between runs";
    }
}

TEST(Assetgen, EveryFileTheTuningNamesIsAValidPictureOrSound) {
    TempDir temp;
    ASSERT_EQ(Generate(temp.path()), 0) << Read(temp.path() / "log.txt");
    std::vector<std::string> files{"sounds/player/walk.wav", "sounds/player/run.wav", "sounds/player/breath_walk.wav",
                                   "sounds/player/breath_run.wav"};
    for (const char* tuning : {"bots.json", "players.json"}) {
        const nlohmann::json records = nlohmann::json::parse(std::ifstream(TUNING / tuning));
        for (const auto& record : records) {
            for (const char* key : {"sprite", "mask", "menuIcon", "sfx"}) {
                // `record` is const, and operator[] on a const json must not be given a missing
                // key, so contains has to come first.
                if (record.contains(key)) {
                    files.push_back(record[key].get<std::string>());
                }
            }
        }
    }
    ASSERT_GT(files.size(), 4u + 8u * 4u);
    for (const std::string& file : files) {
        const std::string bytes = Read(temp.path() / file);
        // rfind with position 0 can match only at the start, which makes this a prefix test. Icons
        // must be 128 pixels square, other pictures 256.
        const bool icon = file.rfind("textures/icons/", 0) == 0;
        const std::string problem = file.ends_with(".wav") ? WavProblem(bytes) : PngProblem(bytes, icon ? 128 : 256);
        EXPECT_EQ(problem, "") << file;
    }
}

TEST(Assetgen, LoopsWrapWithoutAClickAndNothingClips) {
    TempDir temp;
    ASSERT_EQ(Generate(temp.path()), 0) << Read(temp.path() / "log.txt");
    struct Case {
        const char* file;
        bool loops;
    };
    for (const Case& c : {Case{"sounds/player/walk.wav", true}, Case{"sounds/player/run.wav", true},
                          Case{"sounds/player/breath_walk.wav", true}, Case{"sounds/player/breath_run.wav", true},
                          Case{"sounds/bots/meo.wav", true}, Case{"sounds/bots/brumald.wav", true},
                          Case{"sounds/bots/plonder.wav", true}, Case{"sounds/bots/dribbon.wav", true},
                          Case{"sounds/sfx/static.wav", true}, Case{"sounds/music/loop.wav", true},
                          Case{"sounds/sfx/hit.wav", false}, Case{"sounds/sfx/death.wav", false},
                          Case{"sounds/sfx/select.wav", false}, Case{"sounds/sfx/click.wav", false}}) {
        const std::string bytes = Read(temp.path() / c.file);
        // Stops the test before front() and back() could be called on an empty sample list.
        ASSERT_EQ(WavProblem(bytes), "") << c.file;
        const std::vector<std::int16_t> s = WavSamples(bytes);
        double steps = 0.0;
        int peak = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Widening to int first lets -32768 count as 32768, which does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            if (i > 0) {
                steps += std::abs(s[i] - s[i - 1]);
            }
        }
        EXPECT_LT(peak, 32000) << c.file << " clips";
        EXPECT_GT(peak, 3000) << c.file << " is nearly silent";
        // The jump from the last sample back to the first is an ordinary step when the loop is seamless;
        // a one-shot starts and ends at silence.
        const int seam = std::abs(s.back() - s.front());
        if (c.loops) {
            // The limit is five times the mean step between neighbours, plus 2 so that a nearly
            // flat loop is not failed by rounding. Samples 0, 100, 0, -100 have steps adding up to
            // 300 over 3 gaps, so the limit is 502 and the seam of 100 passes.
            EXPECT_LE(seam, 5.0 * steps / static_cast<double>(s.size() - 1) + 2.0) << c.file << " clicks at the seam";
        } else {
            EXPECT_EQ(s.front(), 0) << c.file;
            EXPECT_EQ(s.back(), 0) << c.file;
        }
    }
}

TEST(Assetgen, MissingFontSourceStopsWithAMessage) {
    TempDir temp;
    // Expecting exactly 1 tells the generator's own refusal from the -1 of an abnormal end or the
    // shell's 127 for a missing binary.
    EXPECT_EQ(Generate(temp.path(), "--fonts \"" + (temp.path() / "nowhere").string() + "\""), 1);
    EXPECT_NE(Read(temp.path() / "log.txt").find("DejaVuSans.ttf"), std::string::npos) << Read(temp.path() / "log.txt");
}
