#include "engine/services/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>
#include <string_view>

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include "engine/services/MainThreadQueue.h"

namespace Engine {

struct WebRequest::State {
    std::atomic<bool> cancelled{false};
    // Main thread only.
    bool delivered = false;
    WebRequestResult result;
};

namespace {

size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

int CheckCancel(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(state)->load() ? 1 : 0;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

WebRequestResult Perform(const std::string& url, float timeoutSeconds,
                         std::atomic<bool>& cancelled) {
    WebRequestResult result;
    if (!WebRequest::IsWebAddress(url)) {
        // A file:// or other local address answering says nothing about the internet.
        result.Error = "'" + url + "' is not an http or https address";
        return result;
    }
    // Initialising on the worker keeps the TLS library's start-up cost off the main thread;
    // call_once makes it safe against a second request.
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.Error = "the request could not be created";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(std::lround(timeoutSeconds * 1000.0f));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Redirects too stay on the web.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Grimhalde");

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.ResponseCode);
    if (code != CURLE_OK) {
        result.Error = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(code);
    } else if (result.ResponseCode >= 400) {
        result.Error = "HTTP status " + std::to_string(result.ResponseCode);
    }
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, float timeoutSeconds) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), timeoutSeconds));
}

bool WebRequest::IsWebAddress(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

float WebRequest::UsableTimeout(float timeoutSeconds) {
    if (std::isnan(timeoutSeconds) || timeoutSeconds <= 0.0f) {
        return DefaultTimeoutSeconds;
    }
    // The HTTP library reads 0 ms as "no limit": a tiny value must not round to it, nor a
    // huge one overflow into it.
    return std::clamp(timeoutSeconds, MinTimeoutSeconds, MaxTimeoutSeconds);
}

WebRequest::WebRequest(std::string url, float timeoutSeconds)
    : _url(std::move(url)),
      _timeoutSeconds(UsableTimeout(timeoutSeconds)),
      _state(std::make_shared<State>()) {
    if (_timeoutSeconds != timeoutSeconds) {
        spdlog::warn("web request time-out {} s is not within {} to {} s; using {} s",
                     timeoutSeconds, MinTimeoutSeconds, MaxTimeoutSeconds, _timeoutSeconds);
    }
}

WebRequest::~WebRequest() {
    _state->cancelled = true;
    if (_worker.joinable()) {
        _worker.join();
    }
}

void WebRequest::Send(std::function<void(const WebRequestResult&)> onDone) {
    if (_worker.joinable() || _state->delivered) {
        return;
    }
    // Counted before the thread exists, so that an unpaced frame loop cannot miss it.
    MainThreadQueue::Main().WorkerStarted();
    _worker = std::thread([state = _state, url = _url, timeout = _timeoutSeconds,
                           onDone = std::move(onDone)]() mutable {
        struct Finished {
            ~Finished() { MainThreadQueue::Main().WorkerFinished(); }
        } finished;
        WebRequestResult result = Perform(url, timeout, state->cancelled);
        if (state->cancelled) {
            return;
        }
        MainThreadQueue::Main().Post(
            [state, result = std::move(result), onDone = std::move(onDone)]() mutable {
                if (state->cancelled) {
                    return;
                }
                state->result = std::move(result);
                state->delivered = true;
                if (onDone) {
                    onDone(state->result);
                }
            });
    });
}

bool WebRequest::IsDone() const {
    return _state->delivered;
}

const WebRequestResult& WebRequest::Result() const {
    return _state->result;
}

}  // namespace Engine
