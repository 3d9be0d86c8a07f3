#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "platform/storage/storage.h"
#include "tests/storage/temp_dir.h"

using nlohmann::ordered_json;

namespace {

// A large record whose every entry depends on its number, so a torn or mixed
// file cannot pass as whole.
ordered_json recordNumber(int64_t seq) {
    ordered_json r;
    r["seq"] = seq;
    ordered_json payload = ordered_json::array();
    for (int64_t i = 0; i < 16; ++i)
        payload.push_back(std::string(4096, static_cast<char>('a' + (seq + i) % 26)));
    r["payload"] = std::move(payload);
    r["end"] = "end";
    return r;
}

bool isWhole(const ordered_json& r) {
    if (!r.contains("seq") || !r["seq"].is_number_integer()) return false;
    return r == recordNumber(r["seq"].get<int64_t>());
}

TEST(StorageCrashTest, KillingASaveAtAnyMomentLeavesAWholeRecord) {
    testing_support::TempDir tmp;
    const std::filesystem::path docs = tmp.path() / "docs";
    plat::Storage storage(tmp.path() / "res", docs, [](std::string_view) {});
    ASSERT_TRUE(storage.writeJson(recordNumber(0), "userdata.json", plat::Dir::Documents));

    // Kill within two save times, so the kills land before, during and after writes.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(storage.writeJson(recordNumber(i), "userdata.json", plat::Dir::Documents));
    const long saveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 5;
    std::mt19937 rng(1234);
    std::uniform_int_distribution<long> delayUs(0, std::min<long>(2 * saveUs + 500, 20000));

    constexpr int kRounds = 200;
    std::set<int64_t> seen;
    int killedMidSave = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int64_t k = 0;; ++k) storage.writeJson(recordNumber((round + 1) * 1000000LL + k), "userdata.json",
                                                        plat::Dir::Documents);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const auto back = storage.readJson("userdata.json", plat::Dir::Documents);
        ASSERT_TRUE(back.has_value()) << "round " << round;
        ASSERT_TRUE(isWhole(*back)) << "round " << round;
        seen.insert((*back)["seq"].get<int64_t>());

        // A temporary left by the child means it died in the middle of a save.
        std::filesystem::path temp = docs / "userdata.json";
        temp += ".tmp." + std::to_string(child);
        if (std::filesystem::remove(temp)) ++killedMidSave;
    }
    // Both kinds of moment were hit; otherwise nothing was tested.
    EXPECT_GE(killedMidSave, 10);
    EXPECT_GE(seen.size(), 10u);
}

} // namespace
