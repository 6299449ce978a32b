#pragma once
// The renderer's native initialisation: what the host's renderer calls on its rendering thread
// whenever a drawing surface is ready, with the surface size in pixels and the host's
// environment JSON.
//
// First call (the director has no GL view yet): logs "nativeInit : first..", sizes the GL view,
// makes the application object, hands it the environment and runs it (the start-up). Later
// calls (a GL context was made again): log "nativeInit : second..", rebuild every GL object of
// the renderer (state cache, shaders, buffers, textures) and post "event_come_to_foreground";
// they never make a second application or restart the screens.

namespace engine {
class GLView;
}

void nativeInit(int width, int height, const char* envJson);

// The process's GL view, made on first use.
engine::GLView* sharedGLView();
