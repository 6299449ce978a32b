#pragma once
// The sanitizer settings of a test program that runs the Java VM in its process. Include this
// in exactly one source file of such a program: it defines the function the sanitizer runtime
// asks for its defaults (a second definition in the same program fails to link).
//
// The VM keeps allocations until the process ends and handles its own segmentation faults
// (implicit null checks), neither of which is a fault of ours.

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1";
}
