// libbeatling.so: the engine, the bridge, the toolkit, the game and the launcher core, whole.
// The host loads it with System.load, which runs the bridge's JNI_OnLoad and resolves every
// native callback of the host classes in it.

extern "C" const char* beatlingLibraryName() {
    return "beatling";
}
