#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/platform.h"
#include "src/main/game.h"
#include "src/main/options.h"

// One launch of the game: the platform, the booted game and the scripted
// actions of the command line, frame by frame.
class Session {
public:
    // nullptr (with one console line) when the platform cannot start.
    struct Hooks {
        std::function<void(GameConfig&)> configure;        // before the game is made
        std::function<void(plat::Platform&)> beforeBoot;   // e.g. set the virtual clock
    };
    static std::unique_ptr<Session> create(const LaunchOptions& options, const Hooks& hooks = {});
    ~Session();

    Game& game() { return *game_; }
    plat::Platform& platform() { return *platform_; }
    int64_t frame() const { return frame_; }

    // Runs one frame with the scripted actions due at it.
    void step();
    // Real-time window loop, or as fast as possible when headless, until the
    // frame limit or quit. Returns the exit code.
    int run();

    // Scripted input at stage coordinates.
    void tapStage(float sx, float sy);
    // A drag from one stage point to another within the frame.
    void swipeStage(float sx, float sy, float toX, float toY);
    // The stage point at the centre of what the display object at the dotted name
    // path draws; nothing when no object is there.
    std::optional<std::pair<float, float>> centreOf(const std::string& path) const;
    // A tap at the centre of that object when it shows (it and every group
    // above it visible); false, and no tap, otherwise.
    bool tapIfShown(const std::string& path);
    bool dumpTreeTo(const std::filesystem::path& file);

private:
    Session() = default;
    void applyScript();
    LaunchOptions options_;
    std::unique_ptr<plat::Platform> platform_;
    std::unique_ptr<Game> game_;
    int64_t frame_ = 0;
    bool failed_ = false;
};

// The resources shipped with the game: next to the binary, else where an install puts
// them from the binary (../share/krewz/resources), else the source tree's.
std::filesystem::path defaultResourceDir();
std::filesystem::path resourceDirFor(const std::filesystem::path& binaryDir, const std::filesystem::path& fallback);
