// Every sound the game opens is shipped, decodes, and lasts what its kind should.

#include "platform/audio/sdl_mixer_device.h"
#include "platform/audio/sound_length.h"

#include "tests/audio/audio_test_files.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>

namespace {

using namespace plat;

// Chooses the length range a file is held to and marks the files that are also opened as music
// streams.
enum class Kind { Effect, Voice, Music };

// One expected file, named without folder or extension; pathOf adds both. The name points at a
// string literal, so nothing here owns memory.
struct Shipped {
    const char* file;
    Kind kind;
};

// The game's two sound banks and its three music tracks, by file name.
const Shipped kFiles[] = {
    {"welcome_128", Kind::Voice}, {"01_lighter", Kind::Voice}, {"02_welcome", Kind::Voice},
    {"03_krewzup", Kind::Voice}, {"04_krewzo", Kind::Voice}, {"05_letsrideout", Kind::Voice},
    {"06_ostro", Kind::Voice}, {"07_pelko", Kind::Voice}, {"08_ilvo", Kind::Voice},
    {"09_dolmar", Kind::Voice}, {"10_zk", Kind::Voice}, {"11_vuvo", Kind::Voice},
    {"12_keepridin", Kind::Voice}, {"13_gearup", Kind::Voice}, {"14_moneyup", Kind::Voice},
    {"15_freshzornwear", Kind::Voice}, {"16_cleanzornwear", Kind::Voice}, {"17_cleangear", Kind::Voice},
    {"18_gearright", Kind::Voice}, {"19_thisismykrewzo", Kind::Voice}, {"20_checkstash", Kind::Voice},
    {"21_NOwhatsup", Kind::Voice}, {"22_LA", Kind::Voice}, {"23_miami", Kind::Voice},
    {"24_LAandMIA", Kind::Voice}, {"25_recruit", Kind::Voice}, {"26_comingsoon", Kind::Voice},
    {"27_highscores", Kind::Voice},
    {"boardCrash", Kind::Effect}, {"bodyCrash", Kind::Effect}, {"cashCollect", Kind::Effect},
    {"droneLoop2", Kind::Effect}, {"explosion1", Kind::Effect}, {"explosion2", Kind::Effect},
    {"explosion3", Kind::Effect}, {"fullShoeCollect", Kind::Effect}, {"grindLoop", Kind::Effect},
    {"groundBoardLoop", Kind::Effect}, {"powerUpCollect", Kind::Effect}, {"shoeCollect", Kind::Effect},
    {"uiSelect", Kind::Effect}, {"Tovan Fall", Kind::Effect}, {"pickup_01", Kind::Effect},
    {"pickup_02", Kind::Effect}, {"pickup_03", Kind::Effect}, {"pickup_04", Kind::Effect},
    {"pickup_05", Kind::Effect}, {"birdhit_01", Kind::Effect}, {"birdhit_02", Kind::Effect},
    {"jump1", Kind::Effect}, {"jump2", Kind::Effect}, {"jump3", Kind::Effect},
    {"jump4", Kind::Effect}, {"jump5", Kind::Effect}, {"jump6", Kind::Effect},
    {"land1", Kind::Effect}, {"land2", Kind::Effect}, {"speedup", Kind::Effect},
    {"Potna Krewz Loop", Kind::Music}, {"Slashin Krewz Loop", Kind::Music}, {"hiddenTrack", Kind::Music},
};

// resourcesDir() starts the chain as a string, which is what lets the plain character pointers be
// appended with +.
std::string pathOf(const char* file) { return audio_test::resourcesDir() + "/audio/ios/" + file + ".mp3"; }

// Shortest and longest accepted length in seconds, both ends included.
std::pair<double, double> sensibleSeconds(Kind k) {
    switch (k) {
    case Kind::Effect: return {0.05, 10};
    case Kind::Voice: return {0.3, 12};
    case Kind::Music: return {30, 120};
    }
    // Reached only by a value outside the three kinds; the range it gives would fail a sound of
    // any length above zero.
    return {0, 0};
}

TEST(AudioSoundFiles, TheBanksAndTracksAreAllShippedAndNothingElse) {
    // 28 voices, 30 effects and 3 music tracks make 61. The count also catches a name listed
    // twice, which the set below would silently merge.
    EXPECT_EQ(std::size(kFiles), 2u + 56u + 3u); // "welcome" sits in both banks, once on disk
    // Sets, because a directory is listed in no particular order; sorted on both sides, the names
    // compare directly.
    std::set<std::string> expected, found;
    for (const auto& f : kFiles) expected.insert(std::string(f.file) + ".mp3");
    // Looks at this one folder without descending, but takes each entry whatever its extension, so
    // a stray file fails the test as a missing one does.
    for (const auto& e : std::filesystem::directory_iterator(audio_test::resourcesDir() + "/audio/ios"))
        found.insert(e.path().filename().string());
    EXPECT_EQ(found, expected);
}

// The length the null device uses (read from the frame headers) against a full decode by
// SDL_mixer, and the decoded samples' level.
class AudioDecodedSoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        const audio_test::DummyAudioDriver driver;
        // Mix_LoadWAV converts to the format of the open device, so this must be open before the
        // decode test runs, and the 44100 here is what the 44.1 in that test relies on.
        audio = SdlMixerDevice::open({44100, 8, 1024}, &why);
        if (!audio) GTEST_SKIP() << "no audio device to decode with: " << why;
    }
    // Keeps the mixer open for the length of a test, including the one that calls SDL_mixer
    // directly.
    std::unique_ptr<SdlMixerDevice> audio;
};

TEST_F(AudioDecodedSoundFiles, EveryFileDecodesToASensibleLengthAndLevel) {
    for (const auto& f : kFiles) {
        SCOPED_TRACE(f.file);
        const auto [lo, hi] = sensibleSeconds(f.kind);

        const auto measured = measureSoundFile(pathOf(f.file));
        // The text after << is evaluated only on failure, when the variant does hold the reason,
        // so std::get does not throw on the good path.
        ASSERT_TRUE(std::holds_alternative<SoundLength>(measured)) << std::get<std::string>(measured);
        const double headerMs = std::get<SoundLength>(measured).ms;

        // The whole file is decoded into memory that belongs to this test until Mix_FreeChunk.
        Mix_Chunk* chunk = Mix_LoadWAV(pathOf(f.file).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        // alen is in bytes; this counts 16-bit samples, left and right separately.
        const std::size_t count = chunk->alen / sizeof(std::int16_t);
        // Halved for stereo, then divided by 44.1 frames a millisecond: 882000 samples are 441000
        // frames, or 10000 ms.
        const double decodedMs = static_cast<double>(count) / 2 / 44.1;
        int peak = 0;
        // Widened to int before abs, because the lowest sample, -32768, has no positive
        // counterpart in 16 bits.
        for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // `samples` points into the chunk and is dead from here on; the checks below use only the
        // numbers already taken from it.
        Mix_FreeChunk(chunk);

        EXPECT_GE(decodedMs / 1000, lo);
        EXPECT_LE(decodedMs / 1000, hi);
        EXPECT_NEAR(headerMs, decodedMs, 0.5); // the gapless length a decoder gives
        // Whole-number division puts the floor at 1092, about a thirtieth of full scale.
        EXPECT_GT(peak, 32768 / 30) << "nearly silent";
        // Fails at 32767 and also at 32768, which a sample at the negative limit gives.
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

TEST_F(AudioDecodedSoundFiles, MusicOpensAsAStream) {
    for (const auto& f : kFiles) {
        if (f.kind != Kind::Music) continue;
        SCOPED_TRACE(f.file);
        const MusicHandle m = audio->loadMusic(f.file, pathOf(f.file));
        // The same 30 to 120 seconds as sensibleSeconds gives for music, in milliseconds and taken
        // from the stream instead of a full decode.
        EXPECT_GE(audio->musicLengthMs(m), 30'000);
        EXPECT_LE(audio->musicLengthMs(m), 120'000);
    }
}

} // namespace
