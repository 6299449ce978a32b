#pragma once
// A small HTTP server on 127.0.0.1 for download tests, with failures on demand: any status, a
// body shorter than its declared length, a server that never answers, a body that stops halfway
// until released, a body dripped a byte at a time; range requests answered when a route allows.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace bridgetest {

struct Route {
    int status = 200;
    std::string body;
    long declaredLength = -1;  // Content-Length to claim; -1: the body's size
    bool stall = false;        // accept, read the request, never answer
    bool holdHalf = false;     // send half the body, then wait until release()
    int dripMs = 0;            // send the body one byte every dripMs milliseconds (until release())
    int delayMs = 0;           // wait this long before answering
    bool ranges = false;       // answer "Range: bytes=N-" with 206 and the rest of the body
};

class LoopbackServer {
  public:
    LoopbackServer();
    ~LoopbackServer();
    int port() const { return port_; }
    std::string url(const std::string& path) const;
    void route(const std::string& path, Route route);
    void release();  // lets held and stalled responses end
    int hits(const std::string& path);
    // The Range header of the last request of a path ("" for none), and the body bytes sent to it.
    std::string lastRange(const std::string& path);
    long bodyBytesSent(const std::string& path);

  private:
    void serve();
    void answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> ranges_;
    std::map<std::string, long> sent_;       // body bytes of the latest response, per path
    std::map<std::string, long> responses_;  // responses begun, per path
    std::thread thread_;
};

// The MD5 of a text, in lowercase hex (the catalog's checksum form).
std::string md5Hex(const std::string& data);

}  // namespace bridgetest
