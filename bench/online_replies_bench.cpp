// What reading the web service's and the network's largest replies costs on
// the game's one thread: a rank window and a friends' list of 500 entries each.
#include <benchmark/benchmark.h>

#include <string>

#include "src/menus/leaderboard/online_replies.h"

namespace {

// Entries go only into max_rank. Scores fall as ranks rise, both as quoted strings: i = 499 gives
// "99501" at rank "500".
std::string rankReply(int n) {
    std::string s = R"({"error_code":0,"error_string":"","result":{"max_rank":[)";
    for (int i = 0; i < n; ++i) {
        // The comma precedes each entry but the first, so n = 0 still gives a valid empty array.
        if (i) s += ",";
        s += R"({"first_name":"Player)" + std::to_string(i) + R"(","last_name":"smith","high_score":")" +
             std::to_string(100000 - i) + R"(","rank":")" + std::to_string(i + 1) + "\"}";
    }
    return s + R"(],"user_rank":[],"min_rank":[]}})";
}

// Unlike in rankReply, the score is a bare number while the id stays quoted: i = 499 gives id
// "1499" and score 4501.
std::string friendsReply(int n) {
    std::string s = R"({"data":[)";
    for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        s += R"({"user":{"id":")" + std::to_string(1000 + i) + R"(","name":"Friend Number)" + std::to_string(i) +
             R"("},"score":)" + std::to_string(5000 - i) + "}";
    }
    return s + "]}";
}

void BM_RankReply500(benchmark::State& state) {
    // Built before the loop, so only the parsing is timed.
    const std::string body = rankReply(500);
    for (auto _ : state) benchmark::DoNotOptimize(online::parseRankReply(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_RankReply500);

void BM_FriendsScores500(benchmark::State& state) {
    const std::string body = friendsReply(500);
    // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping it.
    for (auto _ : state) benchmark::DoNotOptimize(online::friendsScores(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_FriendsScores500);

} // namespace
