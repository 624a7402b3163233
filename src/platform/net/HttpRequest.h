#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace net {

enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError };

struct HttpOptions {
    double timeoutSeconds = 20;
    // Longest body accepted, checked against the announced length and while receiving.
    std::int64_t maxBytes = 64LL * 1024 * 1024;
    int maxRedirects = 5;
    // Empty: the body is kept in memory (text()). Otherwise it is written to a temporary file beside
    // this path, synced and renamed over it only when the whole body arrived with status 200; any
    // failure or abort removes the temporary and leaves an older file as it was.
    std::string targetFile;
};

// One HTTP GET, run by the shared transfer engine without blocking: it advances whenever Poll runs
// (the engine's frame step does that), never inside a call of the game. Only http and https, for
// redirects too; an https transfer never follows a redirect to plain http; certificates are checked.
// Only status 200 counts as success. Main thread only.
class HttpRequest {
public:
    // Starts the transfer; a refused address ends it at once as a connection error (never a request).
    static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    HttpResult result() const;
    bool isDone() const { return result() != HttpResult::InProgress; }
    // 0 to 1; 0 while the length is unknown, 1 once done.
    float progress() const;
    const std::string& error() const;
    long responseCode() const;
    const std::string& text() const;
    const std::string& url() const;
    // Stops the transfer (no effect once done); the temporary file is removed.
    void Abort();

    // Advances every running transfer; the engine's frame step calls it.
    static void Poll();
    static int Running();
    static bool IsHttpUrl(const std::string& url);

    struct Impl;

private:
    HttpRequest();
    std::unique_ptr<Impl> m;
};

}  // namespace net
