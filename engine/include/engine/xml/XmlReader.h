#pragma once
// The engine's event-based XML reader (UTF-8), for string tables and other small documents.
//
// The reader walks a document once and tells its delegate about each element start (with the
// attributes in document order), each element end and each run of character data. Character
// data between two markup events is delivered as one piece, however the underlying parser split
// it (at line breaks, entity references or buffer ends), so a delegate can treat a piece as a
// whole text. A document that is not well-formed stops the walk; `parse` answers false and
// `getError` names the line, the column and the reason. Events already delivered stay delivered.

#include <string>
#include <utility>
#include <vector>

namespace engine {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

class XmlReaderDelegate {
  public:
    virtual ~XmlReaderDelegate() = default;
    virtual void startElement(const std::string& name, const XmlAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    virtual void textHandler(const std::string& text) = 0;
};

class XmlReader {
  public:
    explicit XmlReader(XmlReaderDelegate* delegate);  // delegate not owned

    // Parses a whole document held in memory.
    bool parse(const std::string& document);
    // Reads the file at `path` and parses it; a file that cannot be read is an error too.
    bool parseFile(const std::string& path);

    // Empty after a successful parse; otherwise "line L, column C: reason" (or the file error).
    const std::string& getError() const { return mError; }

    // The value of the attribute `name`, or null when the element does not carry it.
    static const std::string* findAttribute(const XmlAttributes& attributes, const std::string& name);

  private:
    XmlReaderDelegate* mDelegate;  // not owned
    std::string mError;
};

}  // namespace engine
