// The game on the main menu, with the promotion panel fetching its feed and icons and the ad
// manager probing, while the server misbehaves. However the network fails, no frame waits for
// it, the requests in flight stay few, the panel and the probe come to the result their rules
// give, and a tap on the panel still opens a store page.

#include "tests/reliability/fault_server.h"
#include "tests/reliability/networked_game.h"
#include "tests/reliability/png_bomb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using reliability::answer;
using reliability::fault;
using reliability::FaultServer;
using reliability::NetworkedGame;
using reliability::RefusingPort;
using reliability::Reply;
using Kind = reliability::Reply::Kind;
using namespace std::chrono_literals;

// Four check cycles of the panel, and a dozen probes.
constexpr int kFrames = 4 * reliability::kFramesPerCheck;
// One feed request, one icon request and one probe: frames run at most about four times faster
// than real time, so a check cycle lasts longer than a request's time-out, and each request has
// ended before the next cycle starts another of its kind. Requests that never ended would pile
// up past this within the four cycles.
constexpr size_t kMostInFlight = 3;

const std::string kGarbage = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\xff');
const std::string kErrorPage = "<html><body>500 Internal Server Error</body></html>";

struct ServerFault {
    const char* name;
    std::optional<Reply> feed; // nullopt: the port refuses every connection
    Reply icon;
    Reply probe;
    bool online;         // what the probe finds
    bool showsApps;      // whether the panel ends up showing drawn apps
    const char* logPart; // a log line that says what went wrong ("" for none)
};

void PrintTo(const ServerFault& c, std::ostream* out) {
    *out << c.name;
}

Reply slow(Reply reply) {
    reply.kind = Kind::Trickle;
    reply.byteDelay = 20ms;
    return reply;
}

const Reply kFeed = answer(reliability::feedWithApps(6));
const Reply kIcon = answer(reliability::iconPng(), 200, "image/png");
const Reply kNoContent = answer("", 204, "text/plain");

class ServerFaults : public ::testing::TestWithParam<ServerFault> {};

TEST_P(ServerFaults, NoFrameWaitsAndThePanelAndTheProbeFollowTheirRules) {
    const ServerFault& c = GetParam();
    FaultServer server([&](const std::string& path) {
        if (path.rfind("/Carousel/icons/", 0) == 0) {
            return c.icon;
        }
        return path == "/Carousel/ranking.json" ? *c.feed : c.probe;
    });
    RefusingPort refusing;
    std::string origin = c.feed ? server.origin() : refusing.origin();
    NetworkedGame game(origin, origin + "/generate_204");

    game.run(kFrames);
    RecordProperty("slowestFrameMs", static_cast<int>(game.steps.slowest().count()));
    RecordProperty("mostInFlight", static_cast<int>(game.mostInFlight));
    RecordProperty("requestsServed", static_cast<int>(server.paths().size()));

    EXPECT_LT(game.steps.slowest().count(), reliability::kFrameBudget.count());
    EXPECT_LE(game.mostInFlight, kMostInFlight);
    EXPECT_EQ(Advertisement::isOnline, c.online);
    EXPECT_EQ(game.showsApps(), c.showsApps);
    if (*c.logPart != '\0') {
        EXPECT_TRUE(std::any_of(game.world.logLines.begin(), game.world.logLines.end(),
                                [&](const std::string& line) {
                                    return line.rfind("Promotion: ", 0) == 0 &&
                                           line.find(c.logPart) != std::string::npos;
                                }))
            << c.logPart << "\n"
            << ::testing::PrintToString(game.world.logLines);
    }
    // The panel stays on screen: the device's network is up, only the server is at fault.
    EXPECT_TRUE(game.panel->activeInHierarchy());
    EXPECT_EQ(game.group().alpha(), 1.0f);
    if (c.feed) {
        EXPECT_GE(server.requestsFor("/Carousel/ranking.json"), 3) << "the check cycle stopped";
    }
    std::vector<std::string> opened = game.tapLeftSlot();
    ASSERT_EQ(opened.size(), 1u);
    if (c.showsApps) {
        EXPECT_EQ(opened[0].rfind(reliability::storePage("com.example.app"), 0), 0u) << opened[0];
    } else {
        EXPECT_EQ(opened[0], game.defaultLeftPage());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Network, ServerFaults,
    ::testing::Values(
        ServerFault{"Healthy", kFeed, kIcon, kNoContent, true, true, ""},
        ServerFault{"ConnectionRefused", std::nullopt, {}, {}, false, false, "Couldn't connect"},
        ServerFault{"AcceptsAndNeverAnswers", fault(Kind::Silent), fault(Kind::Silent),
                    fault(Kind::Silent), false, false, "timed out"},
        ServerFault{"AnswersAByteAtATime", slow(kFeed), slow(kIcon), slow(kNoContent), false, false,
                    "timed out"},
        ServerFault{"EndlessBodies", fault(Kind::Endless), fault(Kind::Endless),
                    fault(Kind::Endless), false, false, "body larger than"},
        ServerFault{"DropsEveryConnection", fault(Kind::Drop), fault(Kind::Drop), fault(Kind::Drop),
                    false, false, "Empty reply"},
        ServerFault{"DropsHalfwayThroughEveryBody",
                    Reply{.kind = Kind::DropMidBody, .body = kFeed.body},
                    Reply{.kind = Kind::DropMidBody, .body = kIcon.body},
                    Reply{.kind = Kind::DropMidBody, .body = kErrorPage}, false, false,
                    "transfer closed with"},
        ServerFault{"AnswersServerErrors", answer(kErrorPage, 500, "text/html"),
                    answer(kErrorPage, 500, "text/html"), answer(kErrorPage, 500, "text/html"),
                    true, false, "is not JSON"},
        ServerFault{"AnswersGarbage", answer(kGarbage), answer(kGarbage), answer(kGarbage), true,
                    false, "is not JSON"},
        ServerFault{"AnswersWithoutHttp", fault(Kind::Raw, kGarbage), fault(Kind::Raw, kGarbage),
                    fault(Kind::Raw, kGarbage), false, false, "HTTP/0.9"},
        ServerFault{"GoodFeedButIconsThatAreNotImages", kFeed, answer(kGarbage, 200, "image/png"),
                    kNoContent, true, false, "is not an image"},
        ServerFault{"GoodFeedButIconsThatFail", kFeed, answer(kErrorPage, 500, "text/html"),
                    kNoContent, true, false, "is not an image"},
        ServerFault{"GoodFeedButIconsThatDecodeToAGigabyte", kFeed,
                    answer(reliability::pngBomb(30000), 200, "image/png"), kNoContent, true, false,
                    "is not an image"},
        ServerFault{"GoodFeedButEndlessIcons", kFeed, fault(Kind::Endless), kNoContent, true, false,
                    "body larger than"}),
    [](const ::testing::TestParamInfo<ServerFault>& info) { return info.param.name; });

// The device loses its network while the feed request is out, and the server's connection
// drops before it answers: the left slot goes for the rest of the run, the next check makes the
// panel invisible and deaf, the ad manager may show nothing, and a network that comes back
// brings the panel back without its left slot.
TEST(NetworkLoss, BetweenTheFeedRequestAndItsResponse) {
    FaultServer server([](const std::string& path) {
        return path == "/Carousel/ranking.json" ? fault(Kind::Silent) : kNoContent;
    });
    NetworkedGame game(server.origin(), server.url("/generate_204"));
    game.run(reliability::kFramesPerCheck / 2,
             [&] { return server.requestsFor("/Carousel/ranking.json") > 0; });
    ASSERT_EQ(server.requestsFor("/Carousel/ranking.json"), 1);

    game.world.services.reachability.setMode(engine::Reachability::Mode::Unreachable);
    server.stop();
    game.run(reliability::kFramesPerCheck / 2);
    EXPECT_FALSE(game.slot(0).activeSelf());
    EXPECT_TRUE(game.world.loggedContaining("the network was lost"));
    EXPECT_FALSE(Advertisement::instance->canShow());

    game.runThroughNextCheck();
    EXPECT_EQ(game.group().alpha(), 0.0f);
    EXPECT_FALSE(game.group().inputEnabled());
    EXPECT_TRUE(game.tapLeftSlot().empty());

    game.world.services.reachability.setMode(engine::Reachability::Mode::Reachable);
    game.runThroughNextCheck();
    EXPECT_EQ(game.group().alpha(), 1.0f);
    EXPECT_TRUE(game.group().inputEnabled());
    EXPECT_FALSE(game.slot(0).activeSelf());
    EXPECT_LT(game.steps.slowest().count(), reliability::kFrameBudget.count());
    EXPECT_LE(game.mostInFlight, kMostInFlight);
}

// The server goes away in the middle of a run: the probe turns offline at its next round, and
// the panel keeps the apps it shows; the failed refresh emptied the catalogue, so a press opens
// nothing and says why.
TEST(NetworkLoss, TheServerGoesAwayAfterThePanelFilled) {
    auto server = std::make_unique<FaultServer>([](const std::string& path) {
        if (path.rfind("/Carousel/icons/", 0) == 0) {
            return kIcon;
        }
        return path == "/Carousel/ranking.json" ? kFeed : kNoContent;
    });
    NetworkedGame game(server->origin(), server->url("/generate_204"));
    auto names = [&] {
        return std::vector<std::string>{game.slotName(0), game.slotName(1), game.slotName(2)};
    };
    game.run(reliability::kFramesPerCheck, [&] { return game.slotName(2) != ""; });
    game.run(2);
    ASSERT_NE(game.slotName(2), "");
    ASSERT_TRUE(Advertisement::isOnline);
    std::vector<std::string> shown = names();

    server.reset();
    game.run(2 * reliability::kFramesPerCheck);
    EXPECT_FALSE(Advertisement::isOnline);
    EXPECT_EQ(names(), shown);
    EXPECT_TRUE(game.tapLeftSlot().empty());
    EXPECT_TRUE(game.world.loggedContaining("no store page opened"));
    EXPECT_LT(game.steps.slowest().count(), reliability::kFrameBudget.count());
}

// Whole rounds played while the probe's server never answers: the game goes on round after
// round, no full-screen ad is loaded or shown, and no frame waits for the probe. With a probe
// that answers, the end of a round shows the ad, and the robot closes it.
TEST(RoundsUnderAFailingNetwork, PlayOnWithoutAdsAndWithoutWaiting) {
    FaultServer silent([](const std::string&) { return fault(Kind::Silent); });
    NetworkedGame game(silent.origin(), silent.url("/generate_204"));
    game.startPlaying();
    game.run(8000, [&] { return game.session()->roundsPlayed() >= 2; });
    EXPECT_EQ(game.session()->failure(), "");
    EXPECT_GE(game.session()->roundsPlayed(), 2);
    EXPECT_FALSE(Advertisement::isOnline);
    EXPECT_EQ(Advertisement::instance->interstitial, nullptr);
    EXPECT_EQ(game.adsPresented, 0);
    EXPECT_LT(game.steps.slowest().count(), reliability::kFrameBudget.count());
    EXPECT_LE(game.mostInFlight, kMostInFlight);
}

TEST(RoundsUnderAFailingNetwork, AProbeThatAnswersLetsTheRoundsEndWithAnAd) {
    FaultServer server([](const std::string&) { return answer(kErrorPage, 500, "text/html"); });
    NetworkedGame game(server.origin(), server.url("/generate_204"));
    game.startPlaying();
    game.run(8000, [&] { return game.session()->roundsPlayed() >= 2; });
    // The ad comes up within a few frames of the round's end.
    game.run(120);
    EXPECT_EQ(game.session()->failure(), "");
    EXPECT_GE(game.session()->roundsPlayed(), 2);
    EXPECT_TRUE(Advertisement::isOnline) << "an HTTP error still proves a connection";
    EXPECT_GE(game.adsPresented, 1);
    EXPECT_LT(game.steps.slowest().count(), reliability::kFrameBudget.count());
}

} // namespace
