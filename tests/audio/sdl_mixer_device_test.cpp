/*
 * Drives the SDL_mixer device through real playback on the dummy driver and checks which channel a
 * play gets, how it ends and what stays in memory. The fixture opens a new device with 16 channels
 * for each test, reserves the first eight and loads a 120 ms looping-capable tone. End callbacks
 * are delivered from pump(), so a test must pump after a stop or wait in pumpUntil before it looks
 * at what the callbacks recorded. The budget test opens its own device with a small decoded limit,
 * and the factory test checks when the null device is chosen instead.
 */
#include "platform/audio/audio_factory.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/sdl_mixer_device.h"

#include "tests/audio/audio_test_files.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace plat;
using audio_test::TempDir;
using audio_test::writeWav;

// Runs on SDL's dummy driver (set by the test runner); skipped where even that cannot open.
class AudioSdlMixer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A local object, so it is alive while the device opens and is gone when SetUp returns.
        const audio_test::DummyAudioDriver driver;
        audio = SdlMixerDevice::open({44100, 16, 512}, &why);
        // A skip returns from SetUp and keeps the test body from running, so the tests use audio
        // without checking for null.
        if (!audio) GTEST_SKIP() << "no audio device: " << why;
        // Channels 1 to 8 are set aside, which leaves 9 to 16 for plays that name no channel. The
        // channel numbers expected below rest on this split.
        audio->reserveChannels(8);
        tone = audio->loadSound("tone", writeWav(dir.file("tone.wav"), 120));
    }
    // Pumps until `done` or two seconds of real time.
    template <class F> bool pumpUntil(F done) {
        // The device plays in real time, so the limit is measured on a steady clock rather than
        // counted in pumps.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            audio->pump();
            // Tested right after pump, because that call is what runs the callbacks `done` usually
            // looks at.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Declared before the device and so destroyed after it: the tone's file is still there while
    // the device shuts down.
    TempDir dir;
    std::unique_ptr<SdlMixerDevice> audio;
    SoundHandle tone;
};

TEST_F(AudioSdlMixer, SoundPlaysToItsEndAndTheCallbackComesFromPump) {
    EXPECT_NEAR(audio->soundLengthMs(tone), 120.0, 1.0);
    EXPECT_GT(audio->loadedSoundBytes(), 0u);
    std::vector<PlayEnd> ends;
    const int ch = audio->play(tone, {.volume = 0.5f, .onComplete = [&](const PlayEnd& e) { ends.push_back(e); }});
    // No channel was named, so the play must land above the eight reserved ones.
    EXPECT_GT(ch, 8);
    // SDL_mixer keeps volume in whole steps from 0 to 128, so 0.5 is stored as 64 and reads back
    // exactly.
    EXPECT_FLOAT_EQ(audio->volume(ch), 64.0f / 128.0f);
    // An assert, since ends[0] below may not be read while the list is empty.
    ASSERT_TRUE(pumpUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends[0].channel, ch);
    EXPECT_EQ(ends[0].reason, EndReason::Finished);
}

TEST_F(AudioSdlMixer, StopReportsStoppedAndFreesTheChannel) {
    std::vector<EndReason> reasons;
    // Looped without end, so the tone cannot finish by itself before stop() and turn the expected
    // reason into Finished.
    const int ch = audio->play(tone, {.loops = kLoopForever, .onComplete = [&](const PlayEnd& e) { reasons.push_back(e.reason); }});
    ASSERT_NE(ch, kNoChannel);
    EXPECT_TRUE(audio->isPlaying(ch));
    audio->stop(ch);
    EXPECT_TRUE(reasons.empty()); // delivered by pump only
    audio->pump();
    EXPECT_EQ(reasons, std::vector<EndReason>{EndReason::Stopped});
    // Once the end has been pumped the channel is free again, and the next play gets the same
    // number.
    EXPECT_EQ(audio->play(tone), ch);
}

TEST_F(AudioSdlMixer, FreePlaysSkipReservedChannelsAndStopWhenNoneIsLeft) {
    // Eight endless loops fill 9 to 16 in ascending order and hold them for the rest of the test.
    for (int i = 9; i <= 16; ++i) EXPECT_EQ(audio->play(tone, {.loops = kLoopForever}), i);
    // The refused play must say something on stderr; capturing it lets the test check that and
    // keeps it out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio->play(tone), kNoChannel);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    // The refused play did not borrow a reserved channel, although all eight were idle.
    for (int c = 1; c <= 8; ++c) EXPECT_FALSE(audio->isPlaying(c));
    // Reserving keeps a channel from being picked automatically, but a play that names it still
    // gets it.
    EXPECT_EQ(audio->play(tone, {.channel = 4}), 4);
    audio->stop(kAllChannels);
}

TEST_F(AudioSdlMixer, BrokenSoundsPlaySilenceAndStillFinish) {
    testing::internal::CaptureStderr();
    // The file exists but holds 3000 letters instead of MP3 data; the next one does not exist at
    // all. Both loads still return a handle.
    const SoundHandle broken = audio->loadSound("broken", audio_test::writeBytes(dir.file("b.mp3"), std::string(3000, 'z')));
    const SoundHandle missing = audio->loadSound("missing", dir.file("none.mp3"));
    const std::string err = testing::internal::GetCapturedStderr();
    // One line for each failed load, so the two failures give exactly two newlines.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    int finished = 0;
    // The third handle is default-made and never came from a load; it has to behave like the other
    // two.
    for (const SoundHandle h : {broken, missing, SoundHandle{}}) {
        testing::internal::CaptureStderr();
        // Adds 1 only for an end with reason Finished, so a play reported as Stopped would leave
        // the count short of 3. The counter is captured by reference and outlives the wait below.
        EXPECT_NE(audio->play(h, {.onComplete = [&](const PlayEnd& e) { finished += e.reason == EndReason::Finished; }}), kNoChannel);
        testing::internal::GetCapturedStderr();
    }
    EXPECT_TRUE(pumpUntil([&] { return finished == 3; }));
}

TEST_F(AudioSdlMixer, MusicStreamsAndReportsHowItEnded) {
    // Streams the 120 ms file that SetUp wrote, so an unlooped play ends well within the two
    // seconds of pumpUntil.
    const MusicHandle m = audio->loadMusic("m", dir.file("tone.wav"));
    std::vector<EndReason> reasons;
    audio->playMusic(m, {.onComplete = [&](const MusicEnd& e) { reasons.push_back(e.reason); }});
    ASSERT_TRUE(pumpUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons[0], EndReason::Finished);

    audio->setMusicVolume(0.25f);
    EXPECT_NEAR(audio->musicVolume(), 0.25f, 0.01f);
    // Reports into the same list as the first play, so this end must show up as the second entry.
    audio->playMusic(m, {.loops = kLoopForever, .onComplete = [&](const MusicEnd& e) { reasons.push_back(e.reason); }});
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    audio->pump();
    // Exactly two: the first play must not report again, and reasons[1] must exist before it is
    // read.
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[1], EndReason::Stopped);
}

TEST_F(AudioSdlMixer, PauseHoldsAPlayAndAFadeOutEndsItAsStopped) {
    std::vector<EndReason> reasons;
    const int ch = audio->play(tone, {.loops = kLoopForever, .onComplete = [&](const PlayEnd& e) { reasons.push_back(e.reason); }});
    audio->pause(ch);
    EXPECT_TRUE(audio->isPaused(ch));
    // A paused channel is still taken, so it counts as playing and paused at once.
    EXPECT_TRUE(audio->isPlaying(ch));
    audio->resume(ch);
    EXPECT_FALSE(audio->isPaused(ch));
    // The loop has no end of its own, so the 50 ms fade is what ends it, and that is reported as
    // Stopped, not Finished.
    audio->fadeOut(ch, 50);
    ASSERT_TRUE(pumpUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons, std::vector<EndReason>{EndReason::Stopped});

    const MusicHandle m = audio->loadMusic("m", dir.file("tone.wav"));
    std::vector<EndReason> music;
    audio->playMusic(m, {.loops = kLoopForever, .onComplete = [&](const MusicEnd& e) { music.push_back(e.reason); }});
    audio->pauseMusic();
    audio->resumeMusic();
    // Music follows the same rule as a channel: a finished fade counts as a stop.
    audio->fadeOutMusic(50);
    ASSERT_TRUE(pumpUntil([&] { return !music.empty(); }));
    EXPECT_EQ(music, std::vector<EndReason>{EndReason::Stopped});
}

// Sounds past the decoded budget are let go once they are not playing and decoded
// again when played next: every play still sounds to its end, at its length.
TEST(AudioSdlMixerBudget, SoundsPastTheBudgetAreDecodedAgainWhenPlayedAndNeverCutShort) {
    TempDir dir;
    std::string why;
    const audio_test::DummyAudioDriver driver;
    // Room for about one of the tones below decoded (44100 frames a second, four bytes each).
    const std::size_t oneTone = 44100 * 4 * 200 / 1000;
    // The fourth value is the decoded limit, 44100 * 4 * 200 / 1000 = 35280 bytes. The tones take
    // 21168, 26460 and 31752 bytes decoded, so any one fits, but even the two shortest need 47628.
    auto audio = SdlMixerDevice::open({44100, 16, 512, oneTone}, &why);
    if (!audio) GTEST_SKIP() << "no audio device: " << why;
    std::vector<SoundHandle> tones;
    std::size_t files = 0;
    for (int ms : {120, 150, 180}) {
        const auto path = writeWav(dir.file("t" + std::to_string(ms) + ".wav"), ms);
        // Adds up the sizes on disk, because the checks below allow for the file bytes of all
        // three sounds on top of one decoded budget.
        files += static_cast<std::size_t>(std::filesystem::file_size(path));
        tones.push_back(audio->loadSound("t" + std::to_string(ms), path));
    }
    EXPECT_LE(audio->loadedSoundBytes(), files + oneTone) << "all three kept decoded after loading";
    EXPECT_NEAR(audio->soundLengthMs(tones[0]), 120.0, 1.0) << "a sound let go keeps its length";

    // Starts the three tones together, pumps until each has reported or two seconds have passed,
    // and checks both the reasons and the time taken.
    auto playAll = [&] {
        std::vector<PlayEnd> ends;
        for (const SoundHandle t : tones)
            EXPECT_NE(audio->play(t, {.onComplete = [&](const PlayEnd& e) { ends.push_back(e); }}), kNoChannel);
        const auto start = std::chrono::steady_clock::now();
        const auto until = start + std::chrono::seconds(2);
        while (ends.size() < tones.size() && std::chrono::steady_clock::now() < until) {
            audio->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Measured from after the last play call. The longest tone lasts 180 ms, so the 170 ms
        // floor below leaves 10 ms of slack and still catches a tone that ended early.
        const double tookMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(ends.size(), tones.size());
        for (const auto& e : ends) EXPECT_EQ(e.reason, EndReason::Finished);
        EXPECT_GE(tookMs, 170.0) << "the longest tone was cut short";
    };
    playAll();  // all three at once: none is let go while it plays
    playAll();  // and again, those let go decoded anew
    EXPECT_LE(audio->loadedSoundBytes(), files + oneTone) << "nothing playing: back within the budget";
}

TEST_F(AudioSdlMixer, OnlyOneDeviceOpensAtATime) {
    std::string why;
    // The fixture already holds an open device, so a second open must return null and give its
    // reason in `why`.
    EXPECT_EQ(SdlMixerDevice::open({}, &why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST(AudioFactory, SilentAndLoggedSetupsGiveTheNullDevice) {
    VirtualClock clock;
    TempDir dir;
    // The device is a temporary here and is destroyed at the end of the statement.
    EXPECT_FALSE(openAudioDevice(clock, {.silent = true})->isReal());
    // Asking for a log file is enough to get the null device, even without `silent`.
    const auto logged = openAudioDevice(clock, {.logFile = dir.file("a.jsonl")});
    EXPECT_FALSE(logged->isReal());
    logged->loadSound("x", writeWav(dir.file("x.wav"), 10));
    // Read while the logging device is still alive, so the line must reach the file by the time
    // loadSound returns and not just at shutdown.
    std::ifstream in(dir.file("a.jsonl"));
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"load\""), std::string::npos);
}

} // namespace
