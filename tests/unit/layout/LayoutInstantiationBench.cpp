// How much a layout costs to build: a note view instantiated from the cache (the play screen
// spawns them many times a second), and the first load of a 50-node screen (read, parse, build).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutDocumentCache.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/GLWindow.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

// A root with three sprites. None of them names a sprite frame, so the layout depends on no
// picture file. The "idle" sequence names itself as its successor and so loops.
const char* kNoteView = R"({"format": "beatling-layout", "version": 1,
  "sequences": [{"name": "Default Timeline", "length": 0.5}, {"name": "idle", "length": 1, "next": "idle"}],
  "root": {"class": "Node", "children": [
    {"class": "Sprite", "member": "mNote", "properties": {"position": [0, 0]},
     "animations": {"Default Timeline": {"scale": [{"time": 0, "value": 1}, {"time": 0.5, "value": 1.4}],
                                         "opacity": [{"time": 0, "value": 255}, {"time": 0.5, "value": 0}]}}},
    {"class": "Sprite", "properties": {"position": [0, 10], "visible": false},
     "animations": {"idle": {"rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}}},
    {"class": "Sprite", "properties": {"position": [0, -10], "opacity": 128}}]}})";

// Builds 49 children under one Layer, 50 nodes in total. Every third child, starting with the
// first, is a Sprite, which makes 17 sprites and 32 plain nodes. For i = 4 the child is a Node
// with member "m4", position [40, 100] and tag 4.
std::string screenLayout() {
    std::string children;
    for (int i = 0; i < 49; ++i) {
        // JSON allows no trailing comma, so the separator goes before each child except the first.
        if (i) children += ",";
        children += R"({"class": ")" + std::string(i % 3 == 0 ? "Sprite" : "Node") + R"(", "member": "m)" +
                    std::to_string(i) + R"(", "properties": {"position": [)" + std::to_string(i * 10) +
                    R"(, 100], "scale": 1.5, "tag": )" + std::to_string(i) + R"(}})";
    }
    return R"({"format": "beatling-layout", "version": 1, "sequences": [{"name": "intro", "length": 1}],
      "root": {"class": "Layer", "properties": {"contentSize": [960, 640]}, "children": [)" +
           children + "]}}";
}

void BM_InstantiateCachedNoteView(benchmark::State& state) {
    // Done once, before the loop, so that parsing stays out of the measured time.
    LayoutDocumentCache::getInstance()->addFromText("bench_note.ccbi", kNoteView);
    LayoutReader reader(nullptr);
    for (auto _ : state) {
        // The pool around each pass frees the nodes built in it. Without it the graphs would pile
        // up over the iterations. Freeing them is part of the measured time.
        PoolManager::getInstance()->push();
        Node* node = reader.readNodeGraphFromFile("bench_note.ccbi", nullptr, Size(960, 640));
        // Keeps the compiler from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(node);
        PoolManager::getInstance()->pop();
    }
}
BENCHMARK(BM_InstantiateCachedNoteView);

void BM_FirstLoadOfAScreen(benchmark::State& state) {
    // The text is generated before the loop, so building the string is not measured.
    const std::string text = screenLayout();
    LayoutReader reader(nullptr);
    for (auto _ : state) {
        PoolManager::getInstance()->push();
        // Unlike the note view, the text is handed to the cache inside the loop, so this step
        // counts towards the result.
        auto document = LayoutDocumentCache::getInstance()->addFromText("bench_screen.ccbi", text);
        Node* node = reader.readNodeGraphFromDocument(document, nullptr, Size(960, 640));
        benchmark::DoNotOptimize(node);
        PoolManager::getInstance()->pop();
    }
}
BENCHMARK(BM_FirstLoadOfAScreen);

}  // namespace

// Sprites need a GL context for their shaders, as in the game: a headless one.
int main(int argc, char** argv) {
    // The final 0 keeps a value already set in the environment, so a caller can choose another
    // driver. Both variables have to be set before the window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The variable keeps the context alive until main returns, after the last benchmark has run.
    std::unique_ptr<GLWindow> window = GLWindow::create(GLWindow::Options());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
