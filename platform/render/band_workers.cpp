#include "platform/render/band_workers.h"

namespace plat {

BandWorkers::BandWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { serve(i + 1); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void BandWorkers::runEach(void (*fn)(void*, int), void* work) {
    if (threads_.empty()) {
        fn(work, 0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        fn_ = fn;
        work_ = work;
        pending_ = static_cast<int>(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    fn(work, 0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
}

void BandWorkers::serve(int band) {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        auto* fn = fn_;
        void* work = work_;
        lock.unlock();
        fn(work, band);
        lock.lock();
        if (--pending_ == 0) done_.notify_one();
    }
}

} // namespace plat
