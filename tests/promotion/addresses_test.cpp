/*
 * Checks which server addresses, icon file names and package names are accepted, and what is built
 * from them. Text for a server is parsed into an origin, from which the feed and icon addresses
 * are made; a package name is tested on its own and then through the store opener. A refusal shows
 * as an empty optional, a false result, or a log line with no page opened.
 */
#include "platform/android/package_name.h"
#include "platform/store/store_opener.h"
#include "promotion/publisher_server.h"

#include "engine/log.h"
#include "engine/url_opener.h"

#include <gtest/gtest.h>

namespace {

using promotion::PublisherServer;

TEST(PublisherServer, TakesASchemeHostAndPortWithHttpsByDefault) {
    struct Case {
        const char* host;
        const char* origin; // nullptr: refused
    };
    for (const Case& c : {Case{"https://apps.example.com", "https://apps.example.com"},
                          Case{"apps.example.com", "https://apps.example.com"},
                          Case{"apps.example.com:8443", "https://apps.example.com:8443"},
                          Case{"http://127.0.0.1:8123", "http://127.0.0.1:8123"},
                          Case{"HTTP://Apps.Example.COM/", "http://apps.example.com"},
                          Case{"ftp://apps.example.com", nullptr}, Case{"javascript://x", nullptr},
                          Case{"https://apps.example.com/Carousel", nullptr},
                          Case{"https://apps.example.com?x=1", nullptr},
                          Case{"https://user@apps.example.com", nullptr},
                          Case{"https://apps.example.com:0", nullptr},
                          Case{"https://apps.example.com:65536", nullptr},
                          Case{"https://apps.example.com:80x", nullptr}, Case{"https://", nullptr},
                          Case{"", nullptr}, Case{"https://apps example.com", nullptr}}) {
        std::string error;
        auto server = PublisherServer::parse(c.host, &error);
        if (c.origin == nullptr) {
            EXPECT_FALSE(server.has_value()) << c.host;
            EXPECT_FALSE(error.empty()) << c.host;
            // A refused case must end here: origin is null, and the std::string built from it
            // below needs a real string.
            continue;
        }
        ASSERT_TRUE(server.has_value()) << c.host << ": " << error;
        EXPECT_EQ(server->origin(), c.origin);
        EXPECT_EQ(server->feedUrl(), std::string(c.origin) + "/Carousel/ranking.json");
    }
}

TEST(PublisherServer, IconAddressesTakeOnlyPlainFileNamesAndEncodeThem) {
    auto server = PublisherServer::parse("https://apps.example.com", nullptr);
    ASSERT_TRUE(server);
    struct Case {
        // A std::string, so that the case with an embedded NUL keeps all three bytes; a C string
        // would end after the "a".
        std::string name;
        const char* address; // nullptr: refused
    };
    // Encoding works byte by byte: # becomes %23, and an accented e, two bytes in UTF-8, becomes
    // %C3%A9. Slashes, backslashes, colons, control characters and leading double dots are refused
    // rather than encoded, as is a name of 256 characters.
    for (const Case& c :
         {Case{"game.png", "https://apps.example.com/Carousel/icons/game.png"},
          Case{"A b#c?d&e.png", "https://apps.example.com/Carousel/icons/A%20b%23c%3Fd%26e.png"},
          Case{"100%.png", "https://apps.example.com/Carousel/icons/100%25.png"},
          Case{"caf\xc3\xa9.png", "https://apps.example.com/Carousel/icons/caf%C3%A9.png"},
          Case{"..png", nullptr}, Case{"../x.png", nullptr}, Case{"a/b.png", nullptr},
          Case{"a\\b.png", nullptr}, Case{"https:evil.png", nullptr}, Case{".", nullptr},
          Case{"", nullptr}, Case{std::string("a\0b", 3), nullptr}, Case{"a\nb.png", nullptr},
          Case{std::string(256, 'a'), nullptr}}) {
        auto address = server->iconUrl(c.name);
        if (c.address == nullptr) {
            EXPECT_FALSE(address.has_value()) << c.name;
        } else {
            // Comparing optionals lets a missing address fail the check without being
            // dereferenced.
            EXPECT_EQ(address, std::optional<std::string>(c.address)) << c.name;
        }
    }
}

TEST(PackageName, FollowsTheAndroidSyntax) {
    // A name needs at least two parts joined by dots, each starting with a letter and going on
    // with ASCII letters, digits or underscores. So a_.b_c passes, while com._a and com.1a fail on
    // the first character of their second part.
    for (const char* good : {"com.example.game", "a.b", "Com.Example_2.x9", "a_.b_c"}) {
        EXPECT_TRUE(platform::android::isPackageName(good)) << good;
    }
    for (const char* bad : {"", "com", "NULL", "null", "com.", ".com", "com..a", "1com.a", "com.1a",
                            "com._a", "com.a-b", "com.a b", "com.a/b", "com.a?id=x", "com.é.a"}) {
        EXPECT_FALSE(platform::android::isPackageName(bad)) << bad;
    }
    // 2 + 254 makes 256 characters. The form is right, so the length alone refuses it.
    EXPECT_FALSE(platform::android::isPackageName("a." + std::string(254, 'b')));
}

TEST(StoreOpener, OpensTheStorePageOfAPackageAndNothingForOtherNames) {
    engine::Log log;
    log.setQuiet(true);
    std::vector<std::string> lines;
    log.addSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    engine::RecordingUrlOpener opener;
    auto& store = platform::store::StoreOpener::shared();
    EXPECT_EQ(&store, &platform::store::StoreOpener::shared());

    store.openAppInStore("com.example.game", opener, log);
    // Pasted into the address, the & would start a second query parameter; the name is refused
    // whole instead of being trimmed.
    store.openAppInStore("com.example.game&hl=fr", opener, log);
    store.openAppInStore("", opener, log);
    EXPECT_EQ(opener.opened, std::vector<std::string>{
                                 "https://play.google.com/store/apps/details?id=com.example.game"});
    // Three calls open one page and log two lines, matching the two refused names.
    EXPECT_EQ(lines.size(), 2u);
}

} // namespace
