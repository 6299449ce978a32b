#pragma once
// Runs a second program (another JVM) next to the test: to read a store as a restarted app
// would, or to be killed in the middle of its writes.

#include <sys/types.h>

#include <string>
#include <vector>

namespace bridgetest {

class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    bool started() const { return pid_ > 0; }
    // The next line of its standard output, or false at its end.
    bool readLine(std::string& line);
    void kill();  // SIGKILL, then reap
    int wait();   // exit status

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Runs the program to its end and answers its whole standard output.
std::string runToEnd(const std::vector<std::string>& argv);

}  // namespace bridgetest
