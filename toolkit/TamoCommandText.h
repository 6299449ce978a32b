#pragma once
// A command-set text held as an engine object, so that it can sit on a node under a key: a menu
// item keeps the commands it runs under "#Selector2TamoCmd".

#include <string>

#include "engine/base/Ref.h"

class TamoCommandText : public engine::Ref {
  public:
    static TamoCommandText* create(const std::string& text);
    const std::string& getText() const { return mText; }

  private:
    TamoCommandText() = default;
    std::string mText;
};
