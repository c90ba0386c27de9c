#include "engine/services/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

// Only the types and constants: the library itself is opened at run time (see HttpLibrary).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include "engine/core/DynamicLibrary.h"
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

std::atomic<bool>& MachineOnly() {
    static std::atomic<bool> on{false};
    return on;
}

/// The host of an http(s) address, lower-cased, without user, port or IPv6 brackets.
std::string HostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return {};
    }
    const size_t start = scheme + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#\\", start) - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) {
        authority = authority.substr(at + 1);
    }
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        host = authority.substr(1, authority.find(']') - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

/// The HTTP library, opened on first need off the main thread and closed again once no request
/// holds it. It brings some thirty other libraries (TLS, compression, name lookup) that a
/// start-up linked against it would load and relocate before the first line of the game runs,
/// and that would stay resident for the whole game after the one connectivity check.
class HttpLibrary {
public:
    decltype(&curl_global_init) GlobalInit = nullptr;
    decltype(&curl_global_cleanup) GlobalCleanup = nullptr;
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_setopt) SetOption = nullptr;
    decltype(&curl_easy_perform) Perform = nullptr;
    decltype(&curl_easy_getinfo) GetInfo = nullptr;
    decltype(&curl_easy_strerror) ErrorText = nullptr;
    decltype(&curl_easy_cleanup) Cleanup = nullptr;
    std::string Error;

    /// The open library for a request, opened now (blocking) when no one holds it. The one
    /// opened in advance is handed over, so that it closes as soon as the requests are done.
    static std::shared_ptr<const HttpLibrary> AcquireForRequest() {
        std::shared_ptr<const HttpLibrary> handedOver;  // let go after the lock, never the last
        std::lock_guard lock(Guard());
        RequestSeen() = true;
        handedOver.swap(Prepared());
        return OpenLocked();
    }

    /// Opens the library ahead of the first request and holds it until that request takes it;
    /// nothing when a request came first.
    static void Prepare() {
        std::lock_guard lock(Guard());
        if (!RequestSeen()) {
            Prepared() = OpenLocked();
        }
    }

    /// Lets go of the library opened in advance when no request took it.
    static void ForgetPrepared() {
        std::shared_ptr<const HttpLibrary> prepared;  // closed after the lock is released
        std::lock_guard lock(Guard());
        prepared.swap(Prepared());
    }

    /// Keeps `library` loaded until the process ends: a transfer that ended while its name
    /// lookup was still running leaves that lookup's thread inside the library.
    static void KeepLoaded(std::shared_ptr<const HttpLibrary> library) {
        std::lock_guard lock(Guard());
        if (Kept() == nullptr) {
            Kept() = std::move(library);
        }
    }

private:
    static std::mutex& Guard() {
        static std::mutex guard;
        return guard;
    }
    static std::weak_ptr<const HttpLibrary>& Open() {
        static std::weak_ptr<const HttpLibrary> open;
        return open;
    }
    static std::shared_ptr<const HttpLibrary> OpenLocked() {
        std::shared_ptr<const HttpLibrary> library = Open().lock();
        if (library == nullptr) {
            library = std::shared_ptr<const HttpLibrary>(Load().release(), Close);
            Open() = library;
        }
        return library;
    }
    static std::shared_ptr<const HttpLibrary>& Prepared() {
        static std::shared_ptr<const HttpLibrary> prepared;
        return prepared;
    }
    static bool& RequestSeen() {
        static bool seen = false;
        return seen;
    }
    static std::shared_ptr<const HttpLibrary>& Kept() {
        // Never destroyed, not even at exit, when that lookup may still be running.
        static auto* kept = new std::shared_ptr<const HttpLibrary>();
        return *kept;
    }

    template <class F>
    void Find(const char* name, F& slot) {
        slot = DynamicLibrary::Find<F>(_handle, name);
        if (slot == nullptr && Error.empty()) {
            Error = std::string("the HTTP library lacks ") + name;
        }
    }

    static std::unique_ptr<HttpLibrary> Load() {
        auto library = std::make_unique<HttpLibrary>();
#ifdef GRIMHALDE_LINKED_HTTP_LIBRARY
        // Linked into the program (a phone's package): there from the start, never closed.
        library->GlobalInit = &curl_global_init;
        library->GlobalCleanup = &curl_global_cleanup;
        library->EasyInit = &curl_easy_init;
        library->SetOption = &curl_easy_setopt;
        library->Perform = &curl_easy_perform;
        library->GetInfo = &curl_easy_getinfo;
        library->ErrorText = &curl_easy_strerror;
        library->Cleanup = &curl_easy_cleanup;
#else
        Result<void*> opened = DynamicLibrary::Open("libcurl.so.4", "HTTP library");
        if (!opened.Ok()) {
            library->Error = opened.Error();
            return library;
        }
        library->_handle = opened.Value();
        library->Find("curl_global_init", library->GlobalInit);
        library->Find("curl_global_cleanup", library->GlobalCleanup);
        library->Find("curl_easy_init", library->EasyInit);
        library->Find("curl_easy_setopt", library->SetOption);
        library->Find("curl_easy_perform", library->Perform);
        library->Find("curl_easy_getinfo", library->GetInfo);
        library->Find("curl_easy_strerror", library->ErrorText);
        library->Find("curl_easy_cleanup", library->Cleanup);
#endif
        // Done here, once, so that the TLS library's start-up cost stays off the main thread.
        if (library->Error.empty()) {
            if (library->GlobalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
                library->_started = true;
            } else {
                library->Error = "the HTTP library did not start";
            }
        }
        return library;
    }

    static void Close(const HttpLibrary* library) {
        std::lock_guard lock(Guard());
        if (library->_started) {
            library->GlobalCleanup();
        }
        // The TLS library pins itself and stays; the rest of the set is unmapped.
        DynamicLibrary::Close(library->_handle);
        delete library;
    }

    void* _handle = nullptr;
    bool _started = false;
};

/// The thread that opens the HTTP library ahead of the first request.
std::thread& Preparation() {
    static std::thread worker;
    return worker;
}

WebRequestResult Perform(const std::shared_ptr<const HttpLibrary>& library, const std::string& url,
                         float timeoutSeconds, const std::string& certificateAuthorities,
                         std::atomic<bool>& cancelled) {
    WebRequestResult result;
    if (MachineOnly() && !WebRequest::IsOnThisMachine(url)) {
        result.Error = "'" + url + "' is not on this machine, and this run keeps to it";
        return result;
    }
    if (library == nullptr) {
        // A file:// or other local address answering says nothing about the internet.
        result.Error = "'" + url + "' is not an http or https address";
        return result;
    }
    const HttpLibrary& http = *library;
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
    // A run kept to this machine follows no redirect (it could lead anywhere) and no proxy
    // of the environment.
    http.SetOption(curl, CURLOPT_FOLLOWLOCATION, MachineOnly() ? 0L : 1L);
    if (MachineOnly()) {
        http.SetOption(curl, CURLOPT_PROXY, "");
    }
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
    if (!certificateAuthorities.empty()) {
        curl_blob bundle{const_cast<char*>(certificateAuthorities.data()),
                         certificateAuthorities.size(), CURL_BLOB_COPY};
        http.SetOption(curl, CURLOPT_CAINFO_BLOB, &bundle);
    }

    const CURLcode code = http.Perform(curl);
    http.GetInfo(curl, CURLINFO_RESPONSE_CODE, &result.ResponseCode);
    // No address reached yet: the time-out or cancel may have come during the name lookup.
    const char* address = nullptr;
    http.GetInfo(curl, CURLINFO_PRIMARY_IP, &address);
    if ((code == CURLE_OPERATION_TIMEDOUT || code == CURLE_ABORTED_BY_CALLBACK) &&
        (address == nullptr || address[0] == '\0')) {
        HttpLibrary::KeepLoaded(library);
    }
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
        Preparation() = std::thread([] { HttpLibrary::Prepare(); });
    }
}

void WebRequest::AwaitPreparation() {
    if (Preparation().joinable()) {
        Preparation().join();
    }
    HttpLibrary::ForgetPrepared();
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, float timeoutSeconds) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), timeoutSeconds));
}

bool WebRequest::IsWebAddress(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

void WebRequest::KeepToThisMachine(bool on) {
    MachineOnly() = on;
}

bool WebRequest::IsOnThisMachine(const std::string& url) {
    const std::string host = HostOf(url);
    if (host == "localhost" || host == "::1") {
        return true;
    }
    // 127.0.0.0/8, written as four decimal parts.
    unsigned parts[4] = {};
    char tail = 0;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                       &tail) == 4 &&
           parts[0] == 127 && parts[1] < 256 && parts[2] < 256 && parts[3] < 256;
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
    _worker =
        std::thread([state = _state, url = _url, timeout = _timeoutSeconds,
                     authorities = _certificateAuthorities, onDone = std::move(onDone)]() mutable {
            struct Finished {
                ~Finished() { MainThreadQueue::Main().WorkerFinished(); }
            } finished;
            std::shared_ptr<const HttpLibrary> library =
                IsWebAddress(url) ? HttpLibrary::AcquireForRequest() : nullptr;
            WebRequestResult result = Perform(library, url, timeout, authorities, state->cancelled);
            if (state->cancelled) {
                return;
            }
            // The library closes (when this was its last request) after the result is on its way.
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
