#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/main/session.h"

namespace test {

// A temporary directory removed at the end of its scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Boots the whole game headless, in-process, on the virtual clock with a
// documents directory of its own.
class Harness {
public:
    struct Options {
        int width = 1366, height = 768;
        std::string launchType;                 // empty: the build's
        int64_t epochStart = 1798675200;        // 2027-01-01 00:00:00 UTC
        uint32_t seed = 7;
        std::filesystem::path dataDir;          // empty: a fresh temporary one
        std::filesystem::path resourceDir;      // empty: the shipped resources
        bool render = false;                    // draw every frame (screenshots draw anyway)
        std::function<void(GameConfig&)> configure;
    };
    Harness();
    explicit Harness(Options o);
    ~Harness();

    Game& game() { return session_->game(); }
    plat::Platform& platform() { return session_->platform(); }
    Session& session() { return *session_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void step(int frames = 1);
    void runMs(double ms);  // whole frames covering ms
    void tap(float stageX, float stageY);
    void touch(plat::TouchPhase phase, float stageX, float stageY);
    void key(const std::string& name);
    void system(plat::SystemEventType t);
    // By the names of fields from the display root ("layer_menus.grp_main.play").
    plat::NodePtr find(const std::string& path) const;
    // The centre of what the object at the name path draws, in stage coordinates.
    std::optional<std::pair<float, float>> centreOf(const std::string& path) const;
    // A tap at that centre, as tap() makes one; false, and no tap, when nothing is there.
    bool tapAt(const std::string& path);
    bool screenshot(const std::string& name);  // into <build>/screenshots/<name>.png
    std::string readFile(const std::string& name) const;  // from the documents directory

private:
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Session> session_;
};

std::filesystem::path screenshotDir();

// The whole file, or "" when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

} // namespace test
