#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace plat {

// A one-shot HTTP listener on 127.0.0.1 and a free port that takes the browser's
// redirect at the end of a login or a dialog. The first request is the answer;
// the listener closes once it has been taken (or on stop()).
class RedirectListener {
public:
    RedirectListener();
    ~RedirectListener();
    RedirectListener(const RedirectListener&) = delete;
    RedirectListener& operator=(const RedirectListener&) = delete;

    // False when no port could be opened.
    bool start();
    int port() const { return port_; }
    std::string redirectUri() const;
    // The raw query of the first request, once it arrived (then the listener closes).
    std::optional<std::string> take();
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::optional<std::string> answer_;
    bool answered_ = false;
};

} // namespace plat
