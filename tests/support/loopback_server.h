#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// What the server answers to one request.
struct Reply {
    enum class Kind { Answer, Stall, Drop, Garbage };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    Pairs headers;
    std::chrono::milliseconds delay{0};  // before the answer starts
    bool chunked = false;                // no length given: the body ends with the stream
    std::size_t dropAfter = 0;           // Drop: body bytes sent before the connection closes

    static Reply json(std::string body, int status = 200);
    static Reply text(std::string body, int status = 200);
    // Holds the request open, answering nothing, until releaseStalls() or
    // shutdown; then answers the body.
    static Reply stall(std::string body = "{}");
    // Promises a body in its head, then closes the connection after that many bytes.
    static Reply drop(std::size_t afterBytes = 0);
    // A reply whose status line is unreadable.
    static Reply garbage();
    // A readable reply whose body is binary noise, for parsers of the body.
    static Reply noise(std::size_t bytes);
    static Reply oversized(std::size_t bytes, bool chunked = false);
    static Reply slow(std::chrono::milliseconds delay, std::string body = "{}");
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string rawQuery;  // as sent, still encoded
    Pairs query;           // decoded, in the order sent
    std::string body;
    Pairs form;            // decoded when the body is an URL-encoded form
};

// An HTTP(S) server on 127.0.0.1 and a free port, serving scripted replies per
// path from its own threads until it goes out of scope. Unknown paths get 404.
class LoopbackServer {
public:
    struct Options {
        bool tls = false;  // a self-signed certificate no client trusts
        int workers = 16;
    };
    using Script = std::function<Reply(const RecordedRequest&)>;

    LoopbackServer();
    explicit LoopbackServer(Options options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view path = "/") const;

    void on(const std::string& path, Reply reply);
    void on(const std::string& path, Script script);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(std::string_view path) const;
    // Blocks until that many requests have arrived; false after the time-out.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Lets every stalled request answer.
    void releaseStalls();

private:
    Reply replyTo(const RecordedRequest& r);
    // Blocks for the reply's delay and, when it stalls, until a release after the
    // request arrived; ends early when the server stops.
    void hold(const Reply& reply, int releasesSeen);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    int listenFd_ = -1;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Script> scripts_;
    std::vector<RecordedRequest> requests_;
    int releases_ = 0;
    bool stopping_ = false;
};

// A port that listens but whose queue of connections is full, so a connection
// attempt is never completed: a connect time-out on demand.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;
    int port() const { return port_; }
    std::string url(std::string_view path = "/") const;

private:
    int listenFd_ = -1;
    std::vector<int> fillers_;
    int port_ = 0;
};

// A free port with nothing listening: connections are refused.
int closedPort();

} // namespace test
