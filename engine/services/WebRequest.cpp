#include "engine/services/WebRequest.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <string_view>
#include <thread>

// Only the types and constants: the library itself is opened at run time (see HttpLibrary).
#define CURL_DISABLE_TYPECHECK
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

/// The HTTP library, opened on first need off the main thread. It brings some thirty other
/// libraries (TLS, compression, name lookup) that a start-up linked against it would load and
/// relocate before the first line of the game runs.
struct HttpLibrary {
    decltype(&curl_global_init) GlobalInit = nullptr;
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_setopt) SetOption = nullptr;
    decltype(&curl_easy_perform) Perform = nullptr;
    decltype(&curl_easy_getinfo) GetInfo = nullptr;
    decltype(&curl_easy_strerror) ErrorText = nullptr;
    decltype(&curl_easy_cleanup) Cleanup = nullptr;
    std::string Error;

    static const HttpLibrary& Get() {
        static const HttpLibrary library = Open();
        return library;
    }

private:
    template <class F>
    static void Find(void* handle, const char* name, F& slot, std::string& error) {
        slot = reinterpret_cast<F>(dlsym(handle, name));
        if (slot == nullptr && error.empty()) {
            error = std::string("the HTTP library lacks ") + name;
        }
    }

    static HttpLibrary Open() {
        HttpLibrary library;
        // Never closed: the library's threads and TLS state live until the process ends.
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            library.Error = std::string("the HTTP library libcurl.so.4 cannot be loaded: ") +
                            (why != nullptr ? why : "unknown reason");
            return library;
        }
        Find(handle, "curl_global_init", library.GlobalInit, library.Error);
        Find(handle, "curl_easy_init", library.EasyInit, library.Error);
        Find(handle, "curl_easy_setopt", library.SetOption, library.Error);
        Find(handle, "curl_easy_perform", library.Perform, library.Error);
        Find(handle, "curl_easy_getinfo", library.GetInfo, library.Error);
        Find(handle, "curl_easy_strerror", library.ErrorText, library.Error);
        Find(handle, "curl_easy_cleanup", library.Cleanup, library.Error);
        // Done here, once, so that the TLS library's start-up cost stays off the main thread.
        if (library.Error.empty() && library.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            library.Error = "the HTTP library did not start";
        }
        return library;
    }
};

/// The thread that opens the HTTP library ahead of the first request.
std::thread& Preparation() {
    static std::thread worker;
    return worker;
}

WebRequestResult Perform(const std::string& url, float timeoutSeconds,
                         std::atomic<bool>& cancelled) {
    WebRequestResult result;
    if (!WebRequest::IsWebAddress(url)) {
        // A file:// or other local address answering says nothing about the internet.
        result.Error = "'" + url + "' is not an http or https address";
        return result;
    }
    const HttpLibrary& http = HttpLibrary::Get();
    if (!http.Error.empty()) {
        result.Error = http.Error;
        return result;
    }
    CURL* curl = http.EasyInit();
    if (curl == nullptr) {
        result.Error = "the request could not be created";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(std::lround(timeoutSeconds * 1000.0f));
    http.SetOption(curl, CURLOPT_URL, url.c_str());
    http.SetOption(curl, CURLOPT_HTTPGET, 1L);
    http.SetOption(curl, CURLOPT_FOLLOWLOCATION, 1L);
    http.SetOption(curl, CURLOPT_MAXREDIRS, 5L);
    // Redirects too stay on the web.
    http.SetOption(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    http.SetOption(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    http.SetOption(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    http.SetOption(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    http.SetOption(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    http.SetOption(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    http.SetOption(curl, CURLOPT_ERRORBUFFER, errorText);
    http.SetOption(curl, CURLOPT_NOPROGRESS, 0L);
    http.SetOption(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    http.SetOption(curl, CURLOPT_XFERINFODATA, &cancelled);
    http.SetOption(curl, CURLOPT_USERAGENT, "Grimhalde");

    const CURLcode code = http.Perform(curl);
    http.GetInfo(curl, CURLINFO_RESPONSE_CODE, &result.ResponseCode);
    if (code != CURLE_OK) {
        result.Error = errorText[0] != '\0' ? std::string(errorText) : http.ErrorText(code);
    } else if (result.ResponseCode >= 400) {
        result.Error = "HTTP status " + std::to_string(result.ResponseCode);
    }
    http.Cleanup(curl);
    return result;
}

}  // namespace

void WebRequest::PrepareInBackground() {
    if (!Preparation().joinable()) {
        Preparation() = std::thread([] { HttpLibrary::Get(); });
    }
}

void WebRequest::AwaitPreparation() {
    if (Preparation().joinable()) {
        Preparation().join();
    }
}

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
