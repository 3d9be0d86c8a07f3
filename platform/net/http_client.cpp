/*
 * Runs HTTP requests without blocking the caller, over a libcurl multi handle, and hands results
 * to completions. send checks the address and reachability, then puts a Transfer in active or, on
 * failure, a Finished in ready. pump drives libcurl, harvest moves ended transfers from active to
 * ready, and pump swaps ready into a local batch and runs it. Cancelling therefore has three
 * places to look: active, ready and the batch being delivered. HttpClient and HttpRequestScope are
 * thin fronts on Impl, which the client shares and the scope holds weakly.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "platform/net/http_address.h"
#include "platform/net/online.h"

namespace plat {
namespace {

struct EasyCleanup {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};

// Strips the space after a header's colon and the line's closing CR LF. The casts matter because
// isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool defaultReachable(std::string_view host) { return isLoopbackHost(host) || isOnline(); }

} // namespace

const char* toString(HttpFailure f) {
    switch (f) {
    case HttpFailure::None: return "none";
    case HttpFailure::NoAddress: return "no address";
    case HttpFailure::BadAddress: return "bad address";
    case HttpFailure::Offline: return "offline";
    case HttpFailure::Unreachable: return "unreachable";
    case HttpFailure::ConnectTimeout: return "connect time-out";
    case HttpFailure::Timeout: return "time-out";
    case HttpFailure::TooLarge: return "reply too large";
    case HttpFailure::Dropped: return "connection dropped";
    case HttpFailure::BadReply: return "bad reply";
    case HttpFailure::Tls: return "secure connection failed";
    case HttpFailure::Other: return "failed";
    }
    return "failed";
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (sameName(n, name)) return v;
    return std::nullopt;
}

// One request on its way: owns its easy handle and the reply as it arrives.
struct Transfer {
    HttpRequestId id = 0;
    HttpCompletion done;
    const void* owner = nullptr;
    std::unique_ptr<CURL, EasyCleanup> easy;
    HttpResponse response;
    // Head and body are counted apart, each against cap. headBytes is not reset when a new head
    // begins, so interim heads count too.
    std::size_t bodyBytes = 0, headBytes = 0;
    std::size_t cap = 0;
    bool tooLarge = false;
    bool secure = false;
    char error[CURL_ERROR_SIZE] = {};

    // Adds n to count unless that would pass cap. Subtracting from cap avoids an overflow in count
    // + n: with cap 1000 and count 900, 100 is accepted and 101 sets tooLarge. A refusal leaves
    // count as it was.
    bool take(std::size_t& count, std::size_t n) {
        if (n > cap - std::min(cap, count)) {
            tooLarge = true;
            return false;
        }
        count += n;
        return true;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (!t.take(t.bodyBytes, n)) return 0;  // ends the transfer with a write error
        t.response.body.append(data, n);
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (!t.take(t.headBytes, n)) return 0;
        const std::string_view line(data, n);
        // A new status line starts a new head (after a 100 Continue, say).
        if (line.starts_with("HTTP/")) {
            t.response.headers.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            // The first colon splits the line, so a value may hold more of them. The blank line
            // that ends a head has none and is skipped.
            t.response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        }
        return n;
    }
};

// A request that ended, waiting for the pump to run its completion.
struct Finished {
    HttpRequestId id = 0;
    // An empty done means there is nothing left to call. drop clears it instead of erasing the
    // entry, since pump may be looping over the list.
    HttpCompletion done;
    const void* owner = nullptr;
    HttpResponse response;
};

struct HttpClient::Impl {
    HttpClientConfig config;
    CURLM* multi = nullptr;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> active;
    std::vector<Finished> ready;
    // Points at pump's local batch while completions run, so cancel and pending can reach entries
    // that have already left ready; null otherwise.
    std::vector<Finished>* delivering = nullptr;
    // Starts at 1 because send returns 0 for a request it did not take; cancelOwned also relies on
    // 0 matching no request.
    HttpRequestId nextId = 1;
    int running = 0;
    bool pumping = false;
    bool closed = false;

    explicit Impl(HttpClientConfig c) : config(std::move(c)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);  // counted: each client pairs it with a cleanup
        multi = curl_multi_init();
        if (!config.reachable) config.reachable = &defaultReachable;
    }
    ~Impl() {
        close();
        curl_global_cleanup();
    }

    // May run twice, from ~HttpClient and again from ~Impl; the second run finds active empty and
    // multi null. Easy handles leave the multi handle before active.clear() frees them, and the
    // multi handle goes last, the order libcurl asks for.
    void close() {
        closed = true;
        for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy.get());
        active.clear();
        ready.clear();  // a batch being delivered stops at the closed flag
        if (multi) curl_multi_cleanup(multi);
        multi = nullptr;
    }

    // Queues a failure as if a transfer had ended, so send does not call done itself and the
    // caller gets an ordinary id that it can cancel.
    HttpRequestId failNextPump(HttpRequestId id, HttpCompletion done, const void* owner, HttpFailure f,
                               std::string reason) {
        Finished out{id, std::move(done), owner, {}};
        out.response.failure = f;
        out.response.reason = std::move(reason);
        ready.push_back(std::move(out));
        return id;
    }

    HttpRequestId send(HttpRequest req, HttpCompletion done, const void* owner) {
        if (closed) return 0;
        const HttpRequestId id = nextId++;
        HttpAddress address = buildAddress(req.url, req.query);
        if (address.failure != HttpFailure::None)
            return failNextPump(id, std::move(done), owner, address.failure, std::move(address.reason));
        if (!config.reachable(address.host))
            return failNextPump(id, std::move(done), owner, HttpFailure::Offline, "offline: " + address.host + " is out of reach");

        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->done = std::move(done);
        t->owner = owner;
        t->cap = config.limits.maxReplyBytes;
        t->secure = address.secure;
        t->easy.reset(curl_easy_init());
        CURL* h = t->easy.get();
        // done already sits in t, so it is taken back from there; t frees its handle on return.
        if (!h || !multi) return failNextPump(id, std::move(t->done), owner, HttpFailure::Other, "cannot start a transfer");
        curl_easy_setopt(h, CURLOPT_URL, address.url.c_str());
        curl_easy_setopt(h, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, config.limits.connectMs));  // 0 is no limit to libcurl
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(1L, config.limits.totalMs));
        // Stops a reply early when its announced length is too big; take covers one that announces
        // no length.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(config.limits.maxReplyBytes));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        // Cancelling during a name look-up must not wait for the resolver thread.
        curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
        if (isLoopbackHost(address.host)) curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, t.get());
        if (req.method == HttpMethod::Post) {
            const std::string body = encodeParams(req.form);
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            // The size goes first because CURLOPT_COPYPOSTFIELDS copies that many bytes during the
            // call. The copy is what lets body go out of scope here.
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str());
        }
        if (curl_multi_add_handle(multi, h) != CURLM_OK)
            return failNextPump(id, std::move(t->done), owner, HttpFailure::Other, "cannot start a transfer");
        active.emplace(id, std::move(t));
        return id;
    }

    static HttpFailure classify(CURLcode rc, const Transfer& t) {
        switch (rc) {
        // A 404 or 500 lands here too, since libcurl counts it as a completed transfer; the caller
        // tells them apart by status.
        case CURLE_OK: return HttpFailure::None;
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connected = 0;
            // A time of zero means that stage was not reached. For https the TLS handshake must
            // finish too, so a server that accepts the socket and then stalls in the handshake
            // gives ConnectTimeout, while one that connects but answers slowly gives Timeout.
            curl_easy_getinfo(t.easy.get(), t.secure ? CURLINFO_APPCONNECT_TIME_T : CURLINFO_CONNECT_TIME_T, &connected);
            return connected > 0 ? HttpFailure::Timeout : HttpFailure::ConnectTimeout;
        }
        case CURLE_FILESIZE_EXCEEDED: return HttpFailure::TooLarge;
        // A 0 returned by onBody or onHeader surfaces as this code, and tooLarge tells the cause.
        case CURLE_WRITE_ERROR: return t.tooLarge ? HttpFailure::TooLarge : HttpFailure::Other;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST: return HttpFailure::Unreachable;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return HttpFailure::Dropped;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING: return HttpFailure::BadReply;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return HttpFailure::Tls;
        default: return HttpFailure::Other;
        }
    }

    // Must run before the Transfer is erased, because classify and the status query read its easy
    // handle. done and response are moved out, so t is fit only for erasing afterwards.
    Finished finish(Transfer& t, CURLcode rc) {
        Finished out{t.id, std::move(t.done), t.owner, std::move(t.response)};
        HttpResponse& r = out.response;
        r.failure = classify(rc, t);
        if (r.ok()) {
            curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
            return out;
        }
        // A failure discards the headers and body received so far, so a partial reply cannot be
        // taken for a whole one.
        r = HttpResponse{r.failure, {}, 0, {}, {}};
        if (r.failure == HttpFailure::TooLarge)
            r.reason = "reply larger than " + std::to_string(t.cap) + " bytes";
        else
            r.reason = t.error[0] ? t.error : curl_easy_strerror(rc);
        return out;
    }

    void harvest() {
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied now because libcurl's message is no longer valid once its handle leaves the
            // multi handle.
            const CURLcode rc = m->data.result;
            curl_multi_remove_handle(multi, m->easy_handle);
            if (!raw) continue;
            auto it = active.find(raw->id);
            if (it == active.end()) continue;
            ready.push_back(finish(*it->second, rc));
            active.erase(it);
        }
    }

    void pump() {
        if (pumping || closed) return;  // a completion that pumps again waits for the next frame
        pumping = true;
        curl_multi_perform(multi, &running);
        // running falls to 0 when the last transfer ends, and the time-outs set in send bound the
        // wait. The 100 ms is just the longest sleep between looks, since the poll returns early
        // on activity.
        while (config.settleEachPump && running > 0) {
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
            curl_multi_perform(multi, &running);
        }
        harvest();
        std::vector<Finished> batch;
        batch.swap(ready);  // what completions start now ends on a later pump
        delivering = &batch;
        for (auto& f : batch) {
            if (closed) break;
            if (!f.done) continue;  // cancelled by an earlier completion
            // Moved out before the call, so a running completion no longer counts as pending, and
            // cancelling its own id from inside it returns false.
            auto done = std::move(f.done);
            done(f.response);
        }
        delivering = nullptr;
        pumping = false;
    }

    // Clears entries that match id or a non-null owner and tells whether there were any. cancel
    // passes a null owner, which must not match requests sent without one; cancelOwned passes id
    // 0.
    static bool drop(std::vector<Finished>& list, HttpRequestId id, const void* owner) {
        bool any = false;
        for (auto& f : list)
            if (f.done && (f.id == id || (owner && f.owner == owner))) {
                f.done = nullptr;
                any = true;
            }
        return any;
    }

    bool cancel(HttpRequestId id) {
        if (closed) return false;
        if (auto it = active.find(id); it != active.end()) {
            curl_multi_remove_handle(multi, it->second->easy.get());
            active.erase(it);
            return true;
        }
        const bool queued = drop(ready, id, nullptr);
        return (delivering && drop(*delivering, id, nullptr)) || queued;
    }

    void cancelOwned(const void* owner) {
        if (closed) return;
        for (auto it = active.begin(); it != active.end();) {
            if (it->second->owner == owner) {
                curl_multi_remove_handle(multi, it->second->easy.get());
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        drop(ready, 0, owner);
        if (delivering) drop(*delivering, 0, owner);
    }

    // Counts the entries whose completion can still run, passing over cancelled ones left in ready
    // or in the batch.
    std::size_t pending() const {
        auto due = [](const std::vector<Finished>& l) {
            return static_cast<std::size_t>(std::count_if(l.begin(), l.end(), [](const Finished& f) { return bool(f.done); }));
        };
        return active.size() + due(ready) + (delivering ? due(*delivering) : 0);
    }
};

HttpClient::HttpClient(HttpClientConfig config) : impl_(std::make_shared<Impl>(std::move(config))) {}

HttpClient::~HttpClient() { impl_->close(); }

HttpRequestId HttpClient::send(HttpRequest request, HttpCompletion done) {
    return impl_->send(std::move(request), std::move(done), nullptr);
}

bool HttpClient::cancel(HttpRequestId id) { return impl_->cancel(id); }

void HttpClient::pump() {
    auto keep = impl_;  // a completion may destroy this client
    keep->pump();
}

std::size_t HttpClient::pending() const { return impl_->pending(); }

const HttpLimits& HttpClient::limits() const { return impl_->config.limits; }

HttpRequestScope::HttpRequestScope(HttpClient& client) : client_(client.impl_) {}

// Requests of the overwritten scope are cancelled first, while owner_ still holds the tag they
// carry. Those of other stay in flight: their tag is a heap address, which the move hands over
// unchanged.
HttpRequestScope& HttpRequestScope::operator=(HttpRequestScope&& other) noexcept {
    if (this != &other) {
        cancelAll();
        client_ = std::move(other.client_);
        owner_ = std::move(other.owner_);
    }
    return *this;
}

// Returns 0, without ever calling done, when the client is gone or this scope was moved from.
HttpRequestId HttpRequestScope::send(HttpRequest request, HttpCompletion done) {
    auto client = client_.lock();
    if (!client || !owner_) return 0;
    return client->send(std::move(request), std::move(done), owner_.get());
}

void HttpRequestScope::cancelAll() {
    if (auto client = client_.lock(); client && owner_) client->cancelOwned(owner_.get());
}

} // namespace plat
