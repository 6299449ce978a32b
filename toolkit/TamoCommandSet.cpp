/*
 * Turns a text that begins with "@" into an ordered set of commands: the marker is cut off, the
 * rest is split at ";", and each piece is parsed on its own, so a bad piece does not spoil the
 * others.
 */
#include "toolkit/TamoCommandSet.h"

#include "toolkit/strutil.h"

TamoCommandSet* TamoCommandSet::create() {
    TamoCommandSet* set = new TamoCommandSet();
    return engine::finishCreate(set, true);
}

TamoCommandSet::~TamoCommandSet() {
    for (TamoCommand* command : mCommands)
        command->release();
}

bool TamoCommandSet::isCommandSetText(const std::string& text) {
    std::string trimmed = strutil::trim(text);
    return !trimmed.empty() && trimmed[0] == '@';
}

TamoCommandSet* TamoCommandSet::createFromTamoCommandText(const std::string& text,
                                                          std::vector<std::string>* unparsed,
                                                          engine::Node* node) {
    if (!isCommandSetText(text)) return nullptr;
    // Trimming comes first, or substr would cut a leading blank instead of the "@": " @a(1);b(2)"
    // gives "a(1);b(2)".
    std::string body = strutil::trim(text).substr(1);
    // Holds the autoreleased commands without a retain; addCommand below takes the set's own
    // reference.
    std::vector<TamoCommand*> commands;
    for (const std::string& piece : strutil::split(body, ";")) {
        TamoCommand* command = TamoCommand::createFromCommandText(piece, node);
        if (command) {
            commands.push_back(command);
        } else if (unparsed) {
            unparsed->push_back(piece);
        }
    }
    if (commands.empty()) return nullptr;
    TamoCommandSet* set = create();
    for (TamoCommand* command : commands)
        set->addCommand(command);
    return set;
}

void TamoCommandSet::addCommand(TamoCommand* command) {
    if (!command) return;
    command->retain();
    mCommands.push_back(command);
}
