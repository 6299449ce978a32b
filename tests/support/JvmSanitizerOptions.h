#pragma once
// The sanitizer settings of a test program that runs the Java VM in its process. Include this
// in exactly one source file of such a program: it defines the function the sanitizer runtime
// asks for its defaults (a second definition in the same program fails to link).
//
// The VM handles its own segmentation faults (implicit null checks), which are no fault of ours.
// What it allocates for the life of the process is left to the leak checker's suppressions
// (tests/support/lsan.supp), which name the VM's libraries only.

extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
