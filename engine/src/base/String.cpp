/*
 * Wraps a text as a reference-counted object and converts it on demand; text that does not start
 * with a number reads as 0.
 */
#include "engine/base/String.h"

#include <cstdlib>

namespace engine {

String* String::create(const std::string& text) {
    auto* string = new String(text);
    return finishCreate(string, true);
}

int String::intValue() const {
    return std::atoi(mText.c_str());
}

float String::floatValue() const {
    return static_cast<float>(std::atof(mText.c_str()));
}

bool String::boolValue() const {
    if (mText == "true" || mText == "yes") return true;
    // So "1" and "0.5" are true, while "0", "on" and "TRUE" are false.
    return floatValue() != 0.0f;
}

}  // namespace engine
