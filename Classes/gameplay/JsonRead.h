#pragma once
// Reading the JSON documents that come from outside (catalog, charts, the patcher's catalog, the
// host's environment): parsing that never throws, and look-ups that answer empty values for a
// missing key or a value of another kind instead of asserting.

#include <json/json.h>

#include <string>

namespace json_read {

// Parses a document with comments allowed. Answers false (and logs why under `tag`, naming the
// document as `what`) for text that is not JSON; the reader's own exceptions (nesting too deep)
// count as not JSON too.
bool parseDocument(const char* text, const char* tag, const char* what, Json::Value& root);

// The member `key` of `object`, or null when `object` is not an object or has no such key.
// Every read goes through here: indexing a value of another type would throw.
const Json::Value* find(const Json::Value& object, const char* key);
// The same as a value: a null value when there is none, so look-ups can be chained.
const Json::Value& member(const Json::Value& object, const char* key);

// A string member, or "".
std::string readString(const Json::Value& object, const char* key);
// An integer member (a double is cut towards zero when it fits an int), or 0.
int readInt(const Json::Value& object, const char* key);
int toInt(const Json::Value& value);
// A numeric member, or 0.
double readNumber(const Json::Value& object, const char* key);

}  // namespace json_read
