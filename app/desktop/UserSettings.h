#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace qvl {

// What a learner chose for themselves (speed, practice options, windows), kept in the
// program's own settings file, never in the course's "prjqvl.ini". A missing or broken
// file means defaults, never an error. Keys are "Group/Name".
class UserSettings {
public:
    UserSettings(); // in memory only: nothing is read or written
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // The desktop's usual place: $XDG_CONFIG_HOME/PrjQVL/PrjQVL.conf.
    void OpenDefault();
    void OpenFile(const std::string& path);
    std::string FilePath() const; // empty while in memory

    bool Contains(std::string_view key) const;
    // A value that is missing, unreadable or outside [min, max] gives the fallback.
    bool Bool(std::string_view key, bool fallback) const;
    int Int(std::string_view key, int fallback, int min, int max) const;
    double Double(std::string_view key, double fallback, double min, double max) const;
    std::string String(std::string_view key, const std::string& fallback = {}) const;
    // Raw bytes (window geometry, splitter state).
    std::string Bytes(std::string_view key) const;

    // Each setter writes the file at once; a file that cannot be written is ignored.
    void SetBool(std::string_view key, bool value);
    void SetInt(std::string_view key, int value);
    void SetDouble(std::string_view key, double value);
    void SetString(std::string_view key, const std::string& value);
    void SetBytes(std::string_view key, const std::string& value);
    void Remove(std::string_view key);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qvl
