// Places a dynamic thread-local block where the leak checker's __tls_get_addr interceptor takes
// it for an old glibc header (16 bytes into a page), keeps that thread alive and exits, so the
// leak check at exit meets the block. Prints "placed" once the block sits there.
//
//   tls_placement_probe LIBRARY
//
// The block is 16 bytes, so it comes from the allocator's 32-byte size class (16 bytes of it
// the chunk's header), one chunk after another; the chunk after the last one asked for is a
// good guess at where the block will go.

#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using BlockFunction = long* (*)();

// Never destroyed: the thread that keeps the block still waits on them while the process exits.
std::mutex& gMutex = *new std::mutex;
std::condition_variable& gChanged = *new std::condition_variable;
bool gPlaced = false;

std::uintptr_t pageOffset(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 4096;
}

// One try in a new thread: fill the size class up to the chunk before a page's 16th byte, then
// touch the block. On a hit the thread stays alive until the process exits.
void tryOnce(BlockFunction block, int attempt) {
    std::vector<void*> fill;
    std::uintptr_t last = 0;
    for (int i = 0; i < 20000; ++i) {
        void* p = std::malloc(16);
        fill.push_back(p);
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
        // Chunks come one after another, up or down: stop one chunk short of the page's start.
        const long step = last ? static_cast<long>(at - last) : 0;
        last = at;
        if ((step == 32 && pageOffset(p) == 4096 - 32 + 16) || (step == -32 && pageOffset(p) == 32 + 16))
            break;
    }
    long* mine = block();
    mine[0] = attempt;
    const bool hit = pageOffset(mine) == 16;
    for (void* p : fill)
        std::free(p);
    std::unique_lock<std::mutex> lock(gMutex);
    if (hit) {
        gPlaced = true;
        gChanged.notify_all();
        gChanged.wait(lock, [] { return false; });
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tls_placement_probe LIBRARY\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    auto block = reinterpret_cast<BlockFunction>(dlsym(library, "threadLocalBlock"));
    if (!block) return 2;
    std::vector<std::thread> kept;
    for (int attempt = 0; attempt < 200 && !gPlaced; ++attempt) {
        std::thread t(tryOnce, block, attempt);
        std::unique_lock<std::mutex> lock(gMutex);
        lock.unlock();
        t.detach();
        lock.lock();
        gChanged.wait_for(lock, std::chrono::milliseconds(50), [] { return gPlaced; });
    }
    if (!gPlaced) {
        std::printf("not placed\n");
        return 3;
    }
    std::printf("placed\n");
    std::fflush(stdout);
    // Exit with the thread still holding its block: the leak check runs now.
    std::exit(0);
}
