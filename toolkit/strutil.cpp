/*
 * Trims, maps case, repeats, compares, formats, replaces and splits strings, working on bytes and
 * keeping no state between calls to the free functions. The tokenizer is the exception: it copies
 * its text and carries an offset from one call to the next, and split drains one from start to
 * end.
 */
#include "toolkit/strutil.h"

#include <cstdarg>
#include <cstdio>

namespace strutil {

namespace {
const char* const kBlanks = " \t\n\v\f\r";
}

const std::string Tokenizer::DEFAULT_DELIMITERS = " \t\n\r";

std::string trimLeft(std::string text) {
    std::string::size_type first = text.find_first_not_of(kBlanks);
    // Blank or empty text ends here, since substr with npos would throw.
    if (first == std::string::npos) return std::string();
    return text.substr(first);
}

std::string trimRight(std::string text) {
    std::string::size_type last = text.find_last_not_of(kBlanks);
    if (last == std::string::npos) return std::string();
    text.erase(last + 1);
    return text;
}

std::string trim(std::string text) {
    return trimLeft(trimRight(std::move(text)));
}

std::string toLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string toUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string repeat(char c, int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string();
}

std::string repeat(std::string text, int n) {
    std::string result;
    // Must precede the cast below, where a negative n would become a huge size.
    if (n <= 0) return result;
    result.reserve(text.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        result += text;
    return result;
}

bool startsWith(std::string text, std::string prefix) {
    return text.find(prefix) == 0;
}

bool endsWith(std::string text, std::string suffix) {
    // Without this, "ab" and "abc" would match: rfind gives npos, and 2 - 3 wraps to the same
    // value.
    if (suffix.size() > text.size()) return false;
    return text.rfind(suffix) == text.size() - suffix.size();
}

bool equalsIgnoreCase(std::string a, std::string b) {
    return toLower(std::move(a)) == toLower(std::move(b));
}

std::string toString(bool value) {
    return value ? "true" : "false";
}

std::string format(const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    // After a failed conversion the buffer's content can't be relied on.
    if (written < 0) return std::string();
    return std::string(buffer);
}

std::string replaceAll(std::string text, std::string pattern, std::string replacement) {
    // An empty pattern is found at every position, so the loop would never end.
    if (pattern.empty()) return text;
    std::string::size_type at = 0;
    while ((at = text.find(pattern, at)) != std::string::npos) {
        text.replace(at, pattern.size(), replacement);
        // Stepping over the inserted text lets "a" become "aa" without looping: "aaa" gives
        // "aaaaaa".
        at += replacement.size();
    }
    return text;
}

std::vector<std::string> split(std::string text, std::string delimiters) {
    std::vector<std::string> tokens;
    Tokenizer tokenizer(text, delimiters);
    while (tokenizer.nextToken())
        tokens.push_back(tokenizer.getToken());
    return tokens;
}

Tokenizer::Tokenizer(const std::string& text) : Tokenizer(text, DEFAULT_DELIMITERS) {}

Tokenizer::Tokenizer(const std::string& text, const std::string& delimiters)
    : mText(text), mDelimiters(delimiters) {}

bool Tokenizer::nextToken() {
    return nextToken(mDelimiters);
}

// These delimiters serve this call only. With "," the text "a,,b" gives "a" (offset 1), then "b"
// from position 3 (offset 4), then false.
bool Tokenizer::nextToken(const std::string& delimiters) {
    std::string::size_type start = mText.find_first_not_of(delimiters, mOffset);
    if (start == std::string::npos) {
        // Further calls stay false until reset; mToken keeps the last token found.
        mOffset = mText.size();
        return false;
    }
    std::string::size_type end = mText.find_first_of(delimiters, start);
    if (end == std::string::npos) end = mText.size();
    mToken = mText.substr(start, end - start);
    mOffset = end;
    return true;
}

}  // namespace strutil
