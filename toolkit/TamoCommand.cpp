/*
 * Turns text such as "name(arg, arg)" into a command object that holds the name, the arguments and
 * the node passed along with them. createFromCommandText gives null when parse finds no bracket
 * pair.
 */
#include "toolkit/TamoCommand.h"

#include "toolkit/strutil.h"

TamoCommand* TamoCommand::createFromCommandText(const std::string& text, engine::Node* node) {
    std::string name;
    std::vector<std::string> arguments;
    if (!parse(text, name, arguments)) return nullptr;
    return create(name, arguments, node);
}

TamoCommand* TamoCommand::create(const std::string& name, const std::vector<std::string>& arguments,
                                 engine::Node* node) {
    TamoCommand* command = new TamoCommand();
    return engine::finishCreate(command, command->init(name, arguments, node));
}

bool TamoCommand::init(const std::string& name, const std::vector<std::string>& arguments,
                       engine::Node* node) {
    mName = name;
    mArguments = arguments;
    mNode = node;
    return true;
}

// "@play( a , b )" gives the name play and the arguments a and b. The first closing bracket after
// the opening one ends the list, and text behind it is ignored. On failure both outputs stay as
// they were.
bool TamoCommand::parse(const std::string& text, std::string& name, std::vector<std::string>& arguments) {
    std::string::size_type open = text.find('(');
    if (open == std::string::npos) return false;
    std::string::size_type close = text.find(')', open + 1);
    if (close == std::string::npos) return false;
    name = strutil::trim(text.substr(0, open));
    if (!name.empty() && name[0] == '@') name.erase(0, 1);
    arguments.clear();
    for (const std::string& piece : strutil::split(text.substr(open + 1, close - open - 1), ","))
        arguments.push_back(strutil::trim(piece));
    return true;
}
