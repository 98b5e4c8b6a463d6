// A development stand-in for the publisher's server: serves a sample ranking feed at
// /Carousel/ranking.json (French and English members) and the apps' icons, drawn in code, under
// /Carousel/icons/, on loopback only. Point the game at it with tools/feed_server_config.json.

#include "tools/feed_icons.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using feed_icons::Rgba;
using feed_icons::Shape;

constexpr int kDefaultPort = 8123;
constexpr int kIconSide = 192;

// The table below fills the fields by position, so their order must match its rows.
struct SampleApp {
    const char* english;
    const char* french;
    int rank;
    const char* package; // "" for an app with no Android version
    Rgba background;
    Rgba foreground;
    Shape shape;
};

// Invented apps of an invented publisher. Rank 0 is never drawn; "" has no Android package.
const std::vector<SampleApp>& sampleApps() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Ranks 2 and 3 each occur twice, which gives the feed ties.
    static const std::vector<SampleApp> apps{
        {"Tile Garden",
         "Jardin de tuiles",
         1,
         "com.example.tilegarden",
         {46, 125, 50, 255},
         {255, 241, 118, 255},
         Shape::Pips},
        {"Lantern Maze",
         "Labyrinthe aux lanternes",
         2,
         "com.example.lanternmaze",
         {69, 39, 160, 255},
         {255, 183, 77, 255},
         Shape::Diamond},
        {"Copper Rails",
         "Rails de cuivre",
         3,
         "com.example.copperrails",
         {121, 85, 72, 255},
         {255, 204, 128, 255},
         Shape::Stripes},
        {"Star Orchard",
         "Verger d'étoiles",
         4,
         "com.example.starorchard",
         {13, 71, 161, 255},
         {255, 255, 255, 255},
         Shape::Triangle},
        {"Quiet Reef",
         "Récif paisible",
         5,
         "com.example.quietreef",
         {0, 131, 143, 255},
         {178, 235, 242, 255},
         Shape::Ring},
        {"Paper Kites",
         "Cerfs-volants de papier",
         2,
         "com.example.paperkites",
         {198, 40, 40, 255},
         {255, 235, 238, 255},
         Shape::Cross},
        {"Pocket Harbour",
         "Port de poche",
         0,
         "com.example.pocketharbour",
         {55, 71, 79, 255},
         {176, 190, 197, 255},
         Shape::Square},
        {"Snow Abacus",
         "Boulier des neiges",
         3,
         "",
         {96, 125, 139, 255},
         {236, 239, 241, 255},
         Shape::Circle},
    };
    return apps;
}

// Drops spaces and lowers the case of the English name: "Tile Garden" becomes "tilegarden.png".
// The result is both the feed's icon entry and the key in the icon map, so names must still differ
// once reduced this way.
std::string iconFileOf(const SampleApp& app) {
    std::string file;
    for (const char* c = app.english; *c; ++c) {
        if (*c != ' ') {
            file += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
    }
    return file + ".png";
}

nlohmann::json entryOf(const SampleApp& app, bool french) {
    std::string name = french ? app.french : app.english;
    // An app without a package gets the text "null", not a JSON null, so the member is a string in
    // every entry.
    std::string package = *app.package ? app.package : "null";
    return {{"name", name},
            {"rank", std::to_string(app.rank)},
            {"description", french ? "Un jeu de démonstration." : "A sample game."},
            {"bundleIdA", package},
            {"bundleIdI", ""},
            {"productId", package},
            {"iconiOS", iconFileOf(app)},
            {"iconAndroid", iconFileOf(app)},
            {"downloadiOS", ""},
            {"mac", ""},
            {"windows", ""},
            {"steam", ""},
            {"playonline", ""},
            {"gamesroom", ""},
            {"points", "0"}};
}

// Both language lists hold the same apps in the same order. dump() throws on text that is not
// valid UTF-8, so the accented French names need this source file to be saved as UTF-8.
std::string sampleFeed() {
    nlohmann::json feed = {{"FR", nlohmann::json::array()}, {"EN", nlohmann::json::array()}};
    for (const SampleApp& app : sampleApps()) {
        feed["FR"].push_back(entryOf(app, true));
        feed["EN"].push_back(entryOf(app, false));
    }
    return feed.dump(2);
}

std::map<std::string, std::string> sampleIcons() {
    std::map<std::string, std::string> icons;
    for (const SampleApp& app : sampleApps()) {
        icons[iconFileOf(app)] =
            feed_icons::drawIcon(kIconSide, app.background, app.foreground, app.shape);
    }
    return icons;
}

// Returns the port to use, 0 when help was asked for, or -1 for arguments it cannot use. The first
// argument decides: a valid --port returns at once and later arguments are not read, and --port
// without a value ends in the usage text and -1.
int portFromArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long port = std::strtol(argv[++i], &end, 10);
            // The whole argument has to be a number: "80x" stops at the x and is refused, and an
            // empty argument gives 0, which is out of range.
            if (*end == '\0' && port >= 1 && port <= 65535) {
                return static_cast<int>(port);
            }
            std::fprintf(stderr, "feed_server: --port takes a number from 1 to 65535\n");
            return -1;
        }
        std::printf("Usage: feed_server [--port N]   (default %d)\n"
                    "Serves a sample ranking feed and its icons on 127.0.0.1.\n",
                    kDefaultPort);
        return flag == "--help" ? 0 : -1;
    }
    return kDefaultPort;
}

} // namespace

int main(int argc, char** argv) {
    int port = portFromArguments(argc, argv);
    if (port <= 0) {
        // Help ends with exit code 0, bad arguments with 2; a port that cannot be bound gives 1
        // further down.
        return port == 0 ? 0 : 2;
    }
    // Ctrl-C and kill are taken by sigwait below, on the main thread, not by a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before any thread is started, because threads inherit the mask. A thread with
    // these signals unblocked could receive one and end the process before sigwait sees it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The feed and icons are built once and never changed, so request handlers can read them at
    // the same time without a lock. The handlers hold references to them, so both are declared
    // before the server and outlive it.
    const std::string feed = sampleFeed();
    const std::map<std::string, std::string> icons = sampleIcons();
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("%s %s -> %d\n", req.method.c_str(), req.target.c_str(), res.status);
        std::fflush(stdout);
    });
    server.Get("/Carousel/ranking.json", [&feed](const httplib::Request&, httplib::Response& res) {
        res.set_content(feed, "application/json; charset=utf-8");
    });
    // The pattern takes exactly one path segment, which is looked up in the map; no file is
    // opened, and an unknown name gets a 404.
    server.Get(R"(/Carousel/icons/([^/]+))",
               [&icons](const httplib::Request& req, httplib::Response& res) {
                   auto icon = icons.find(req.matches[1].str());
                   if (icon == icons.end()) {
                       res.status = 404;
                       return;
                   }
                   res.set_content(icon->second, "image/png");
               });

    // Binding is separate from listening so that a port in use is reported here, before the
    // address is announced and the thread started.
    if (!server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "feed_server: cannot listen on 127.0.0.1:%d (in use?)\n", port);
        return 1;
    }
    std::printf("Serving the sample ranking feed on http://127.0.0.1:%d/Carousel/ranking.json\n"
                "Ctrl-C stops.\n",
                port);
    std::fflush(stdout);
    // Listening blocks, so it has its own thread and leaves the main thread free to wait for a
    // signal.
    std::thread listener([&server] { server.listen_after_bind(); });
    int received = 0;
    sigwait(&stopSignals, &received);
    // stop() makes the listening call return, and join() then waits for it. Joining first would
    // wait forever, and leaving the thread unjoined would terminate the program when it is
    // destroyed.
    server.stop();
    listener.join();
    std::printf("Stopped.\n");
    return 0;
}
