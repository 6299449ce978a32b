#pragma once
// A text as an engine object, for places that hold engine objects (a command text stored as a
// node's user object, say).

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class String : public Ref {
  public:
    static String* create(const std::string& text);

    const std::string& getString() const { return mText; }
    const char* getCString() const { return mText.c_str(); }
    std::size_t length() const { return mText.size(); }
    // Leading number of the text; 0 when it starts with none.
    int intValue() const;
    float floatValue() const;
    // "true", "yes" and non-zero numbers are true.
    bool boolValue() const;
    bool isEqual(const String* other) const { return other && other->mText == mText; }

  private:
    explicit String(std::string text) : mText(std::move(text)) {}
    std::string mText;
};

}  // namespace engine
