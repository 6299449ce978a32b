/*
 * Starts a program with its standard output on a pipe and hands that output out line by line. The
 * constructor leaves a process id and the pipe's read end, or -1 where a step failed; readLine
 * gathers chunks in buffer_ until it holds a newline. kill and wait both reap the child and reset
 * the id, so later calls, the destructor's included, cannot signal a reused id. runToEnd reads
 * before it waits, since a child stuck on a full pipe would never exit.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bridgetest {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held the write end open, read would never report the end of the output.
    close(fds[1]);
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) kill();
    if (out_ >= 0) close(out_);
}

bool ChildProcess::readLine(std::string& line) {
    for (;;) {
        std::size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return true;
        }
        char chunk[512];
        ssize_t n = out_ >= 0 ? read(out_, chunk, sizeof chunk) : -1;
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void ChildProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

int ChildProcess::wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string runToEnd(const std::vector<std::string>& argv) {
    ChildProcess child(argv);
    std::string out, line;
    while (child.readLine(line))
        out += line + "\n";
    child.wait();
    return out;
}

}  // namespace bridgetest
