#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Engine {

/// The outcome of a finished request.
struct WebRequestResult {
    /// Empty when the request succeeded; otherwise what went wrong (no connection, time-out, an
    /// HTTP status of 400 or above).
    std::string Error;
    /// The HTTP status, or 0 when no response arrived.
    long ResponseCode = 0;
};

/// One GET request, sent on a worker thread. Its result is delivered on the main thread, through
/// MainThreadQueue (drained once per frame): IsDone(), Result() and the completion callback are
/// for the main thread only. The response body is not kept.
///
/// A request always ends: the time-out bounds connecting and the whole transfer. Destroying an
/// unfinished request cancels it (within about a second) and no callback runs.
class WebRequest {
public:
    /// The default time-out, in seconds.
    static constexpr float DefaultTimeoutSeconds = 2.0f;
    /// Time-outs are held to this range, in seconds.
    static constexpr float MinTimeoutSeconds = 0.1f;
    static constexpr float MaxTimeoutSeconds = 60.0f;

    /// A request for `url`, not sent yet. A time-out that is not a positive number of seconds
    /// is taken as DefaultTimeoutSeconds; others are clamped to MinTimeoutSeconds ..
    /// MaxTimeoutSeconds. Only http:// and https:// addresses are fetched (redirects included);
    /// any other address ends with an error, without a transfer.
    static std::unique_ptr<WebRequest> Get(std::string url,
                                           float timeoutSeconds = DefaultTimeoutSeconds);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// The certificate authorities an https:// answer is checked against, as PEM text (one or
    /// more certificates); passed to the library from memory, so the bundle can come out of
    /// the game's data, which on a phone has no system bundle to fall back on. Empty (the
    /// default): the system's own bundle. Before Send().
    void SetCertificateAuthorities(std::string pem) { _certificateAuthorities = std::move(pem); }

    /// Starts the transfer; `onDone` (optional) runs on the main thread once it has finished.
    /// A second call does nothing.
    void Send(std::function<void(const WebRequestResult&)> onDone = {});
    /// True once the result has been delivered to the main thread.
    bool IsDone() const;
    /// The result; meaningful once IsDone().
    const WebRequestResult& Result() const;
    const std::string& Url() const { return _url; }
    float TimeoutSeconds() const { return _timeoutSeconds; }

    /// True for an http:// or https:// address (the scheme in any case).
    static bool IsWebAddress(const std::string& url);
    /// Opens the HTTP library on a thread of its own now, so that the first request finds it
    /// ready; the executable calls it first thing. Requests open it themselves otherwise. The
    /// library is closed again once no request holds it.
    static void PrepareInBackground();
    /// Waits for that thread and lets go of the library it opened when no request took it.
    /// Call it before the process exits: the TLS library's exit handler must not run while the
    /// library is still starting.
    static void AwaitPreparation();
    /// From now on, requests to any host but this machine's (localhost, 127.x.x.x, ::1) end at
    /// once with an error, redirects are not followed and no proxy is used: for tests and tools,
    /// which must never reach outside the machine whatever a damaged file says.
    static void KeepToThisMachine(bool on);
    /// True for an address whose host is this machine.
    static bool IsOnThisMachine(const std::string& url);
    /// The time-out a request given `timeoutSeconds` uses.
    static float UsableTimeout(float timeoutSeconds);

private:
    struct State;
    WebRequest(std::string url, float timeoutSeconds);

    std::string _url;
    float _timeoutSeconds;
    std::string _certificateAuthorities;
    std::shared_ptr<State> _state;
    std::thread _worker;
};

}  // namespace Engine
