// A library with a thread-local block of its own, loaded with dlopen: each thread that first
// touches it gets its block from malloc inside __tls_get_addr, as a GL driver's or the Java
// VM's thread-locals do.

thread_local long tBlock[2];

extern "C" __attribute__((visibility("default"))) long* threadLocalBlock() {
    return tBlock;
}
