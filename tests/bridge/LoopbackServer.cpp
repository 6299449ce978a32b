/*
 * Serves canned responses over real sockets, so that downloads can be tested against slow, short
 * or silent servers. One thread accepts connections and hands each to a worker, which reads the
 * request, copies the route for its path and plays out the failure that route asks for. The mutex
 * guards the routes, the counters and the release flag, which the test's thread and the workers
 * share; it is not held while sending. A path without a route gets a 404, so routes are set before
 * the client asks. release() and the destructor wake the workers that wait.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bridgetest {

LoopbackServer::LoopbackServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Bound to the loopback address only, so other machines cannot connect.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so several servers can run side by side;
    // getsockname() below finds out which it was.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 16);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, as serve() needs the listening socket. A client that connects earlier waits in
    // the backlog.
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    // Set before release(), whose notification then also wakes the workers in a delay, since those
    // look only at this flag.
    stopping_ = true;
    release();
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    // serve() joins its workers before it ends, so after this no thread uses the members any more.
    thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::route(const std::string& path, Route route) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces an earlier route of the same path. A response already under way goes on with its
    // own copy.
    routes_[path] = std::move(route);
}

void LoopbackServer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Never set back: after a release, later stalled or half-held responses end without waiting,
    // and a dripping one stops after its first byte.
    isReleased_ = true;
    released_.notify_all();
}

int LoopbackServer::hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is the request target as sent, query included, so "/a.mp3" and "/a.mp3?v=2" count
    // apart. Paths without a route are counted too.
    return hits_[path];
}

std::string LoopbackServer::lastRange(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return ranges_[path];
}

long LoopbackServer::bodyBytesSent(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts what the system took for sending, which may be more than the client has read.
    return sent_[path];
}

void LoopbackServer::serve() {
    std::vector<std::thread> workers;
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // Waits at most 100 ms at a time, so that stopping_ is noticed even when no client comes.
        if (poll(&p, 1, 100) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        // Each connection has its own thread, so a stalled response does not hold up the next
        // request.
        workers.emplace_back([this, client] { answer(client); });
    }
    for (std::thread& worker : workers)
        worker.join();
}

void LoopbackServer::answer(int client) {
    std::string request;
    char chunk[1024];
    // Reads up to the blank line that ends the headers. The whole text is searched each time,
    // because that mark may be split between two reads.
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<std::size_t>(n));
    }
    // The path lies between the first two spaces: in "GET /a.mp3 HTTP/1.1" they are at 3 and 10,
    // which gives the 6 characters from 4 on. Without two spaces the path stays empty.
    std::size_t start = request.find(' ');
    std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    std::string range;
    std::size_t header = request.find("\r\nRange: ");
    if (header != std::string::npos) {
        // 9 is the length of the line break and "Range: " together. The header is found only in
        // this spelling.
        std::size_t from = header + 9, to = request.find("\r\n", from);
        range = request.substr(from, to - from);
    }
    Route route;
    bool found = false;
    {
        // Hit and range are noted before anything is sent, so a test that has seen a response also
        // sees its count. The route is copied, so the lock need not be held while answering.
        std::lock_guard<std::mutex> lock(mutex_);
        ++hits_[path];
        ranges_[path] = range;
        auto it = routes_.find(path);
        if (it != routes_.end()) route = it->second, found = true;
    }
    if (!found) route.status = 404, route.body = "not found";
    std::string contentRange;
    if (route.ranges && range.rfind("bytes=", 0) == 0 && route.status == 200) {
        // The number ends at the dash, and an end given after it is ignored. For a body of 5000
        // bytes, "bytes=2000-" gives "bytes 2000-4999/5000" and the last 3000 bytes with status
        // 206. A start at or past the end gets the whole body with 200.
        const std::size_t first = std::stoul(range.substr(6));
        if (first < route.body.size()) {
            contentRange = "Content-Range: bytes " + std::to_string(first) + "-" +
                           std::to_string(route.body.size() - 1) + "/" + std::to_string(route.body.size()) +
                           "\r\n";
            route.body = route.body.substr(first);
            route.status = 206;
        }
    }
    // The count is the latest response's: an earlier one that was held and is released while
    // this one runs (its client long gone) adds nothing to it.
    long response = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sent_[path] = 0;
        response = ++responses_[path];
    }
    auto sendBody = [&](const char* data, std::size_t size) {
        // MSG_NOSIGNAL turns a client that has hung up into an error result; otherwise the signal
        // could end the whole test process.
        ssize_t n = send(client, data, size, MSG_NOSIGNAL);
        std::lock_guard<std::mutex> lock(mutex_);
        if (n > 0 && responses_[path] == response) sent_[path] += n;
        return n;
    };
    auto waitForRelease = [this] {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is checked before waiting, so a release that came earlier is not missed.
        released_.wait(lock, [this] { return isReleased_ || stopping_.load(); });
    };
    if (route.delayMs > 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Only the destructor cuts a delay short; release() does not.
        released_.wait_for(lock, std::chrono::milliseconds(route.delayMs),
                           [this] { return stopping_.load(); });
    }
    if (route.stall) {
        waitForRelease();
        close(client);
        return;
    }
    // Taken after the range was cut, so a 206 states the length of the rest. A declared length
    // above the body's makes the client see the connection end too early.
    long length = route.declaredLength >= 0 ? route.declaredLength : static_cast<long>(route.body.size());
    std::string head = "HTTP/1.1 " + std::to_string(route.status) +
                       " Status\r\nContent-Length: " + std::to_string(length) + "\r\n" + contentRange +
                       "Connection: close\r\n\r\n";
    send(client, head.data(), head.size(), MSG_NOSIGNAL);
    if (route.dripMs > 0) {
        for (char byte : route.body) {
            // Stops dripping as soon as the client is gone.
            if (sendBody(&byte, 1) != 1) break;
            std::unique_lock<std::mutex> lock(mutex_);
            // A release ends the drip with the remaining bytes unsent, unlike holdHalf, which
            // sends its second half after the release.
            if (released_.wait_for(lock, std::chrono::milliseconds(route.dripMs),
                                   [this] { return isReleased_ || stopping_.load(); }))
                break;
        }
    } else if (route.holdHalf) {
        // Rounded down: of 5 bytes, 2 go out now and 3 after the release.
        std::size_t half = route.body.size() / 2;
        sendBody(route.body.data(), half);
        waitForRelease();
        sendBody(route.body.data() + half, route.body.size() - half);
    } else {
        sendBody(route.body.data(), route.body.size());
    }
    shutdown(client, SHUT_WR);
    close(client);
}

// A plain MD5, enough to write the checksums of test files.
std::string md5Hex(const std::string& data) {
    static const uint32_t k[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    // How far each step rotates to the left. The values lie between 4 and 23, so neither shift in
    // the rotation reaches 32, which would be undefined.
    static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::string msg = data;
    // Taken from the data, not from msg, which is about to grow by the padding.
    uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
    msg.push_back(static_cast<char>(0x80));
    // Leaves 8 bytes for the length in the last block. Three bytes of data get the mark and 52
    // zeros, one block in all; 56 bytes no longer leave room and take two.
    while (msg.size() % 64 != 56)
        msg.push_back(0);
    for (int i = 0; i < 8; ++i)
        msg.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    for (std::size_t off = 0; off < msg.size(); off += 64) {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i) {
            w[i] = 0;
            // Words are read low byte first, whatever the machine's own order. Without the
            // unsigned char cast, a byte from 0x80 up could be negative and fill the higher bits
            // with ones.
            for (int b = 0; b < 4; ++b)
                w[i] |= static_cast<uint32_t>(static_cast<unsigned char>(msg[off + i * 4 + b])) << (8 * b);
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        // The four rounds of 16 steps each take the block's words in another order: step 17 uses
        // word (5 * 17 + 1) % 16 = 6.
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d), g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d, g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d), g = (7 * i) % 16;
            }
            uint32_t t = d;
            d = c;
            c = b;
            // Uses a, and f made from the old b, c and d; b itself is still the old one here. The
            // sums wrap at 32 bits, as MD5 requires.
            uint32_t x = a + f + k[i] + w[g];
            b = b + ((x << r[i]) | (x >> (32 - r[i])));
            a = t;
        }
        // Adding to the earlier state makes each block's result depend on all blocks before it.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d;
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint32_t v : h)
        for (int i = 0; i < 4; ++i) {
            // Low byte first again, so the word 0x67452301 is written as "01234567".
            unsigned byte = (v >> (8 * i)) & 0xff;
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        }
    return out;
}

}  // namespace bridgetest
