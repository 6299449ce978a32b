#pragma once
// Small layout helpers shared by many screens: per-cent positions, thousands separators and
// running one timeline on a whole subtree.

#include <string>

#include "engine/math/Point.h"

namespace engine {
class Node;
}

class Util {
  public:
    // px per cent of the window width, py per cent of its height (design points).
    static engine::Point ccpPercent(float px, float py);
    // The same, of the node's content size.
    static engine::Point ccpPercent(float px, float py, engine::Node* node);

    // Puts "," between groups of three characters counted from the right ("1234567" ->
    // "1,234,567"). A leading minus sign stays in front of the grouped digits ("-123" -> "-123").
    static std::string convertToMoney(const std::string& digits);

    // Runs the named sequence on every node of the subtree that carries a timeline manager:
    // children first, in child order, then the node itself. Files without that sequence do
    // nothing; a null node does nothing.
    static void traverseAndRunAnimation(engine::Node* node, const char* sequenceName);
};
