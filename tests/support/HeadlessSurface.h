#pragma once
// For tests that load pictures, fonts and layouts (and may draw): a hidden GL surface on SDL's
// offscreen driver with software GL, and the repository's asset folders on the resolver's path.
// Header-only so the support library does not take on the GL and resolver dependencies.

#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "support/TestPaths.h"

namespace testing_support {

// Keeps every library loaded so far (the GL driver among them) in the process until it ends.
// The driver unloads itself with its last context; what it never freed would then reach the
// leak checker with no library name to suppress it by. Call it once a surface exists.
inline void keepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// The surface, or null when the machine cannot give one. Environment the test run already set
// (another video driver, hardware GL) wins.
inline std::unique_ptr<engine::GLWindow> openHeadlessSurface() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::unique_ptr<engine::GLWindow> window = engine::GLWindow::create(engine::GLWindow::Options());
    keepLoadedLibraries();
    return window;
}

// Adds the given folders below the repository's "assets" to the search path, in order.
inline void addAssetFolders(std::initializer_list<const char*> folders = {"", "/images", "/fonts", "/sounds",
                                                                          "/strings"}) {
    for (const char* folder : folders)
        engine::ResourceResolver::addSearchPath(testing_support::sourceDir() + "/assets" + folder);
}

}  // namespace testing_support
