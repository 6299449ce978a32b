// The content tree served the way it is published for players: by a stock static web server
// (nginx, started here on a free loopback port with a configuration of our own) under a folder
// of the site. The launcher patches its catalog from there, fetches a song and plays it through.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/json.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SceneSupport.h"
#include "support/TempDataDir.h"
#include "support/TestPaths.h"

// These tests run the launcher against a real nginx process and judge the run from two sides: the
// JSON summary the launcher writes and the access log the server keeps. StaticServer picks a port,
// writes a configuration, spawns nginx and waits until it accepts connections, so a test must
// check running() before it hands base() to the launcher. The launcher runs as a blocking shell
// command, and the logs are read after it returns, while the server is still up. The first test
// starts with an empty data folder, the second with part of the song already on disk.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kNginx = "/usr/sbin/nginx";

using scenetest::readFile;

// A loopback port nobody listens on right now.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves sin_port at 0, which asks the kernel to choose a free port on
    // bind; getsockname then reads back the one it chose. If either call fails the result stays
    // -1.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Probes by making a real TCP connection and closing it without sending a request, so success
// means that something is listening on the port.
bool accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// nginx in the foreground as one process, everything it writes inside `scratch`, serving the
// content folder at http://127.0.0.1:PORT/appdata/.
class StaticServer {
  public:
    // Returns once nginx accepts a connection, once it has exited, or after about five seconds
    // (500 tries, 10 ms apart). It reports no failure itself; running() tells the outcome.
    StaticServer(const fs::path& scratch, const fs::path& content) : scratch_(scratch) {
        port_ = freePort();
        for (const char* folder : {"logs", "temp"})
            fs::create_directories(scratch / folder);
        const std::string s = scratch.string();
        // The temporary stream is closed at the end of this statement, so the configuration is
        // complete on disk before nginx starts. With no daemon and no master process, the spawned
        // child is the server itself, and pid_ is the one process to signal. The content path is
        // made absolute because nginx would resolve a relative one against its own prefix.
        std::ofstream(scratch / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << s << "/nginx.pid;\n"
            << "error_log " << s << "/logs/error.log;\nevents { worker_connections 64; }\n"
            << "http {\n  include /etc/nginx/mime.types;\n  default_type application/octet-stream;\n"
            << "  access_log " << s << "/logs/access.log;\n"
            << "  client_body_temp_path " << s << "/temp/body;\n  proxy_temp_path " << s << "/temp/proxy;\n"
            << "  fastcgi_temp_path " << s << "/temp/fastcgi;\n  uwsgi_temp_path " << s << "/temp/uwsgi;\n"
            << "  scgi_temp_path " << s << "/temp/scgi;\n"
            << "  server {\n    listen 127.0.0.1:" << port_ << ";\n"
            << "    location /appdata/ { alias " << fs::absolute(content).string() << "/; }\n  }\n}\n";
        // The -e option covers messages logged before the configuration has been read, so a bad
        // configuration also leaves its reason in the file errorLog() reads.
        std::vector<std::string> argv = {kNginx,           "-p", s, "-e", s + "/logs/error.log", "-c",
                                         s + "/nginx.conf"};
        // posix_spawn wants a null-terminated array of mutable char pointers. These point into the
        // strings of argv, which must stay alive and unchanged until the call returns.
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawn(&pid_, kNginx, nullptr, nullptr, args.data(), environ) != 0) pid_ = -1;
        // Ready once it accepts connections; it gives up (and exits) at once on a bad config.
        for (int i = 0; i < 500 && pid_ > 0 && !accepts(port_); ++i) {
            // A child that has exited is reaped here and its pid forgotten, which ends the loop
            // and keeps the destructor from signalling a pid the system may have reused.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~StaticServer() {
        // The guard matters beyond skipping work: kill with -1 would signal every process this
        // user may signal, and with 0 the whole process group of the test.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Waiting for the exit leaves no zombie, and nginx has stopped writing before the scratch
        // folder around it is removed.
        waitpid(pid_, nullptr, 0);
    }
    bool running() const { return pid_ > 0 && accepts(port_); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/appdata/"; }
    std::string accessLog() const { return readFile(scratch_ / "logs" / "access.log"); }
    std::string errorLog() const { return readFile(scratch_ / "logs" / "error.log"); }

  private:
    fs::path scratch_;
    int port_ = -1;
    // Above 0 only while there is a child still to be stopped and reaped; -1 after a failed spawn
    // or an early exit.
    pid_t pid_ = -1;
};

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

TEST(StaticServerPlay, ASongPlaysFromTheContentTreeOnAStaticWebServer) {
    if (!fs::exists(kNginx)) GTEST_SKIP() << kNginx << " is not installed (tools/bootstrap.sh installs it)";
    testing_support::TempDataDir scratch("nginx");
    const fs::path dir = scratch.path();
    {
        // The inner block ends the server before the scratch folder declared outside it is
        // destroyed, also when an ASSERT returns early.
        StaticServer server(dir / "server", fs::path(testing_support::sourceDir()) / "content");
        ASSERT_TRUE(server.running()) << server.errorLog();

        const fs::path log = dir / "run.log", summary = dir / "summary.json";
        std::string command = std::string("SDL_AUDIODRIVER=dummy '") + BEATLING_LAUNCHER +
                              "' --headless --fixed-step --no-draw --seed 7 --data-dir '" +
                              (dir / "data").string() + "' --content " + server.base() +
                              " --play twinkle --autoplay --until-result --frames 20000 --summary '" +
                              summary.string() + "' > '" + log.string() + "' 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log);

        Json::Value result;
        ASSERT_TRUE(Json::Reader().parse(readFile(summary), result)) << readFile(log);
        EXPECT_EQ(result["song"].asString(), "twinkle");
        EXPECT_GT(result["notes"].asInt(), 0);
        // Autoplay is expected to hit every note perfectly, so a single lesser judgement fails the
        // test.
        EXPECT_EQ(result["perfect"].asInt(), result["notes"].asInt());
        EXPECT_EQ(result["miss"].asInt(), 0);

        // Everything came from the server, each file once, and nothing was asked for in vain.
        const std::string access = server.accessLog();
        // The needle runs from the method through the closing quote to the status, so only a
        // request answered with 200 counts.
        EXPECT_EQ(count(access, "GET /appdata/catalog.json HTTP/1.1\" 200"), 1) << access;
        EXPECT_EQ(count(access, "GET /appdata/songs/twinkle/song.mp3 HTTP/1.1\" 200"), 1) << access;
        EXPECT_EQ(count(access, "GET /appdata/songs/twinkle/twinkle_easy.json HTTP/1.1\" 200"), 1) << access;
        EXPECT_EQ(count(access, "\" 404 "), 0) << access;
        EXPECT_EQ(readFile(log).find("plain http"), std::string::npos) << "loopback needs no warning";
    }
}

// A song file that a stopped download left half fetched goes on from where it stopped: the stock
// server answers the host's range request with the rest (206) and the song plays whole.
TEST(StaticServerPlay, AHalfFetchedSongGoesOnWithARangeRequest) {
    if (!fs::exists(kNginx)) GTEST_SKIP() << kNginx << " is not installed (tools/bootstrap.sh installs it)";
    testing_support::TempDataDir scratch("nginx-range");
    const fs::path dir = scratch.path();
    const fs::path content = fs::path(testing_support::sourceDir()) / "content";
    Json::Value catalog;
    ASSERT_TRUE(Json::Reader().parse(readFile(content / "catalog.json"), catalog));
    Json::Value song;
    for (const Json::Value& item : catalog["item_list"])
        if (item["id"].asString() == "twinkle") song = item["song_file"];
    ASSERT_TRUE(song.isObject());
    const std::string url = song["url"].asString(), checksum = song["checksum"].asString();
    const std::string body = readFile(content / url);
    // The file must be longer than the 100000 bytes kept below, or there would be no rest to ask
    // for.
    ASSERT_GT(body.size(), 100000u);

    // What a stopped transfer keeps: the first bytes, under the name the host gives them.
    const fs::path store = dir / "data" / "content";
    fs::create_directories(store);
    const fs::path keyFile = dir / "key.txt", nameFile = dir / "name.txt";
    // The part's name is the SHA-256 of the url, a newline and the checksum, with no newline at
    // the end; one extra byte would give another name and the launcher would not find the part.
    std::ofstream(keyFile, std::ios::binary) << url << "\n" << checksum;
    ASSERT_EQ(
        std::system(
            ("sha256sum < '" + keyFile.string() + "' | cut -c1-64 > '" + nameFile.string() + "'").c_str()),
        0);
    std::string name = readFile(nameFile);
    // Drops the newline that cut adds. If the file is empty, npos + 1 wraps to 0, the erase is
    // harmless and the length check below fails.
    name.erase(name.find_last_not_of(" \n") + 1);
    ASSERT_EQ(name.size(), 64u);
    const std::size_t kept = 100000;
    std::ofstream(store / (".resume-" + name + ".part"), std::ios::binary) << body.substr(0, kept);

    StaticServer server(dir / "server", content);
    ASSERT_TRUE(server.running()) << server.errorLog();
    const fs::path log = dir / "run.log", summary = dir / "summary.json";
    std::string command = std::string("SDL_AUDIODRIVER=dummy '") + BEATLING_LAUNCHER +
                          "' --headless --fixed-step --no-draw --seed 7 --data-dir '" +
                          (dir / "data").string() + "' --content " + server.base() +
                          " --play twinkle --autoplay --until-result --frames 20000 --summary '" +
                          summary.string() + "' > '" + log.string() + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log);
    Json::Value result;
    ASSERT_TRUE(Json::Reader().parse(readFile(summary), result)) << readFile(log);
    EXPECT_EQ(result["perfect"].asInt(), result["notes"].asInt()) << "the song played whole";

    // One request for the song, for the rest only: the bytes after the kept ones.
    const std::string access = server.accessLog();
    // In nginx's default log format the bytes of the body sent follow the status. For a song of
    // 250000 bytes the needle would end in "206 150000 ", which proves that the kept bytes were
    // not sent again.
    EXPECT_EQ(
        count(access, "GET /appdata/" + url + " HTTP/1.1\" 206 " + std::to_string(body.size() - kept) + " "),
        1)
        << access;
    EXPECT_EQ(count(access, "GET /appdata/" + url + " HTTP/1.1\" 200"), 0) << access;
    EXPECT_FALSE(fs::exists(store / (".resume-" + name + ".part"))) << "the part became the stored file";
}

}  // namespace
