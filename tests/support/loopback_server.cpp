/*
 * Runs a scripted HTTP server inside the test process, along with ports that refuse or ignore
 * connections. Each request passes through one handler on a worker thread: it is recorded, its
 * script is looked up by path, the reply's delay or stall is waited out, and then the answer is
 * written. The test thread and the workers share the scripts, the record and the release counter
 * under mutex_. changed_ signals new requests, releases and shutdown alike, so each wait tests its
 * own condition.
 */
#include "tests/support/loopback_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/test_certificate.h"

namespace test {
namespace {

// Splits before decoding, so an encoded "&" or "=" stays inside its value. "a=1&&b&c=x+y" gives
// (a, 1), (b, empty) and (c, "x y"): empty items vanish, a name without "=" gets an empty value,
// and order and duplicates are kept.
Pairs decodePairs(std::string_view text) {
    Pairs out;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view item = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (item.empty()) continue;
        const auto eq = item.find('=');
        const std::string name(item.substr(0, eq));
        const std::string value(eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1));
        out.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
    }
    return out;
}

RecordedRequest record(const httplib::Request& req) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    if (const auto q = req.target.find('?'); q != std::string::npos) r.rawQuery = req.target.substr(q + 1);
    r.query = decodePairs(r.rawQuery);
    r.body = req.body;
    // A prefix test, so a charset parameter after the type still counts as a form.
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) r.form = decodePairs(r.body);
    return r;
}

void answer(const Reply& reply, httplib::Response& res) {
    res.status = reply.status;
    for (const auto& [n, v] : reply.headers) res.set_header(n, v);
    if (reply.kind == Reply::Kind::Drop) {
        const std::string body = reply.body;
        // At least one byte of a non-empty body is held back, or the reply would be complete. The
        // lambda owns a copy of the body because the library calls it after this function has
        // returned.
        const std::size_t cut = std::min(reply.dropAfter, body.empty() ? 0 : body.size() - 1);
        res.set_content_provider(body.size(), reply.contentType, [body, cut](size_t, size_t, httplib::DataSink& sink) {
            if (cut > 0) sink.write(body.data(), cut);
            return false;  // the connection closes short of the promised length
        });
        return;
    }
    if (reply.chunked) {
        // The provider outlives the reply and is called again for each piece, so the body is
        // shared rather than copied. A body of 150000 bytes goes out as 65536, 65536 and 18928,
        // and the next call ends the stream.
        auto body = std::make_shared<const std::string>(reply.body);
        res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
                sink.done();
                return true;
            }
            const std::size_t n = std::min<std::size_t>(64 * 1024, body->size() - offset);
            return sink.write(body->data() + offset, n);
        });
        return;
    }
    res.set_content(reply.body, reply.contentType);
}

// Writes text to a fresh file in the temporary folder; the file goes with the object.
struct TempFile {
    std::filesystem::path path;
    explicit TempFile(std::string_view text) {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("loopback-" + std::to_string(rd()) + ".pem");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // anyone opens the path.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

int boundPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// The port is left at zero, so the kernel picks a free one; boundPort() reads it back. The socket
// is not listening yet, and the caller must close it.
int loopbackSocket() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

std::string loopbackUrl(const char* scheme, int port, std::string_view path) {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + std::string(path);
}

} // namespace

Reply Reply::json(std::string body, int status) {
    Reply r;
    r.body = std::move(body);
    r.status = status;
    return r;
}

Reply Reply::text(std::string body, int status) {
    Reply r = json(std::move(body), status);
    r.contentType = "text/plain";
    return r;
}

// Only hold() looks at this kind. Once released, the reply goes through answer() like an ordinary
// one.
Reply Reply::stall(std::string body) {
    Reply r = json(std::move(body));
    r.kind = Kind::Stall;
    return r;
}

Reply Reply::drop(std::size_t afterBytes) {
    // The body is larger than the part sent: drop(10) promises 64 bytes and sends 10, drop(100)
    // promises 200 and sends 100.
    Reply r = json(std::string(std::max<std::size_t>(afterBytes * 2, 64), 'd'));
    r.kind = Kind::Drop;
    r.dropAfter = afterBytes;
    return r;
}

Reply Reply::garbage() {
    Reply r = text("not a status line");
    r.kind = Kind::Garbage;
    r.status = 12345;  // four digits: no client reads it as HTTP
    return r;
}

Reply Reply::noise(std::size_t bytes) {
    // The fixed seed yields the same bytes on every run, so a parser failure can be repeated.
    std::mt19937 rng(7);
    std::string body(bytes, '\0');
    for (auto& c : body) c = static_cast<char>(rng() & 0xFF);
    return json(std::move(body));
}

// Unchunked, the client learns the size from the head; chunked, it finds out only by counting what
// it reads.
Reply Reply::oversized(std::size_t bytes, bool chunked) {
    Reply r = text(std::string(bytes, 'x'));
    r.chunked = chunked;
    return r;
}

Reply Reply::slow(std::chrono::milliseconds delay, std::string body) {
    Reply r = json(std::move(body));
    r.delay = delay;
    return r;
}

LoopbackServer::LoopbackServer() : LoopbackServer(Options{}) {}

LoopbackServer::LoopbackServer(Options options) {
    if (options.tls) {
        // The library takes file paths, so the PEM texts are written out just for the constructor
        // call and removed at the end of this block.
        const TempFile cert(kTestCertificatePem), key(kTestPrivateKeyPem);
        server_ = std::make_unique<httplib::SSLServer>(cert.path.c_str(), key.path.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // A stalled or delayed request occupies its worker the whole time, so a test that stalls as
    // many requests as there are workers gets no further answers until a release.
    const int workers = std::max(1, options.workers);
    server_->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
    // One request per connection: no idle connection keeps the shutdown waiting.
    server_->set_keep_alive_max_count(1);
    // Called while bind_to_any_port() creates the socket, which is how the descriptor is known for
    // the second listen() below.
    server_->set_socket_options([this](int fd) {
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenFd_ = fd;
    });
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        const RecordedRequest r = record(req);
        int releasesSeen = 0;
        {
            // A release that follows the test seeing this request must free it.
            std::lock_guard lock(mutex_);
            // Recording and reading the counter share one lock. If the counter were read later, a
            // release made in between would already be included and the request would wait for
            // another. Here it notes 0, the release makes it 1, and hold() sees the difference.
            requests_.push_back(r);
            releasesSeen = releases_;
        }
        // Signalled before the reply is prepared, so waitForRequests() also counts requests that
        // are still stalled.
        changed_.notify_all();
        const Reply reply = replyTo(r);
        hold(reply, releasesSeen);
        answer(reply, res);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    port_ = server_->bind_to_any_port("127.0.0.1");
    // The library's queue of waiting connections is short; many clients at once need more.
    if (listenFd_ >= 0) listen(listenFd_, 256);
    // Construction ends only once the server reports that it is running, so neither a first
    // request nor an early stop() can come before the loop.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters: held workers must be woken before the join, because the listening thread
// waits for its workers to finish. Setting the flag under the lock ensures that a worker about to
// wait does not miss it.
LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::url(std::string_view path) const {
    return loopbackUrl(dynamic_cast<const httplib::SSLServer*>(server_.get()) ? "https" : "http", port_, path);
}

void LoopbackServer::on(const std::string& path, Reply reply) {
    on(path, [reply](const RecordedRequest&) { return reply; });
}

// Replaces any earlier script for the path, also while the server is running; requests already
// past the lookup keep the old one.
void LoopbackServer::on(const std::string& path, Script script) {
    std::lock_guard lock(mutex_);
    scripts_[path] = std::move(script);
}

Reply LoopbackServer::replyTo(const RecordedRequest& r) {
    Script script;
    {
        std::lock_guard lock(mutex_);
        const auto it = scripts_.find(r.path);
        if (it == scripts_.end()) return Reply::text("not found", 404);
        script = it->second;
    }
    // Runs on a copy and without the lock, so a script may call on() or requests() without
    // deadlock. Several workers can run the same script at once, so it must guard any state it
    // shares.
    return script(r);
}

void LoopbackServer::hold(const Reply& reply, int releasesSeen) {
    std::unique_lock lock(mutex_);
    // Only shutdown cuts a delay short; a release does not. A stall with a delay waits out the
    // delay first.
    if (reply.delay.count() > 0) changed_.wait_for(lock, reply.delay, [&] { return stopping_; });
    if (reply.kind == Reply::Kind::Stall) changed_.wait(lock, [&] { return stopping_ || releases_ != releasesSeen; });
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> LoopbackServer::requestsTo(std::string_view path) const {
    std::vector<RecordedRequest> out;
    // requests() returns a copy, so moving entries out leaves the server's own record intact.
    for (auto& r : requests())
        if (r.path == path) out.push_back(std::move(r));
    return out;
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts everything since the server started: after 3 recorded requests, waiting for one more
    // means asking for 4.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void LoopbackServer::releaseStalls() {
    {
        std::lock_guard lock(mutex_);
        // A counter rather than a flag, so requests that arrive after this release stall until the
        // next one.
        ++releases_;
    }
    changed_.notify_all();
}

UnansweredPort::UnansweredPort() : listenFd_(loopbackSocket()) {
    // On Linux a backlog of 0 still admits one connection, which is why the queue has to be filled
    // as well.
    listen(listenFd_, 0);
    port_ = boundPort(listenFd_);
    // Fill the queue; the kernel then drops every further connection attempt unanswered.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, since a connect to a full queue would otherwise hang here. The pause below
        // gives the kernel time to process the attempts.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers_.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

UnansweredPort::~UnansweredPort() {
    for (const int fd : fillers_) close(fd);
    close(listenFd_);
}

std::string UnansweredPort::url(std::string_view path) const { return loopbackUrl("http", port_, path); }

// Binds only to obtain a free number from the kernel and never listens on it.
int closedPort() {
    const int fd = loopbackSocket();
    const int port = boundPort(fd);
    close(fd);
    return port;
}

} // namespace test
