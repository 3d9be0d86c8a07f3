#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/net/probe.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A loopback web server on a free port for the life of the object.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'x'), "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A socket that accepts connections into its backlog but never answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(ProbeTest, AnyHttpAnswerCountsAsOnline) {
    LocalServer server;
    const auto t0 = Clock::now();
    EXPECT_TRUE(plat::probe(server.url("/")));
    EXPECT_TRUE(plat::probe(server.url("/missing")));
    EXPECT_LT(secondsSince(t0), 2.0);  // the large body is not downloaded
}

TEST(ProbeTest, ClosedPortIsOfflineAtOnce) {
    int port = 0;
    {
        SilentPort probeFor;  // take a free port, then free it
        port = probeFor.port();
    }
    const auto t0 = Clock::now();
    EXPECT_FALSE(plat::probe("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_LT(secondsSince(t0), 1.0);
}

TEST(ProbeTest, ServerThatNeverAnswersIsOfflineAfterTheTimeOut) {
    SilentPort silent;
    const auto t0 = Clock::now();
    EXPECT_FALSE(plat::probe("http://127.0.0.1:" + std::to_string(silent.port()) + "/", {.connectMs = 300, .totalMs = 500}));
    const double took = secondsSince(t0);
    EXPECT_GE(took, 0.4);
    EXPECT_LT(took, 2.0);
}

TEST(ProbeTest, OnlyWebAddressesAreProbedOrOpened) {
    for (const char* address : {"file:///index.html", "ftp://127.0.0.1/", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(plat::probe(address)) << address;
        EXPECT_FALSE(plat::openUrl(address)) << address;
    }
}

} // namespace
