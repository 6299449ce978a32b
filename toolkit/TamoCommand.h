#pragma once
// One command of a layout's command text: a name and its arguments, bound to the node it acts on.
//
// A command text has the form `name(argument, argument, ...)`: the name is the trimmed text before
// the first "(", the arguments lie between that "(" and the next ")", split at "," (empty pieces
// dropped) and each trimmed; whatever follows the ")" is ignored and a leading "@" of the name is
// dropped. A text without "(" or without a ")" after it is not a command.

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

class TamoCommand : public engine::Ref {
  public:
    // One command parsed from `text`, autoreleased, or null when the text is not a command.
    static TamoCommand* createFromCommandText(const std::string& text, engine::Node* node);
    static TamoCommand* create(const std::string& name, const std::vector<std::string>& arguments,
                               engine::Node* node);

    bool init(const std::string& name, const std::vector<std::string>& arguments, engine::Node* node);

    // Splits a command text into name and arguments; false when it is not a command.
    static bool parse(const std::string& text, std::string& name, std::vector<std::string>& arguments);

    const std::string& getName() const { return mName; }
    const std::vector<std::string>& getArguments() const { return mArguments; }
    engine::Node* getNode() const { return mNode; }

  private:
    TamoCommand() = default;

    std::string mName;  // without a leading "@"
    std::vector<std::string> mArguments;
    engine::Node* mNode = nullptr;  // not owned
};
