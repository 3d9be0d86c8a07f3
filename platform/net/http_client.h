#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/net/http.h"

namespace plat {

struct HttpClientConfig {
    HttpLimits limits;
    // Whether a host can be reached; by default loopback hosts always, others while
    // the device is online. Tests swap it to play a machine without a network.
    std::function<bool(std::string_view host)> reachable;
    // Headless runs on the virtual clock: each pump first lets every transfer end
    // (bounded by the limits), so a reply lands on the pump after its request, in
    // every run alike. Play leaves it off: no frame ever waits on the network.
    bool settleEachPump = false;
};

// Asynchronous HTTP over libcurl's multi interface, on the game's one thread.
// Nothing happens between pumps; completions run only inside pump(), never
// inside send() or cancel(), and each runs at most once.
class HttpClient {
public:
    explicit HttpClient(HttpClientConfig config = {});
    ~HttpClient();  // aborts what is in flight; no completion runs afterwards
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request. A request that cannot start (no address, bad address,
    // offline) fails on the next pump with a reason.
    HttpRequestId send(HttpRequest request, HttpCompletion done);
    // Its completion never runs; false when it already ran or was never sent.
    bool cancel(HttpRequestId id);

    // Moves transfers on, then runs the completions of those that ended.
    void pump();

    // Requests whose completion is still to come.
    std::size_t pending() const;
    const HttpLimits& limits() const;

    struct Impl;

private:
    friend class HttpRequestScope;
    std::shared_ptr<Impl> impl_;
};

// The requests of one owner (a screen, a flow): all cancelled when it closes or
// goes away. May outlive the client.
class HttpRequestScope {
public:
    explicit HttpRequestScope(HttpClient& client);
    ~HttpRequestScope() { cancelAll(); }
    HttpRequestScope(HttpRequestScope&&) noexcept = default;
    HttpRequestScope& operator=(HttpRequestScope&& other) noexcept;
    HttpRequestScope(const HttpRequestScope&) = delete;
    HttpRequestScope& operator=(const HttpRequestScope&) = delete;

    HttpRequestId send(HttpRequest request, HttpCompletion done);
    void cancelAll();

private:
    std::weak_ptr<HttpClient::Impl> client_;
    std::unique_ptr<int> owner_ = std::make_unique<int>(0);  // its address tags the requests
};

} // namespace plat
