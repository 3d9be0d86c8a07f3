#pragma once
#include <chrono>
#include <cstdint>

namespace plat {

// Time source of the app loop. The real clock drives play; the virtual clock
// drives tests and benchmarks, where frames are advanced instantly.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started.
    virtual double nowMs() const = 0;
    // Whole seconds since the epoch (keeps running while the app is closed).
    virtual int64_t epochSeconds() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double nowMs() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    int64_t epochSeconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public Clock {
public:
    static constexpr int64_t kDefaultEpoch = 1798675200;  // 2027-01-01 00:00 UTC
    explicit VirtualClock(int64_t epochStart = kDefaultEpoch) : epochStart_(epochStart) {}
    double nowMs() const override { return nowMs_; }
    int64_t epochSeconds() const override { return epochStart_ + static_cast<int64_t>(nowMs_ / 1000.0); }
    void advanceMs(double ms) { nowMs_ += ms; }
    void setEpochStart(int64_t s) { epochStart_ = s; }

private:
    double nowMs_ = 0;
    int64_t epochStart_;
};

} // namespace plat
