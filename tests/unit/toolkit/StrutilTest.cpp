/*
 * Pins down the string helpers in strutil and its Tokenizer, mostly through tables that pair an
 * input with the expected result. The helpers return new strings and keep nothing between calls.
 * The Tokenizer differs: it holds its text, the last token and an offset that each nextToken()
 * moves on, so the order of calls in its tests matters. Empty text, empty patterns and counts of
 * zero or less are covered beside the ordinary cases.
 */
#include "toolkit/strutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(Strutil, Trim) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    };
    // All six ASCII blanks are trimmed, including vertical tab and form feed, while blanks inside
    // the text stay. Text made only of blanks becomes empty from either side.
    const Case cases[] = {
        {"  a b \t", "a b \t", "  a b", "a b"},
        {"\n\v\f\r x", "x", "\n\v\f\r x", "x"},
        {" \t\n\v\f\r", "", "", ""},
        {"", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strutil::trimLeft(c.text), c.left) << '"' << c.text << '"';
        EXPECT_EQ(strutil::trimRight(c.text), c.right) << '"' << c.text << '"';
        EXPECT_EQ(strutil::trim(c.text), c.both) << '"' << c.text << '"';
    }
}

TEST(Strutil, CaseMappingTouchesOnlyAscii) {
    // The two bytes after the Z are one UTF-8 letter with an accent. They must pass through
    // unchanged, since altering a single byte would turn it into another character or break the
    // encoding.
    EXPECT_EQ(strutil::toLower("AbC-Z\xC3\x89"), "abc-z\xC3\x89");
    EXPECT_EQ(strutil::toUpper("abc-z\xC3\xA9"), "ABC-Z\xC3\xA9");
    EXPECT_TRUE(strutil::equalsIgnoreCase("onClick", "ONCLICK"));
    // A text that merely begins with the other is not equal to it.
    EXPECT_FALSE(strutil::equalsIgnoreCase("onClick", "onClicks"));
}

TEST(Strutil, Repeat) {
    EXPECT_EQ(strutil::repeat('-', 3), "---");
    EXPECT_EQ(strutil::repeat('-', 0), "");
    EXPECT_EQ(strutil::repeat(std::string("ab"), 3), "ababab");
    // A negative count gives an empty string just as zero does.
    EXPECT_EQ(strutil::repeat(std::string("ab"), -1), "");
}

TEST(Strutil, StartsAndEndsWith) {
    struct Case {
        const char* text;
        const char* affix;
        bool starts;
        bool ends;
    };
    // An empty affix matches at both ends of any text, even an empty one.
    const Case cases[] = {
        {"abcab", "ab", true, true},    // occurs at the start and again later; at the end too
        {"xabcab", "ab", false, true},  // an earlier occurrence does not spoil the suffix
        {"abcabx", "ab", true, false}, {"ab", "abc", false, false},  // longer than the text
        {"abc", "", true, true},       {"", "", true, true},
        {"aXb", "x", false, false},  // case matters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strutil::startsWith(c.text, c.affix), c.starts) << c.text << " / " << c.affix;
        EXPECT_EQ(strutil::endsWith(c.text, c.affix), c.ends) << c.text << " / " << c.affix;
    }
}

TEST(Strutil, ToStringAndFormat) {
    EXPECT_EQ(strutil::toString(true), "true");
    EXPECT_EQ(strutil::toString(false), "false");
    EXPECT_EQ(strutil::format("%s-%s%s", "strings", "ko", ".xml"), "strings-ko.xml");
    EXPECT_EQ(strutil::format("%05d|%.2f", 42, 1.5), "00042|1.50");
}

TEST(Strutil, FormatCutsAt1023Characters) {
    std::string longText(2000, 'x');
    // The 2000 letters and the "!" make 2001 characters. The result keeps the first 1023, so the
    // "!" is lost, and nothing but the length reports the cut.
    std::string result = strutil::format("%s!", longText.c_str());
    EXPECT_EQ(result.size(), 1023u);
    EXPECT_EQ(result, std::string(1023, 'x'));
}

TEST(Strutil, ReplaceAll) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    };
    // Matches are taken from left to right in the original text. In "abab" both pairs are swapped
    // to give "baba"; the "ab" that forms in the middle of the result is left alone.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},  // replacements are never rescanned
        {"a.b.c", ".", "", "abc"},    {"abab", "ab", "ba", "baba"},
        {"abc", "", "x", "abc"},  // empty pattern: unchanged
        {"abc", "d", "x", "abc"},     {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strutil::replaceAll(c.text, c.pattern, c.replacement), c.result) << c.text;
}

TEST(Strutil, Split) {
    struct Case {
        const char* text;
        const char* delimiters;
        Strings tokens;
    };
    // The delimiters are a set of single characters, not one separator string: ";," splits at
    // either of them. Text with nothing but delimiters gives no tokens at all.
    const Case cases[] = {
        {" a,,b ", ",", {" a", "b "}},  // adjacent commas give no empty token; blanks are kept
        {"", ",", {}},
        {",,,", ",", {}},
        {"one two\tthree\n", " \t\n\r", {"one", "two", "three"}},
        {"a;b,c", ";,", {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strutil::split(c.text, c.delimiters), c.tokens) << c.text;
}

TEST(Tokenizer, WalksTokensAndResets) {
    strutil::Tokenizer tokenizer("  alpha beta\t");
    // The token is empty until the first successful nextToken().
    EXPECT_EQ(tokenizer.getToken(), "");
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "alpha");
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "beta");
    EXPECT_FALSE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "beta");  // a failed search keeps the last token
    // Once the end is reached, further calls keep failing until reset() puts the offset back to
    // the start.
    EXPECT_FALSE(tokenizer.nextToken());
    tokenizer.reset();
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), "alpha");
}

TEST(Tokenizer, DelimitersCanChangePerCall) {
    strutil::Tokenizer tokenizer("key=value; next=2");
    // Ends at the "=" at index 3 and leaves the offset on it instead of stepping past it.
    ASSERT_TRUE(tokenizer.nextToken("="));
    EXPECT_EQ(tokenizer.getToken(), "key");
    // The offset sits on the "=", which is not a delimiter of this call.
    ASSERT_TRUE(tokenizer.nextToken(";"));
    EXPECT_EQ(tokenizer.getToken(), "=value");
    // Back to the blanks: the ";" the last call stopped at is a token of its own now.
    ASSERT_TRUE(tokenizer.nextToken());
    EXPECT_EQ(tokenizer.getToken(), ";");
    ASSERT_TRUE(tokenizer.nextToken());
    // With only blanks as delimiters the "=" is an ordinary character, so the pair stays whole.
    EXPECT_EQ(tokenizer.getToken(), "next=2");
    EXPECT_EQ(strutil::Tokenizer::DEFAULT_DELIMITERS, std::string(" \t\n\r"));
}

}  // namespace
