#pragma once
// An ordered list of commands from one command-set text, each retained while in the set.
//
// A command-set text, once trimmed, begins with "@"; it is split at ";" (empty pieces dropped)
// into command texts (see TamoCommand). "@tag(a, b); play(a)" is a set of two commands.

#include <string>
#include <vector>

#include "toolkit/TamoCommand.h"

class TamoCommandSet : public engine::Ref {
  public:
    // The commands of `text` that parse, in order, each bound to `node`, autoreleased. The pieces
    // that do not parse are appended to `unparsed` when given. Null when the text does not begin
    // with "@" or no command parses.
    static TamoCommandSet* createFromTamoCommandText(const std::string& text,
                                                     std::vector<std::string>* unparsed, engine::Node* node);
    static TamoCommandSet* create();

    bool init() { return true; }
    ~TamoCommandSet() override;

    void addCommand(TamoCommand* command);
    const std::vector<TamoCommand*>& getCommands() const { return mCommands; }
    std::size_t count() const { return mCommands.size(); }

    // Whether the trimmed text begins with "@".
    static bool isCommandSetText(const std::string& text);

  private:
    TamoCommandSet() = default;

    std::vector<TamoCommand*> mCommands;  // retained
};
