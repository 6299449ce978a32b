#pragma once
// A table of translated texts read from XML string files.
//
// File names are looked up in the resource search folders. A string file is UTF-8 XML in which every element
// "string" with an attribute "name" gives the text of that key (see TamoLocalizedStringDictMaker). Loading a
// file also loads its language file, the same name with a dash and the language code before the extension
// ("strings.xml" in Korean: "strings-ko.xml"), whose keys override the base file's. A file that is missing or
// not well-formed is logged as an error and changes nothing in the table; a language file that does not exist
// is normal (most languages have none) and only logged at debug priority.

#include <map>
#include <memory>
#include <string>

class TamoLocalizedString {
  public:
    // The process-wide table, created empty on first use and never destroyed.
    static TamoLocalizedString* sharedInstance();

    // A new, independent table filled by loadXml(file, language).
    static std::unique_ptr<TamoLocalizedString> createFromXml(const std::string& file,
                                                              const std::string& language = std::string());

    TamoLocalizedString() = default;

    // Reads `file` into the table (existing keys are overwritten), then its language file for
    // `language`, or for TamoUtil::getCurrentLanguageCode() when `language` is empty. Answers
    // whether the base file was read.
    bool loadXml(const std::string& file, const std::string& language = std::string());

    // The stored text of the key, or null when the key is absent. The pointer stays valid until
    // the key is loaded again.
    const char* getString(const std::string& key) const;

    std::size_t size() const { return mStrings.size(); }

    // The name of the language file of `file`: "-" and the language inserted before the last "."
    // of the file's own name; empty when the name has no ".".
    static std::string languageFileName(const std::string& file, const std::string& language);

  private:
    // Parses one file and merges it into the table only when the whole file parsed.
    bool readFile(const std::string& file, bool mustExist);

    std::map<std::string, std::string> mStrings;
};
