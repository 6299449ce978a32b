#pragma once
// The host's persistent key-value store, where all of the game's saved progress lives. Writes
// are on disk before they return; a key never written answers the default passed with the read.
// When the host cannot be reached, writes are dropped and reads answer the fixed fail values
// (false, the empty text, -1, -1.0), not the defaults.

#include <string>

class NuGameProperty {
  public:
    static NuGameProperty* sharedInstance();

    void setBool(const char* key, bool value);
    void setString(const char* key, std::string value);
    void setInt(const char* key, int value);
    void setDouble(const char* key, double value);
    bool getBool(const char* key, bool defaultValue);
    std::string getString(const char* key, std::string defaultValue);
    int getInt(const char* key, int defaultValue);
    double getDouble(const char* key, double defaultValue);
    // Whether the last write reached the disk (true before any write); false when the store
    // cannot be written (a folder in its place, a full disk, no permission) or reached.
    bool isSaving();

    // An unreachable store is reported at error priority once per process; this lets the next
    // failed call report it again (for checks that must see the report whatever ran before).
    static void resetUnreachableReport();

  private:
    NuGameProperty() = default;
};

// The same operations as plain functions.
void NuGPSetBool(const char* key, bool value);
void NuGPSetString(const char* key, const char* value);
void NuGPSetInt(const char* key, int value);
void NuGPSetDouble(const char* key, double value);
bool NuGPGetBool(const char* key, bool defaultValue);
std::string NuGPGetString(const char* key, const char* defaultValue);
int NuGPGetInt(const char* key, int defaultValue);
double NuGPGetDouble(const char* key, double defaultValue);
