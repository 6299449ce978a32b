/*
 * Pairs of source and destination factors; premultiplied colours already contain their alpha, so
 * their source factor is GL_ONE.
 */
#include "engine/render/BlendFunc.h"

#include <GLES2/gl2.h>

namespace engine {

const BlendFunc BlendFunc::kAlphaPremultiplied = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kAlphaNonPremultiplied = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kDisable = {GL_ONE, GL_ZERO};
const BlendFunc BlendFunc::kAdditive = {GL_SRC_ALPHA, GL_ONE};

}  // namespace engine
