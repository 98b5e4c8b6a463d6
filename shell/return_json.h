#pragma once

#include <string>
#include <vector>

namespace engine {
class Log;
class Resources;
} // namespace engine

// Loads the translated texts: one language member of a JSON document, one text per entry.
class ReturnJSON {
  public:
    // The list built by the latest ProcessJSON; each call replaces it with a new one.
    static std::vector<std::string> fiesta;

    // Loads the text resource at locationOfFile and returns the texts of member key1, each
    // taken from the entry's member key2. A missing resource gives an empty list.
    static std::vector<std::string> ReadingJSon(engine::Resources& resources, engine::Log& log,
                                                const std::string& locationOfFile,
                                                const std::string& key1, const std::string& key2);

    // Builds fiesta from jsonString. Problems are logged once, naming sourceName: an entry
    // without a key2 text keeps its place with an empty text, anything worse gives an empty list.
    static void ProcessJSON(engine::Log& log, const std::string& sourceName,
                            const std::string& jsonString, const std::string& key1,
                            const std::string& key2);
};
