// Threads that draw bands of one picture's rows at once, for frames too big for
// one thread to hold the game's pace. Each row is drawn by the same arithmetic
// whoever draws it, so the pixels do not depend on the split.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

class BandWorkers {
public:
    // Threads besides the caller's; none leaves every band to the caller.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int bands() const { return static_cast<int>(threads_.size()) + 1; }
    // work(band) for every band 0 .. bands() - 1, band 0 on the calling thread;
    // returns once all are done. Nothing is allocated per call.
    template <class F>
    void run(F& work) {
        runEach(&callOne<F>, &work);
    }

private:
    template <class F>
    static void callOne(void* work, int band) {
        (*static_cast<F*>(work))(band);
    }
    void runEach(void (*fn)(void*, int), void* work);
    void serve(int band);

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    void (*fn_)(void*, int) = nullptr;
    void* work_ = nullptr;
    uint64_t generation_ = 0;
    int pending_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace plat
