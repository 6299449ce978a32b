// One director frame over a tree of 10,000 nodes, each with a running action: the scheduler,
// the actions, and every node's transform through a visit with a renderer that draws nothing.
// Reported per node.

#include <benchmark/benchmark.h>

#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Empty overrides keep drawing cost out of the figure, while the visit still walks the tree.
class NullRenderer : public Renderer {
  public:
    void beginFrame() override {}
    void endFrame() override {}
    void fillRect(const Rect&, const Color4B&, const AffineTransform&) override {}
};

void BM_FrameOverTenThousandNodes(benchmark::State& state) {
    constexpr int kGroups = 100, kPerGroup = 99;  // 100 groups + 9,900 leaves = 10,000 nodes
    Director* director = Director::getInstance();
    // The benchmark library may call this function several times to settle the iteration count,
    // and the director is shared, so each call starts by ending the previous use.
    director->end();
    NullRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = Scene::create();
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        group->setPosition(g * 9.0f, 320);
        // Repeating forever keeps the load equal in every iteration; a turning group also changes
        // the world transform of its 99 leaves.
        group->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        for (int i = 0; i < kPerGroup; ++i) {
            Node* leaf = Node::create();
            leaf->setContentSize(Size(10, 10));
            leaf->setAnchorPoint(Point(0.5f, 0.5f));
            leaf->setPosition(i * 3.0f, 0);
            leaf->runAction(RepeatForever::create(MoveBy::create(1.0f, Point(1, 1))));
            group->addChild(leaf);
        }
        scene->addChild(group);
    }
    director->runWithScene(scene);
    // A scene starts at the next frame, so one untimed frame keeps its entering out of the
    // measurement.
    director->mainLoop();
    for (auto _ : state)
        director->mainLoop();
    const double nodes = kGroups * (kPerGroup + 1);
    // An inverted rate gives seconds per node: a 10 ms frame over 10,000 nodes reads as 1 µs.
    state.counters["per_node"] =
        benchmark::Counter(nodes * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    director->end();
}
BENCHMARK(BM_FrameOverTenThousandNodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
