// The leak checker at exit, with a thread-local block placed where the runtime's __tls_get_addr
// interceptor mistakes it for an old glibc header: it must finish its check and pass, on every
// machine. Where that block lands is luck in a real program (a GL driver's or the VM's
// thread-locals), so the probe puts it there on purpose.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProbeRun {
    int exitCode = -1;
    std::string output;
};

ProbeRun runProbe(const std::string& extraLeakOptions) {
    std::string command = "ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS='" + extraLeakOptions + "' '" +
                          TLS_PLACEMENT_PROBE + "' '" + TLS_BLOCK_LIBRARY + "' 2>&1";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(LeakChecker, FinishesWithAThreadLocalBlockWhereTheInterceptorMisreadsIt) {
    // As every sanitized program of ours runs it.
    const ProbeRun ours = runProbe("");
    ASSERT_NE(ours.output.find("placed\n"), std::string::npos) << ours.output;
    EXPECT_EQ(ours.output.find("not placed"), std::string::npos) << ours.output;
    EXPECT_EQ(ours.output.find("LeakSanitizer has encountered a fatal error"), std::string::npos)
        << ours.output;
    EXPECT_EQ(ours.exitCode, 0) << ours.output;

    // With the interceptor on, as the runtime has it by default, the same exit dies in the
    // leak checker: the probe does reach the fault that the defaults keep away.
    const ProbeRun intercepted = runProbe("intercept_tls_get_addr=1");
    ASSERT_NE(intercepted.output.find("placed\n"), std::string::npos) << intercepted.output;
    EXPECT_NE(intercepted.output.find("LeakSanitizer has encountered a fatal error"), std::string::npos)
        << intercepted.output;
    EXPECT_NE(intercepted.exitCode, 0);
}

}  // namespace
