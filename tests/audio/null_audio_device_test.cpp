/*
 * Drives NullAudioDevice with a virtual clock, so lengths, fades and pauses are checked to the
 * millisecond without waiting. A test starts sounds or music, moves the clock, pumps, and then
 * looks at the callbacks it collected and at the device's event log. Two moments are kept apart
 * throughout: a play is over as soon as the clock passes its end or it is stopped, but its
 * callback runs in the next pump(). The fixture's 250 ms tone and 40 ms blip give the numbers used
 * in the tests.
 */
#include "platform/audio/null_audio_device.h"

#include "tests/audio/audio_test_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <vector>

namespace {

using namespace plat;
using audio_test::TempDir;
using audio_test::writeBytes;
using audio_test::writeWav;

class AudioNullDevice : public ::testing::Test {
protected:
    // 16 channels with the first 8 reserved, so a play that names no channel can land on 9 to 16
    // only.
    AudioNullDevice() : audio(clock, 16) {
        audio.reserveChannels(8);
        tone = audio.loadSound("tone", writeWav(dir.file("tone.wav"), 250));
        blip = audio.loadSound("blip", writeWav(dir.file("blip.wav"), 40));
    }
    // Moves the time in one jump and pumps once, so everything that ended within the jump is
    // delivered together at the new time.
    void advance(double ms) {
        clock.advanceMs(ms);
        audio.pump();
    }
    // Returns copies, so a result stays valid while later calls add to the log.
    std::vector<AudioLogEntry> events(const std::string& kind) const {
        std::vector<AudioLogEntry> out;
        for (const auto& e : audio.log())
            if (e.event == kind) out.push_back(e);
        return out;
    }

    // Declaration order matters: audio is built from clock and the constructor body writes into
    // dir, so both must come before audio. Destruction runs the other way, and the device is gone
    // before its clock and its files are.
    TempDir dir;
    VirtualClock clock;
    NullAudioDevice audio;
    SoundHandle tone, blip;
};

TEST_F(AudioNullDevice, SoundEndsAtItsDecodedLengthAndOnlyPumpDeliversIt) {
    EXPECT_DOUBLE_EQ(audio.soundLengthMs(tone), 250.0);
    std::vector<PlayEnd> ends;
    const int ch = audio.play(tone, {.onComplete = [&](const PlayEnd& e) { ends.push_back(e); }});
    EXPECT_EQ(ch, 9); // first channel above the reserved ones

    advance(249);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(audio.isPlaying(ch));

    // 249 + 5 = 254, past the end at 250.
    clock.advanceMs(5); // past the end, but no pump yet
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(audio.isPlaying(ch));
    audio.pump();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].channel, ch);
    EXPECT_EQ(ends[0].sound, tone);
    EXPECT_EQ(ends[0].reason, EndReason::Finished);
    EXPECT_DOUBLE_EQ(events("end").at(0).timeMs, 250.0); // the exact end, not the pump's time

    advance(1000);
    EXPECT_EQ(ends.size(), 1u); // ends exactly once
}

TEST_F(AudioNullDevice, RepeatsPlayTheSoundThatManyMoreTimes) {
    struct Case {
        int loops;
        double endMs;
    };
    // A sound plays loops + 1 times, so the end falls at 250 * (loops + 1): loops 2 gives 750.
    for (const Case c : {Case{0, 250}, Case{1, 500}, Case{2, 750}, Case{5, 1500}}) {
        SCOPED_TRACE(c.loops);
        // The clock runs on from case to case, so the logged end is compared relative to this
        // start.
        const double t0 = clock.nowMs();
        int ended = 0;
        audio.play(tone, {.loops = c.loops, .onComplete = [&](const PlayEnd&) { ++ended; }});
        advance(c.endMs - 1);
        EXPECT_EQ(ended, 0);
        // Lands exactly on the end, which already counts as finished.
        advance(1);
        EXPECT_EQ(ended, 1);
        EXPECT_DOUBLE_EQ(events("end").back().timeMs, t0 + c.endMs);
        EXPECT_EQ(events("play").back().loops, c.loops);
    }
}

TEST_F(AudioNullDevice, ForeverLoopRunsUntilStoppedAndThenReportsStopped) {
    std::vector<EndReason> reasons;
    const int ch = audio.play(tone, {.loops = kLoopForever, .onComplete = [&](const PlayEnd& e) { reasons.push_back(e.reason); }});
    // A minute is 240 rounds of the 250 ms tone, with no end reported.
    advance(60'000);
    EXPECT_TRUE(audio.isPlaying(ch));
    audio.stop(ch);
    EXPECT_TRUE(reasons.empty()); // not from inside stop()
    EXPECT_FALSE(audio.isPlaying(ch));
    audio.pump();
    EXPECT_EQ(reasons, std::vector<EndReason>{EndReason::Stopped});
}

TEST_F(AudioNullDevice, StopBeforeTheEndGivesOneStoppedCallback) {
    std::vector<PlayEnd> ends;
    const int ch = audio.play(tone, {.onComplete = [&](const PlayEnd& e) { ends.push_back(e); }});
    advance(100);
    audio.stop(ch);
    // Goes well past 250, where the tone would have ended by itself, to show that no second
    // callback and no "end" event follow the stop.
    advance(500);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].reason, EndReason::Stopped);
    EXPECT_DOUBLE_EQ(events("stop").at(0).timeMs, 100.0);
    EXPECT_TRUE(events("end").empty());
}

TEST_F(AudioNullDevice, PlayingOnABusyChannelCutsWhatPlaysThere) {
    std::vector<std::pair<SoundHandle, EndReason>> ends;
    auto track = [&](const PlayEnd& e) { ends.emplace_back(e.sound, e.reason); };
    EXPECT_EQ(audio.play(tone, {.channel = 4, .onComplete = track}), 4);
    advance(50);
    // Taking over the channel ends the tone as Stopped, but its callback stays queued until the
    // next pump.
    EXPECT_EQ(audio.play(blip, {.channel = 4, .onComplete = track}), 4);
    // The blip started at 50 and ends at 90, so this one pump delivers both callbacks, in the
    // order in which the plays ended.
    advance(40);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], std::make_pair(tone, EndReason::Stopped));
    EXPECT_EQ(ends[1], std::make_pair(blip, EndReason::Finished));
}

TEST_F(AudioNullDevice, FreePlaysNeverLandOnReservedChannelsAndSkipWhenNoneIsLeft) {
    std::vector<int> got;
    // Eight endless plays fill all the unreserved channels, lowest number first.
    for (int i = 0; i < 8; ++i) got.push_back(audio.play(tone, {.loops = kLoopForever}));
    EXPECT_EQ(got, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
    for (int c = 1; c <= 8; ++c) EXPECT_FALSE(audio.isPlaying(c)) << c;

    bool called = false;
    testing::internal::CaptureStderr();
    // With 9 to 16 taken, the play is dropped: it returns kNoChannel, logs one "skip" and prints
    // one line, and does not spill over into the reserved channels.
    const int skipped = audio.play(blip, {.onComplete = [&](const PlayEnd&) { called = true; }});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(skipped, kNoChannel);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(events("skip").size(), 1u);

    // A reserved channel is still there when named.
    EXPECT_EQ(audio.play(blip, {.channel = 2}), 2);
    advance(1000);
    EXPECT_FALSE(called); // a skipped play has no callback

    audio.stop(12);
    audio.pump();
    // 12 is the one free unreserved channel at this point, so the result can't be a lucky pick.
    EXPECT_EQ(audio.play(blip), 12); // a stopped channel is free again
}

TEST_F(AudioNullDevice, AnEndedPlayFreesItsChannelBeforeItsCallbackIsDelivered) {
    std::vector<std::pair<int, EndReason>> ends;
    auto track = [&](const PlayEnd& e) { ends.emplace_back(e.channel, e.reason); };
    // Fills 9 to 16; with the named play on channel 4 below, nine callbacks will be waiting.
    for (int i = 0; i < 8; ++i) audio.play(blip, {.onComplete = track});
    audio.play(blip, {.channel = 4, .onComplete = track});
    clock.advanceMs(50); // all ended, no pump yet

    // The blips ended at 40 and the clock is at 50, so their channels must be free even though
    // nothing has been pumped. If they still counted as busy, this play would be skipped and the
    // one on channel 4 would report its blip as Stopped.
    EXPECT_EQ(audio.play(tone, {.onComplete = track}), 9);
    EXPECT_EQ(audio.play(tone, {.channel = 4, .onComplete = track}), 4);
    EXPECT_TRUE(ends.empty());
    audio.pump();
    ASSERT_EQ(ends.size(), 9u);
    for (const auto& [channel, reason] : ends) EXPECT_EQ(reason, EndReason::Finished) << channel; // not cut short
    // Both tones started at 50 and end at 300, which adds 2 callbacks to the 9.
    advance(250);
    EXPECT_EQ(ends.size(), 11u);
}

TEST_F(AudioNullDevice, OutOfRangeChannelsAreRefusedWithoutHarm) {
    // Valid numbers run from 1 to 16 here, so 17 is the first one past the end. Each call must be
    // a quiet no-op that returns kNoChannel, false or 0.
    for (int bad : {-5, 17, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(audio.play(tone, {.channel = bad}), kNoChannel);
        audio.stop(bad);
        audio.pause(bad);
        audio.setVolume(bad, 0.5f);
        EXPECT_FALSE(audio.isPlaying(bad));
        EXPECT_EQ(audio.volume(bad), 0.0f);
    }
}

TEST_F(AudioNullDevice, ChannelVolumeIsKeptClampedAndLogged) {
    audio.setVolume(4, 0.25f);
    audio.play(blip, {.channel = 4});
    EXPECT_FLOAT_EQ(events("play").back().volume, 0.25f); // a volume set before a play applies to it

    struct Case {
        float in, out;
    };
    // Values are held to 0..1. NaN needs its own care because it compares false with everything
    // and can slip through a plain clamp; it must come out as 0, while infinity becomes 1.
    for (const Case c : {Case{0.5f, 0.5f}, Case{1.7f, 1.0f}, Case{-2.0f, 0.0f}, Case{NAN, 0.0f}, Case{INFINITY, 1.0f}}) {
        audio.play(blip, {.channel = 5, .volume = c.in});
        EXPECT_FLOAT_EQ(audio.volume(5), c.out);
        EXPECT_FLOAT_EQ(events("play").back().volume, c.out);
    }

    audio.setVolume(kAllChannels, 0.0f);
    for (int c = 1; c <= audio.channelCount(); ++c) EXPECT_EQ(audio.volume(c), 0.0f);
    // One event from the first setVolume and one for each of the 16 channels. A volume passed to
    // play() shows up in the "play" event and adds no "volume" event.
    EXPECT_EQ(events("volume").size(), 1u + 16u);
}

TEST_F(AudioNullDevice, PauseHoldsTheEndBackByThePausedTime) {
    int ended = 0;
    const int ch = audio.play(tone, {.onComplete = [&](const PlayEnd&) { ++ended; }});
    // 100 ms of the tone are played here, the pause then holds for 1000, and 150 remain, so the
    // end comes at 1250 on the clock.
    advance(100);
    audio.pause(ch);
    EXPECT_TRUE(audio.isPaused(ch));
    advance(1000);
    EXPECT_EQ(ended, 0);
    // A paused channel still counts as playing, so it isn't handed out as free.
    EXPECT_TRUE(audio.isPlaying(ch));
    audio.resume(ch);
    advance(149);
    EXPECT_EQ(ended, 0);
    advance(1);
    EXPECT_EQ(ended, 1);
}

TEST_F(AudioNullDevice, FadeOutEndsAsStoppedWhenTheFadeIsOver) {
    std::vector<EndReason> reasons;
    const int ch = audio.play(tone, {.loops = kLoopForever, .onComplete = [&](const PlayEnd& e) { reasons.push_back(e.reason); }});
    // The tone loops forever, so the fade is the only thing that can end it. It does so at exactly
    // 400 ms and is logged as "stop", not "end".
    audio.fadeOut(ch, 400);
    advance(399);
    EXPECT_TRUE(audio.isPlaying(ch));
    advance(1);
    EXPECT_EQ(reasons, std::vector<EndReason>{EndReason::Stopped});
    EXPECT_EQ(events("stop").size(), 1u);
}

TEST_F(AudioNullDevice, BrokenFilesAndUnknownSoundsPlaySilenceAfterOneConsoleLine) {
    // Four ways for a load to fail. Each still returns a usable handle of length 0, which takes a
    // channel when played and reports Finished at the next pump, so code that waits for a sound's
    // end is not left hanging.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"missing", dir.file("nope.mp3")},
        {"empty", writeBytes(dir.file("empty.mp3"), "")},
        {"garbage", writeBytes(dir.file("garbage.mp3"), std::string(5000, 'x'))},
        {"badwav", writeBytes(dir.file("bad.wav"), std::string("RIFF\x10\0\0\0WAVEfmt junk", 20))},
    };
    for (const auto& [name, path] : files) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        const SoundHandle h = audio.loadSound(name, path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(h, SoundHandle{});
        EXPECT_EQ(audio.soundLengthMs(h), 0.0);

        std::vector<EndReason> reasons;
        EXPECT_NE(audio.play(h, {.onComplete = [&](const PlayEnd& e) { reasons.push_back(e.reason); }}), kNoChannel);
        audio.pump();
        EXPECT_EQ(reasons, std::vector<EndReason>{EndReason::Finished});
    }

    // Nothing was loaded for these two, so the console line comes from play() itself, once for an
    // unknown name and once for an unknown handle.
    for (const auto& play : std::vector<std::function<int()>>{[&] { return audio.play("never-loaded"); },
                                                              [&] { return audio.play(SoundHandle{999}); }}) {
        testing::internal::CaptureStderr();
        const int ch = play();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(ch, kNoChannel);
    }
}

TEST_F(AudioNullDevice, LoadingANameAgainReusesItOrMovesItToTheNewFile) {
    // Same name and same file give back the same handle. Another file under that name, as below,
    // gets a new handle and the name then points to it.
    EXPECT_EQ(audio.loadSound("tone", dir.file("tone.wav")), tone);
    const SoundHandle moved = audio.loadSound("tone", dir.file("blip.wav"));
    EXPECT_NE(moved, tone);
    EXPECT_EQ(audio.findSound("tone"), moved);
    EXPECT_DOUBLE_EQ(audio.soundLengthMs(moved), 40.0);
    EXPECT_DOUBLE_EQ(audio.soundLengthMs(tone), 250.0); // old handles stay playable
}

TEST_F(AudioNullDevice, CallbacksMayStartMoreSound) {
    // A voice whose end starts the music, the way a loading screen chains them.
    const MusicHandle music = audio.loadMusic("menu", dir.file("tone.wav"));
    // The callback runs inside pump(), so the device must cope with playMusic being called while
    // it is delivering ends. The music is logged at 250, the clock's time during that pump.
    audio.play(tone, {.channel = 4, .onComplete = [&](const PlayEnd&) { audio.playMusic(music, {.loops = 999}); }});
    advance(250);
    EXPECT_TRUE(audio.isMusicPlaying());
    ASSERT_EQ(events("music_play").size(), 1u);
    EXPECT_DOUBLE_EQ(events("music_play")[0].timeMs, 250.0);
    EXPECT_EQ(events("music_play")[0].loops, 999);
}

TEST_F(AudioNullDevice, MusicPlaysItsRepeatsAndEndsOnce) {
    const MusicHandle m = audio.loadMusic("loop", dir.file("tone.wav"));
    EXPECT_DOUBLE_EQ(audio.musicLengthMs(m), 250.0);
    std::vector<MusicEnd> ends;
    audio.playMusic(m, {.loops = 2, .onComplete = [&](const MusicEnd& e) { ends.push_back(e); }});
    // Loops 2 means three rounds, 3 * 250 = 750, so this stops 1 ms short.
    advance(749);
    EXPECT_TRUE(ends.empty());
    advance(1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].track, m);
    EXPECT_EQ(ends[0].reason, EndReason::Finished);
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioNullDevice, MusicStopFadeReplaceAndPause) {
    const MusicHandle a = audio.loadMusic("a", dir.file("tone.wav"));
    const MusicHandle b = audio.loadMusic("b", dir.file("tone.wav"));
    std::vector<std::pair<MusicHandle, EndReason>> ends;
    auto track = [&](const MusicEnd& e) { ends.emplace_back(e.track, e.reason); };

    audio.playMusic(a, {.loops = kLoopForever, .onComplete = track});
    // There is one music slot: starting b ends a as Stopped, reported at the next pump like any
    // other end.
    audio.playMusic(b, {.loops = kLoopForever, .onComplete = track}); // replaces a
    audio.pump();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(a, EndReason::Stopped));

    // Like a paused channel, paused music still counts as playing, however long the pause lasts.
    audio.pauseMusic();
    advance(5000);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.resumeMusic();
    audio.setMusicVolume(0.0f); // silent, still running
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.musicVolume(), 0.0f);
    audio.fadeOutMusic(400);
    advance(399);
    EXPECT_EQ(ends.size(), 1u);
    advance(1);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], std::make_pair(b, EndReason::Stopped));

    audio.stopMusic(); // nothing playing: harmless
    // A second stop must not queue another end, so the count stays at 2.
    audio.pump();
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(AudioNullDevice, BrokenOrFreedMusicEndsAtOnce) {
    const MusicHandle freed = audio.loadMusic("freed", dir.file("tone.wav"));
    audio.freeMusic(freed);
    testing::internal::CaptureStderr();
    const MusicHandle broken = audio.loadMusic("broken", dir.file("missing.mp3"));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    // A failed load, a freed track, a default handle and a number that was never handed out. Each
    // ends as Finished at the first pump even with kLoopForever, so a track without length can't
    // loop without end.
    for (const MusicHandle m : {broken, freed, MusicHandle{}, MusicHandle{42}}) {
        std::vector<EndReason> reasons;
        testing::internal::CaptureStderr();
        audio.playMusic(m, {.loops = kLoopForever, .onComplete = [&](const MusicEnd& e) { reasons.push_back(e.reason); }});
        // Closes the capture and drops its text; GoogleTest allows one stderr capture at a time,
        // so the next round couldn't start otherwise.
        testing::internal::GetCapturedStderr();
        audio.pump();
        EXPECT_EQ(reasons, std::vector<EndReason>{EndReason::Finished}) << m.id;
    }
}

TEST_F(AudioNullDevice, FreeingThePlayingTrackStopsIt) {
    const MusicHandle m = audio.loadMusic("m", dir.file("tone.wav"));
    std::vector<EndReason> reasons;
    audio.playMusic(m, {.loops = kLoopForever, .onComplete = [&](const MusicEnd& e) { reasons.push_back(e.reason); }});
    // Freeing acts as a stop: the music is silent at once, and the owner still hears of it through
    // one Stopped callback at the next pump.
    audio.freeMusic(m);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.pump();
    EXPECT_EQ(reasons, std::vector<EndReason>{EndReason::Stopped});
}

TEST_F(AudioNullDevice, LogFileHoldsOneJsonObjectPerEvent) {
    audio.play(blip, {.channel = 3, .volume = 0.5f});
    const std::string path = dir.file("audio.jsonl");
    // Opened after the play on purpose: the line count below equals the size of the whole log, so
    // events from before this call must be in the file as well.
    ASSERT_TRUE(audio.setLogFile(path));
    advance(40);                                  // "end" written as it happens
    audio.setMusicVolume(0.5f);

    // Read while the device still has its log open, so each line must have reached the file by the
    // time its event is over.
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), audio.log().size());
    // The last three lines are "play", "end" and "music_volume", in that order. Counting from the
    // back keeps the test independent of what was logged earlier.
    const auto& play = lines[lines.size() - 3];
    EXPECT_EQ(play["event"], "play");
    EXPECT_EQ(play["name"], "blip");
    EXPECT_EQ(play["channel"], 3);
    // 0.5 is exact in both float and double, so comparing with == holds.
    EXPECT_EQ(play["volume"], 0.5);
    EXPECT_EQ(play["loops"], 0);
    EXPECT_EQ(lines[lines.size() - 2]["event"], "end");
    EXPECT_EQ(lines[lines.size() - 2]["t"], 40.0);
    EXPECT_EQ(lines.back()["event"], "music_volume");

    // A path whose directory doesn't exist must be reported as false; no directories are made for
    // it.
    EXPECT_FALSE(audio.setLogFile(dir.file("no/such/dir/log.jsonl")));
}

} // namespace
