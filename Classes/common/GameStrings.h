#pragma once
// The words the game writes into its labels, from the string tables ("strings.xml" and its file
// in the player's language), read on first use. A key the tables lack gives the caller's own
// English text, so a label is never empty.

#include <string>

namespace game_strings {

// The text of `key`, or `fallback` when no table has it.
std::string get(const std::string& key, const std::string& fallback);
// The text of `key` with its "{0}" replaced by `value`.
std::string format(const std::string& key, const std::string& fallback, const std::string& value);
// Reads the tables again, in the language the device has now.
void reload();

}  // namespace game_strings
