#pragma once
// A parent for many sprites of one texture (an atlas). The renderer already batches
// consecutive quads of one texture into a single draw, so the batch node's part is to hold
// the texture and make sure its children use it: a child of another texture is refused with a
// logged error.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
  public:
    static constexpr unsigned int kDefaultCapacity = 29;

    // Null, logged, when the picture does not load.
    static SpriteBatchNode* create(const std::string& file, unsigned int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned int capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, unsigned int capacity);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return mTexture; }
    unsigned int getCapacity() const { return mCapacity; }

    // Only sprites of the batch node's texture.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;

  protected:
    SpriteBatchNode() = default;

    RefPtr<Texture2D> mTexture;
    unsigned int mCapacity = kDefaultCapacity;
};

}  // namespace engine
