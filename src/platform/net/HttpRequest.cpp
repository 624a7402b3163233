/*
 * Downloads over HTTP or HTTPS with libcurl, without blocking the caller. Get configures an easy
 * handle, adds it to the process-wide multi handle and returns; Poll, run once a frame by the
 * engine or called directly, moves the transfers on and settles those that have ended. Meanwhile
 * OnBody gathers the body in memory or in a temporary file beside the target, which Commit renames
 * over the target once the transfer has succeeded. libcurl holds raw pointers to Impl, so a
 * request must leave the multi handle before its Impl is destroyed. The table of running requests
 * has no lock, so use belongs on one thread.
 */
#include "HttpRequest.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextCase.h"

namespace net {

namespace {

// For example, "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

struct HttpRequest::Impl {
    CURL* easy = nullptr;
    std::string url;
    HttpOptions opt;
    HttpResult result = HttpResult::InProgress;
    std::string error, body, tempPath;
    long code = 0;
    int fd = -1;
    std::int64_t received = 0, total = 0;
    bool tooLarge = false, writeFailed = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Ends the request and discards an unfinished temporary; the target file is not touched.
    // Clearing fd and tempPath makes a second call skip the cleanup.
    void Finish(HttpResult r, std::string why) {
        result = r;
        error = std::move(why);
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        if (!tempPath.empty()) {
            ::unlink(tempPath.c_str());
            tempPath.clear();
        }
    }
    // The whole body is in the temporary: make it the target.
    bool Commit() {
        if (fd < 0) return true;
        // The data is synced before the rename, so that after a crash the target name does not
        // point at half-written contents. close stands first in its expression, so it runs even
        // when fsync has failed.
        bool ok = ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        fd = -1;
        if (ok && ::rename(tempPath.c_str(), opt.targetFile.c_str()) != 0) ok = false;
        if (!ok) {
            ::unlink(tempPath.c_str());
            tempPath.clear();
            return false;
        }
        tempPath.clear();
        // Syncing the folder makes the rename itself durable. Failure is ignored, as the target is
        // already in place.
        const int dir = ::open(FolderOf(opt.targetFile).c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
};

namespace {

// The transfer engine: one multi handle for the process, every running request by its easy handle.
struct Multi {
    CURLM* multi = nullptr;
    std::map<CURL*, HttpRequest::Impl*> running;
    Multi() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~Multi() {
        for (auto& [easy, impl] : running) {
            curl_multi_remove_handle(multi, easy);
            impl->easy = nullptr;
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }
    // Frees the handle only after it has left the multi, and nulls easy last because it is the key
    // of the table. Without a handle the call does nothing.
    void Remove(HttpRequest::Impl* impl) {
        if (!impl->easy) return;
        curl_multi_remove_handle(multi, impl->easy);
        curl_easy_cleanup(impl->easy);
        running.erase(impl->easy);
        impl->easy = nullptr;
    }
};

Multi& M() {
    static Multi m;
    return m;
}

// Each engine pumps the transfers once a frame, before the game's updates read them.
struct Pump {
    explicit Pump(engine::Engine& eng) { eng.AddTicker(engine::FramePhase::Input, [](double) { HttpRequest::Poll(); }); }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* impl = static_cast<HttpRequest::Impl*>(user);
    const std::size_t bytes = size * n;
    long code = 0;
    curl_easy_getinfo(impl->easy, CURLINFO_RESPONSE_CODE, &code);
    if (code != 200) return bytes;  // an error page is read and dropped
    // Checked before counting: with maxBytes 100 and 90 received, 10 more bytes pass and 11 fail.
    // This also covers a body whose length the server did not announce.
    if (impl->received + static_cast<std::int64_t>(bytes) > impl->opt.maxBytes) {
        impl->tooLarge = true;
        return 0;  // makes the transfer fail
    }
    impl->received += static_cast<std::int64_t>(bytes);
    if (impl->opt.targetFile.empty()) {
        impl->body.append(data, bytes);
        return bytes;
    }
    // Opened at the first bytes of a 200 reply, so an error status creates no file. Lying beside
    // the target keeps the temporary on the same file system, which rename needs.
    if (impl->fd < 0) {
        std::string tmpl = impl->opt.targetFile + ".part-XXXXXX";
        impl->fd = ::mkstemp(tmpl.data());
        if (impl->fd < 0) {
            impl->writeFailed = true;
            return 0;
        }
        impl->tempPath = tmpl;
    }
    std::size_t done = 0;
    // write may take less than asked: of 1000 bytes it might take 600, and the next round offers
    // the other 400. An interrupted call is simply repeated.
    while (done < bytes) {
        const ssize_t w = ::write(impl->fd, data + done, bytes - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            impl->writeFailed = true;
            return 0;
        }
        done += static_cast<std::size_t>(w);
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* impl = static_cast<HttpRequest::Impl*>(user);
    impl->total = dlTotal;
    (void)dlNow;
    return 0;
}

}  // namespace

HttpRequest::HttpRequest() : m(std::make_unique<Impl>()) {}

HttpRequest::~HttpRequest() {
    Abort();
    if (m->fd >= 0 || !m->tempPath.empty()) m->Finish(m->result, m->error);
}

bool HttpRequest::IsHttpUrl(const std::string& url) {
    // unsigned char matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
    // count as a control character.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return (engine::StartsWithNoCase(url, "https://") && url.size() > 8) || (engine::StartsWithNoCase(url, "http://") && url.size() > 7);
}

// Never returns null: a request that cannot start comes back already finished, with the reason in
// error().
std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, HttpOptions options) {
    std::shared_ptr<HttpRequest> req(new HttpRequest());
    Impl& r = *req->m;
    r.url = url;
    r.opt = std::move(options);
    if (!IsHttpUrl(url)) {
        r.Finish(HttpResult::ConnectionError, "not an http or https address");
        return req;
    }
    Multi& multi = M();
    // Without a current engine the transfer advances only when Poll is called.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().Service<Pump>();
    r.easy = curl_easy_init();
    if (!r.easy || !multi.multi) {
        r.Finish(HttpResult::ConnectionError, "the transfer engine could not start");
        return req;
    }
    const bool https = engine::StartsWithNoCase(url, "https://");
    CURL* e = r.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Following a redirect never gives up the encryption the request started with.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.opt.maxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // 30 seconds become 30000; libcurl takes 0 as no limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.opt.timeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.opt.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &r);
    // libcurl leaves the progress callback uncalled unless this is 0.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
    if (curl_multi_add_handle(multi.multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        r.easy = nullptr;
        r.Finish(HttpResult::ConnectionError, "the transfer engine refused the request");
        return req;
    }
    multi.running[e] = &r;
    return req;
}

void HttpRequest::Poll() {
    Multi& multi = M();
    if (multi.running.empty()) return;
    int still = 0;
    curl_multi_perform(multi.multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = multi.running.find(msg->easy_handle);
        if (it == multi.running.end()) continue;
        Impl* r = it->second;
        // Result and status code are read before Remove, which frees the handle and with it the
        // message.
        const CURLcode rc = msg->data.result;
        curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &r->code);
        multi.Remove(r);
        if (rc != CURLE_OK) {
            // The flags from OnBody come first, because libcurl itself would report only a failed
            // write.
            std::string why = r->tooLarge ? "the body is larger than allowed"
                              : r->writeFailed ? std::string("cannot write beside ") + r->opt.targetFile
                              : r->errorBuffer[0] ? std::string(r->errorBuffer)
                                                  : std::string(curl_easy_strerror(rc));
            r->Finish(HttpResult::ConnectionError, why);
        } else if (r->code != 200) {
            r->Finish(HttpResult::ProtocolError, "HTTP status " + std::to_string(r->code));
        } else if (!r->opt.targetFile.empty() && r->fd < 0) {
            // An empty body still replaces the target.
            std::string tmpl = r->opt.targetFile + ".part-XXXXXX";
            r->fd = ::mkstemp(tmpl.data());
            if (r->fd >= 0) r->tempPath = tmpl;
            if (r->fd < 0 || !r->Commit())
                r->Finish(HttpResult::ConnectionError, "cannot write " + r->opt.targetFile);
            else
                r->result = HttpResult::Success;
        } else if (!r->Commit()) {
            r->Finish(HttpResult::ConnectionError, "cannot write " + r->opt.targetFile);
        } else {
            r->result = HttpResult::Success;
        }
    }
}

int HttpRequest::Running() { return static_cast<int>(M().running.size()); }

HttpResult HttpRequest::result() const { return m->result; }

float HttpRequest::progress() const {
    if (m->result == HttpResult::Success) return 1.0f;
    if (m->total <= 0) return 0.0f;
    // 50 bytes of 200 give 0.25; the cap covers a body longer than announced.
    const double p = static_cast<double>(m->received) / static_cast<double>(m->total);
    return static_cast<float>(p > 1 ? 1 : p);
}

const std::string& HttpRequest::error() const { return m->error; }
long HttpRequest::responseCode() const { return m->code; }
const std::string& HttpRequest::text() const { return m->body; }
const std::string& HttpRequest::url() const { return m->url; }

void HttpRequest::Abort() {
    if (m->result != HttpResult::InProgress) return;
    // Out of the multi first, so that no callback can write to the temporary after Finish has
    // removed it.
    M().Remove(m.get());
    m->Finish(HttpResult::ConnectionError, "aborted");
}

}  // namespace net
