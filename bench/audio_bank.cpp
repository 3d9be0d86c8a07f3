// Loading the game's full sound bank into memory: how long it takes and how many bytes
// of decoded samples it holds. Runs on SDL's dummy audio driver when no sound card is there.

#include "platform/audio/sdl_mixer_device.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The "all" bank: sound name -> file name.
const std::vector<std::pair<std::string, std::string>> kAllBank = {
    {"lighter", "01_lighter"}, {"welcome", "02_welcome"}, {"krewzup", "03_krewzup"}, {"krewzo", "04_krewzo"},
    {"letsrideout", "05_letsrideout"}, {"ostro", "06_ostro"}, {"pelko", "07_pelko"}, {"ilvo", "08_ilvo"},
    {"dolmar", "09_dolmar"}, {"zk", "10_zk"}, {"vuvo", "11_vuvo"}, {"keepridin", "12_keepridin"},
    {"gearup", "13_gearup"}, {"moneyup", "14_moneyup"}, {"freshzornwear", "15_freshzornwear"},
    {"cleanzornwear", "16_cleanzornwear"}, {"cleangear", "17_cleangear"}, {"gearright", "18_gearright"},
    {"thisismykrewzo", "19_thisismykrewzo"}, {"checkstash", "20_checkstash"}, {"neworleans", "21_NOwhatsup"},
    {"la", "22_LA"}, {"miami", "23_miami"}, {"laandmiami", "24_LAandMIA"}, {"recruit", "25_recruit"},
    {"comingsoon", "26_comingsoon"}, {"highscores", "27_highscores"},
    {"boardCrash", "boardCrash"}, {"bodyCrash", "bodyCrash"}, {"cashCollect", "cashCollect"}, {"drone", "droneLoop2"},
    {"explosion1", "explosion1"}, {"explosion2", "explosion2"}, {"explosion3", "explosion3"},
    {"fullShoeCollect", "fullShoeCollect"}, {"grindLoop", "grindLoop"}, {"groundBoardLoop", "groundBoardLoop"},
    {"powerUpCollect", "powerUpCollect"}, {"shoeCollect", "shoeCollect"}, {"uiSelect", "uiSelect"},
    {"TovanFall", "Tovan Fall"}, {"combo1", "pickup_01"}, {"combo2", "pickup_02"}, {"combo3", "pickup_03"},
    {"combo4", "pickup_04"}, {"combo5", "pickup_05"}, {"bird1", "birdhit_01"}, {"bird2", "birdhit_02"},
    {"jump1", "jump1"}, {"jump2", "jump2"}, {"jump3", "jump3"}, {"jump4", "jump4"}, {"jump5", "jump5"},
    {"jump6", "jump6"}, {"land1", "land1"}, {"land2", "land2"}, {"speed", "speedup"},
};

// Opens the device once as a trial, then in each pass loads the whole bank into a newly opened
// one. Only the loads are timed, and the counters describe the last pass.
void LoadAllBank(benchmark::State& state) {
    // Has to come before the first open, which is when SDL picks its driver. A driver already
    // named in the environment is kept.
    if (!std::getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto probe = plat::SdlMixerDevice::open({}, &why);
    if (!probe) {
        state.SkipWithError(("no audio device: " + why).c_str());
        return;
    }
    // The trial device is closed here, so it is not still open beside the one each pass opens.
    probe.reset();

    std::size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto audio = plat::SdlMixerDevice::open({});
        state.ResumeTiming();
        // The file name, not the sound's name, makes the path: "drone" loads droneLoop2.mp3.
        for (const auto& [name, file] : kAllBank)
            benchmark::DoNotOptimize(audio->loadSound(name, std::string(KR_SOURCE_RESOURCES) + "/audio/ios/" + file + ".mp3"));
        state.PauseTiming();
        bytes = audio->loadedSoundBytes();
        // Starts again in each pass; otherwise three passes would report three times the bank's
        // length.
        seconds = 0;
        // Counts on a new device numbering its sounds from 1 in load order. Dividing by 1000.0
        // keeps fractions, so 1500 ms adds 1.5 s.
        for (int id = 1; id <= static_cast<int>(kAllBank.size()); ++id) seconds += audio->soundLengthMs({id}) / 1000.0;
        // Closed by hand while the clock is stopped; left to the end of the scope, the closing
        // would fall after ResumeTiming and be measured.
        audio.reset();
        state.ResumeTiming();
    }
    state.counters["sounds"] = static_cast<double>(kAllBank.size());
    // A plain value, not a rate, scaled by 1024: 1048576 bytes show as 1Mi.
    state.counters["bank_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kDefaults,
                                                      benchmark::Counter::OneK::kIs1024);
    state.counters["bank_audio_s"] = seconds;
}
// The two seconds count timed loading only, so the benchmark takes longer than that by the clock.
BENCHMARK(LoadAllBank)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
