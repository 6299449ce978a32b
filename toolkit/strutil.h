#pragma once
// Small string functions the toolkit and its users share, and a delimiter tokenizer.
// Every function takes and returns strings by value; bytes beyond ASCII pass through unchanged,
// so UTF-8 texts survive every operation except that case mapping leaves them as they are.

#include <string>
#include <vector>

namespace strutil {

// White space here is space, tab, line feed, vertical tab, form feed and carriage return.
std::string trimLeft(std::string text);
std::string trimRight(std::string text);
std::string trim(std::string text);

// ASCII case mapping; other bytes unchanged.
std::string toLower(std::string text);
std::string toUpper(std::string text);

// n copies of c, or of text joined; nothing for n <= 0.
std::string repeat(char c, int n);
std::string repeat(std::string text, int n);

// True when the first occurrence of prefix lies at position 0 (an empty prefix always does).
bool startsWith(std::string text, std::string prefix);
// True when the last occurrence of suffix ends at the end of text; a suffix longer than the
// text never does.
bool endsWith(std::string text, std::string suffix);

bool equalsIgnoreCase(std::string a, std::string b);

std::string toString(bool value);

// printf-style formatting, at most 1023 characters (longer output is cut). The format must be a
// constant written in the code: the compiler checks it against the arguments, and a text from
// outside must be passed as an argument ("%s"), never as the format.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces every occurrence of pattern left to right; inserted replacements are never scanned
// again. An empty pattern leaves the text unchanged.
std::string replaceAll(std::string text, std::string pattern, std::string replacement);

// The tokens of a Tokenizer over text: runs of delimiters give no empty tokens.
std::vector<std::string> split(std::string text, std::string delimiters);

// Walks a text token by token. A token is a maximal run of characters that are not delimiters.
class Tokenizer {
  public:
    static const std::string DEFAULT_DELIMITERS;  // space, tab, line feed, carriage return

    explicit Tokenizer(const std::string& text);
    Tokenizer(const std::string& text, const std::string& delimiters);

    // Finds the next token from the current offset. False, with the offset at the end, when only
    // delimiters remain; otherwise the token is stored and the offset moves to the delimiter after
    // it (or the end).
    bool nextToken();
    bool nextToken(const std::string& delimiters);

    const std::string& getToken() const { return mToken; }
    void reset() { mOffset = 0; }

  private:
    std::string::size_type mOffset = 0;
    std::string mText;
    std::string mToken;
    std::string mDelimiters;
};

}  // namespace strutil
