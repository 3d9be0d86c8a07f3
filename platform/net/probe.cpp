/*
 * Checks that a web server answers, and opens web addresses in the desktop's browser. Both
 * functions turn away an address without an http or https prefix before libcurl or SDL sees it.
 * probe sends one GET on the calling thread and judges by the status code, not by the transfer's
 * result.
 */
#include "platform/net/probe.h"

#include <SDL.h>
#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace plat {
namespace {

// Any body byte proves the answer; stop reading there instead of downloading it.
size_t stopAtBody(char*, size_t, size_t, void*) { return 0; }

bool hasWebScheme(std::string_view address) {
    auto startsWith = [&](std::string_view prefix) {
        if (address.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const char c = address[i];
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace

bool probe(const std::string& address, ProbeTimeouts timeouts) {
    if (!hasWebScheme(address)) return false;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return false;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &stopAtBody);
    // The result is not read, because stopAtBody makes a good reply with a body end in a write
    // error. status stays 0 when no response came.
    curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return status > 0;
}

bool openUrl(const std::string& address) {
    if (!hasWebScheme(address)) {
        std::fprintf(stderr, "Refused to open \"%s\": not a web address\n", address.c_str());
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        std::fprintf(stderr, "Could not open %s (%s)\n", address.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

} // namespace plat
