/*
 * Wraps the JsonCpp reader so that bad input ends in a log line and an empty answer. The look-ups
 * by key go through find, which checks for an object first and hands back a pointer into the
 * caller's document; the typed readers then check the kind of value before converting it.
 */
#include "gameplay/JsonRead.h"

#include <climits>
#include <cstring>
#include <exception>

#include "engine/base/Log.h"

namespace json_read {

bool parseDocument(const char* text, const char* tag, const char* what, Json::Value& root) {
    if (text == nullptr) text = "";
    try {
        Json::Reader reader(Json::Features::all());
        if (reader.parse(text, text + std::strlen(text), root, false)) return true;
        // The reader's message spans lines; one log line is easier to find.
        std::string message = reader.getFormattedErrorMessages();
        for (char& c : message)
            if (c == '\n') c = ' ';
        while (!message.empty() && message.back() == ' ')
            message.pop_back();
        engine::log::error(tag, "%s is not valid JSON: %s", what, message.c_str());
    } catch (const std::exception& e) {
        engine::log::error(tag, "%s could not be read: %s", what, e.what());
    }
    return false;
}

const Json::Value* find(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::strlen(key));
}

const Json::Value& member(const Json::Value& object, const char* key) {
    // Static, so the reference returned for a failed look-up stays valid after the call; a found
    // member lives only as long as its document.
    static const Json::Value none;
    const Json::Value* found = find(object, key);
    return found ? *found : none;
}

std::string readString(const Json::Value& object, const char* key) {
    const Json::Value* v = find(object, key);
    return v != nullptr && v->isString() ? v->asString() : std::string();
}

int toInt(const Json::Value& v) {
    if (v.isInt()) return v.asInt();
    if (v.isDouble()) {
        double d = v.asDouble();
        // The open bounds lie one beyond the int range because the cast drops the fraction:
        // 2147483647.5 passes and becomes 2147483647, while 2147483648.0 fails and gives 0. NaN
        // fails the comparisons too.
        if (d > double(INT_MIN) - 1.0 && d < double(INT_MAX) + 1.0) return int(d);
    }
    return 0;
}

int readInt(const Json::Value& object, const char* key) {
    const Json::Value* v = find(object, key);
    return v != nullptr ? toInt(*v) : 0;
}

double readNumber(const Json::Value& object, const char* key) {
    const Json::Value* v = find(object, key);
    return v != nullptr && v->isNumeric() ? v->asDouble() : 0.0;
}

}  // namespace json_read
