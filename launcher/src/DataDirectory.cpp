/*
 * Chooses the launcher's data folder and proves it usable. resolve() only builds a path and
 * returns an empty string when no source serves; prepare() reports that as an error, and otherwise
 * creates the folder and writes a test file into it.
 */
#include "launcher/DataDirectory.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace launcher {

std::string DataDirectory::resolve(const std::string& option, const char* xdgDataHome, const char* home) {
    if (!option.empty()) return option;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / "beatling").string();
    if (home && home[0] == '/') return (fs::path(home) / ".local" / "share" / "beatling").string();
    return {};
}

bool DataDirectory::prepare(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that already exists is no error here.
    if (ec) {
        error = "cannot create the data folder " + dir + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "the data folder " + dir + " is not a folder";
        return false;
    }
    // Probe with a file of our own name and pid, so two launchers never clash.
    fs::path probe = fs::path(dir) / (".write-check-" + std::to_string(::getpid()));
    {
        // The inner scope closes the file before it is removed below.
        std::ofstream out(probe);
        out << "ok";
        if (!out.good()) {
            error = "the data folder " + dir + " is not writable";
            return false;
        }
    }
    // A failed removal is ignored; the write has already answered the question.
    fs::remove(probe, ec);
    return true;
}

std::string DataDirectory::absolute(const std::string& dir) {
    std::error_code ec;
    // Unlike canonical(), this accepts a path whose last parts do not exist yet.
    fs::path canonical = fs::weakly_canonical(fs::absolute(dir), ec);
    return ec ? dir : canonical.string();
}

}  // namespace launcher
