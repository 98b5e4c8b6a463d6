#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

class Log;

// Stored settings: integers under string keys, kept in one JSON file in the data folder.
// Every write is saved at once, atomically (temporary file, fsync, then rename), so the file is
// always the old or the new one. A corrupt or unreadable file is moved aside (".corrupt") with
// one log line, and defaults are used; it is never overwritten before it has been moved aside.
// When the folder cannot be written, values are kept in memory and one line is logged.
class Settings {
  public:
    Settings(Log& log, std::string filePath); // empty path: in memory only
    int getInt(const std::string& key, int defaultValue) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void deleteKey(const std::string& key);
    const std::string& filePath() const { return path_; }
    // Reads the file again (as a new launch would).
    void reload();

    // Parses the file format; nullopt when it is not a JSON object of integers, with the
    // reason in error when given.
    static std::optional<std::map<std::string, int>> parse(const std::string& text,
                                                           std::string* error = nullptr);
    // The file's text for these values.
    static std::string format(const std::map<std::string, int>& values);

  private:
    void load();
    void setAside(const std::string& problem);
    void save();
    // Writes the file atomically; "" on success, otherwise what failed.
    std::string writeFile(const std::string& text) const;

    Log& log_;
    std::string path_;
    std::map<std::string, int> values_;
    bool saveFailedLogged_ = false;
    // A bad file that could not be moved aside: it is kept as it is and never written.
    bool fileUntouchable_ = false;
};

} // namespace engine
