/*
 * Plays the remote side of a download with answers the test chooses. An accept loop hands each
 * connection to its own thread, which reads one request, asks the handler for a Response, sends it
 * and closes. Handlers can therefore run in parallel and must guard what they change. The counters
 * are atomic, while the paths, the thread list and the release flag share one mutex. Destroying
 * the server ends held and stalled connections and joins every thread.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and a port the system picks, one thread per connection,
// answering from a handler. Responses can stall, be cut short, stream without a length, or wait
// until the test releases them; the server counts requests and the most connections open at once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testhttp {

struct Response {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    long long announcedLength = -1;  // Content-Length sent; -1: the body's size
    bool noLength = false;           // no Content-Length: the body runs until the connection closes
    long long streamBytes = 0;       // with noLength: this many more bytes of 'x' after the body
    bool stall = false;              // headers, then nothing until the server stops
    bool hold = false;               // nothing at all until Release()
};

inline Response Status(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
    Response r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

class Server {
public:
    using Handler = std::function<Response(const std::string& path)>;

    explicit Server(Handler handler) : mHandler(std::move(handler)) {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        // On failure the port stays 0 and no accept thread starts, so a test can check port()
        // before it goes on.
        if (::bind(mListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(mListen, 64) != 0) return;
        socklen_t len = sizeof a;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&a), &len);
        mPort = ntohs(a.sin_port);
        mAcceptor = std::thread([this] { AcceptLoop(); });
    }
    ~Server() {
        // Set before Release(), whose lock and notify then make a held connection wake and see it.
        // The accept thread is joined next, so no worker can be added once the list is taken.
        mStop = true;
        Release();
        if (mAcceptor.joinable()) mAcceptor.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // The threads are joined outside the lock, because a worker may still need the mutex
            // to record its path.
            workers.swap(mWorkers);
        }
        for (auto& t : workers) t.join();
        ::close(mListen);
    }

    int port() const { return mPort; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
    int Requests() const { return mRequests; }
    int Active() const { return mActive; }
    int MaxActive() const { return mMaxActive; }
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mPaths;
    }
    // Lasting: once released, later held answers go out at once too.
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReleased = true;
        }
        mCv.notify_all();
    }

private:
    void AcceptLoop() {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            // Waits at most 20 ms at a time, so the loop notices mStop soon even if nobody
            // connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(mListen, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mMutex);
            mWorkers.emplace_back([this, fd] { Serve(fd); });
        }
    }
    void SendAll(int fd, const std::string& s) {
        std::size_t done = 0;
        while (done < s.size()) {
            // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error return; without it SIGPIPE would end the test
            // process.
            const ssize_t w = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (w <= 0) return;
            done += static_cast<std::size_t>(w);
        }
    }
    void Serve(int fd) {
        const int now = ++mActive;
        // Raises the maximum without a lock. A failed exchange reloads seen, so if another thread
        // has already stored 6, a thread with 5 stops and leaves it.
        for (int seen = mMaxActive; now > seen && !mMaxActive.compare_exchange_weak(seen, now);) {}
        std::string req;
        char buf[4096];
        // Reads up to the blank line that ends the headers; a request body is not waited for.
        // Silence for 2 s, a closed connection or 64 KiB also ends the loop.
        while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
            if (r <= 0) break;
            req.append(buf, static_cast<std::size_t>(r));
        }
        const auto sp1 = req.find(' ');
        const auto sp2 = req.find(' ', sp1 + 1);
        // The path is the text between the first two spaces: "GET /ok HTTP/1.1" gives /ok. With
        // fewer spaces it is empty, and the request is still counted.
        const std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mPaths.push_back(path);
        }
        ++mRequests;
        Response r = mHandler(path);
        if (r.hold) {
            // The wait gives up the mutex, so other connections can go on recording paths and
            // Release() can set the flag.
            std::unique_lock<std::mutex> lock(mMutex);
            mCv.wait(lock, [this] { return mReleased || mStop; });
            r.hold = false;
        }
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        for (auto& [k, v] : r.headers) head += k + ": " + v + "\r\n";
        if (!r.noLength)
            head += "Content-Length: " + std::to_string(r.announcedLength >= 0 ? r.announcedLength : static_cast<long long>(r.body.size())) + "\r\n";
        head += "\r\n";
        SendAll(fd, head);
        // Holds the connection open without a body until the server is destroyed; Release() does
        // not end it.
        if (r.stall) {
            while (!mStop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (!mStop) {
            SendAll(fd, r.body);
            const std::string chunk(65536, 'x');
            // Sends blocks of 64 KiB and then the rest: 300 KiB goes out as four full blocks and
            // one of 45056 bytes.
            for (long long left = r.streamBytes; left > 0 && !mStop; left -= static_cast<long long>(chunk.size()))
                SendAll(fd, chunk.substr(0, static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(chunk.size())))));
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        --mActive;
    }

    Handler mHandler;
    int mListen = -1, mPort = 0;
    std::thread mAcceptor;
    std::vector<std::thread> mWorkers;
    std::mutex mMutex;
    std::condition_variable mCv;
    bool mReleased = false;
    std::atomic<bool> mStop{false};
    std::atomic<int> mRequests{0}, mActive{0}, mMaxActive{0};
    std::vector<std::string> mPaths;
};

}  // namespace testhttp
