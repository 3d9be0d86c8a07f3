/*
 * Checks the code that measures a sound's length from its bytes, without an audio device. Results
 * are either a length or a text reason; msOf folds them into one number, with -1 for a refusal, so
 * tests can compare directly. One shipped voice file is the good sample, which the tests cut,
 * prefix and damage in memory before passing it to the MP3 walk. Whole-file problems go through
 * measureSoundFile instead.
 */
#include "platform/audio/sound_length.h"

#include "tests/audio/audio_test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using namespace plat;
using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector rather than an error.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::variant<SoundLength, std::string> walk(const Bytes& b) { return measureMp3(b.data(), b.size()); }

// The -1 fails a check for an expected length but passes a check with only an upper limit, so a
// refusal counts as a valid answer for damaged input.
double msOf(const std::variant<SoundLength, std::string>& r) {
    return std::holds_alternative<SoundLength>(r) ? std::get<SoundLength>(r).ms : -1.0;
}

const std::string kVoice = audio_test::resourcesDir() + "/audio/ios/welcome_128.mp3";

TEST(AudioSoundLength, WavLengthIsExact) {
    audio_test::TempDir dir;
    for (const int ms : {10, 250, 1234}) {
        // Whole frames cannot hit each length exactly: 10 ms at 22050 Hz is 220.5 frames, and half
        // a frame is about 0.023 ms, inside the tolerance.
        const auto r = measureSoundFile(audio_test::writeWav(dir.file("t.wav"), ms, 22050));
        EXPECT_NEAR(msOf(r), ms, 0.05) << ms;
    }
}

TEST(AudioSoundLength, Mp3SurvivesDamageAroundTheStream) {
    const Bytes good = readFile(kVoice);
    // Stops here if the sample could not be read, before the cuts below work on nothing.
    ASSERT_GT(good.size(), 10'000u);
    const double full = msOf(walk(good));
    EXPECT_NEAR(full, 5250, 100);

    // The cut may fall inside a frame, and the answer must follow the bytes present, not the
    // length of the complete file.
    Bytes half(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_NEAR(msOf(walk(half)), full / 2, 150);

    Bytes prefixed(3000, 0x00);
    // Each 0xFF is followed by zeros, and the last one sits at index 2996, so none forms a sync
    // with its neighbour or with the real stream that starts at 3000.
    for (std::size_t i = 0; i < prefixed.size(); i += 7) prefixed[i] = 0xFF; // stray sync bytes
    prefixed.insert(prefixed.end(), good.begin(), good.end());
    EXPECT_NEAR(msOf(walk(prefixed)), full, 1.0);
}

TEST(AudioSoundLength, ThingsThatAreNotMp3AreRefused) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(42);
    Bytes noise(20'000);
    for (auto& b : noise) b = static_cast<unsigned char>(rng());
    // The tag size holds seven bits a byte, so four times 0x7F claims 268435455 bytes in a buffer
    // of twelve. The walk must not step that far.
    Bytes hugeId3 = {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F, 0xFF, 0xFB};
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"one byte", {0xFF}},
        {"all sync bytes", Bytes(4096, 0xFF)},
        {"random bytes", noise},
        {"ID3 tag claiming 256 MB", hugeId3},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const auto r = walk(bytes);
        EXPECT_TRUE(std::holds_alternative<std::string>(r)) << msOf(r);
    }
}

TEST(AudioSoundLength, RandomlyDamagedFilesNeverCrashTheWalk) {
    const Bytes good = readFile(kVoice);
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        Bytes b = good;
        // Between 1 and 40 overwrites, which may hit the same byte more than once.
        const int hits = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < hits; ++i) b[rng() % b.size()] = static_cast<unsigned char>(rng());
        // The + 1 makes both extremes possible: cut to nothing, or not cut at all.
        b.resize(rng() % (b.size() + 1));
        const double ms = msOf(walk(b));
        // Damage may shorten the result or have it refused, but it must not invent more than half
        // a second of extra sound.
        EXPECT_LE(ms, 5250 + 500) << round;
    }
}

TEST(AudioSoundLength, FileProblemsComeBackAsReasons) {
    audio_test::TempDir dir;
    // The exact reason texts are part of what is checked, so rewording them breaks this test.
    EXPECT_EQ(std::get<std::string>(measureSoundFile(dir.file("none.mp3"))), "missing");
    EXPECT_EQ(std::get<std::string>(measureSoundFile(audio_test::writeBytes(dir.file("e.mp3"), ""))), "empty");
    EXPECT_TRUE(std::holds_alternative<std::string>(measureSoundFile(dir.file(""))));
}

} // namespace
