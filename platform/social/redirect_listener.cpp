/*
 * Runs a small HTTP server on its own thread and hands the first request's query to the thread
 * that polls take(). mutex_ guards answer_ and answered_, the state both threads touch; the
 * server, thread and port belong to the caller's side. start() begins with stop(), so a listener
 * can be started again.
 */
#include "platform/social/redirect_listener.h"

#include <httplib.h>

namespace plat {
namespace {

constexpr const char* kDonePage =
    "<!doctype html><meta charset=utf-8><title>Krewz Run</title>"
    "<body style=\"font-family:sans-serif;text-align:center;margin-top:4em\">"
    "<h1>All done</h1><p>You can close this window and go back to the game.</p>";

} // namespace

RedirectListener::RedirectListener() = default;

// Defined here because httplib::Server is only declared in the header.
RedirectListener::~RedirectListener() { stop(); }

bool RedirectListener::start() {
    stop();
    {
        std::lock_guard lock(mutex_);
        answered_ = false;
        answer_.reset();
    }
    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(16 * 1024);
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        // answered_ stays set after take(), so a later request cannot supply a second answer.
        if (answered_) {
            res.status = 410;
            res.set_content("This sign-in link was already used.", "text/plain");
            return;
        }
        answered_ = true;
        // The query as the browser sent it; decoding is the reader's job.
        const auto q = req.target.find('?');
        // "/?code=a&state=b" yields "code=a&state=b"; no '?' yields an empty string, which still
        // counts as an answer.
        answer_ = q == std::string::npos ? std::string{} : req.target.substr(q + 1);
        res.set_content(kDonePage, "text/html");
    });
    // Binding before the thread starts means the port is known when start() returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        server_.reset();
        port_ = 0;
        return false;
    }
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    return true;
}

std::string RedirectListener::redirectUri() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::optional<std::string> RedirectListener::take() {
    std::optional<std::string> out;
    {
        std::lock_guard lock(mutex_);
        out = std::move(answer_);
        // A moved-from optional still holds a value, so without the reset the next take() would
        // report an answer again.
        answer_.reset();
    }
    // Called with the mutex released: stop() joins the server thread, whose handler may be waiting
    // for that mutex.
    if (out) stop();
    return out;
}

void RedirectListener::stop() {
    if (server_) server_->stop();
    // The thread uses the server through a raw pointer, so it must end before the reset.
    if (thread_.joinable()) thread_.join();
    server_.reset();
    port_ = 0;
}

} // namespace plat
