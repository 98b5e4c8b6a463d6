// The ranking feed comes from the network: its parse and every check its values go through
// must take any bytes without crashing, hanging or breaking their promises.

#include "platform/android/package_name.h"
#include "promotion/feed_parser.h"
#include "promotion/publisher_server.h"
#include "promotion/rank_draw.h"

#include "engine/random.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Capitals only: "%2F" passes as an escape and "%2f" does not.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Only unreserved characters and %XX escapes.
bool isUnreservedOrEscape(std::string_view encoded) {
    for (size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            continue;
        }
        // Both digits must lie inside the text. In "a%20" the percent sign is at 1 and 1 + 2 is
        // below the size 4, while "a%2" has size 3 and fails.
        if (c != '%' || i + 2 >= encoded.size() || !isHexDigit(encoded[i + 1]) ||
            !isHexDigit(encoded[i + 2])) {
            return false;
        }
        // Skips the two digits; the loop's own step then moves past the last of them.
        i += 2;
    }
    return true;
}

void checkRecords(const std::vector<promotion::Link>& records) {
    // Parsed once from a fixed address, so only the fields of the links vary with the input.
    static const auto server =
        promotion::PublisherServer::parse("https://apps.example.com", nullptr);
    for (const promotion::Link& link : records) {
        require(link.DownloadAndroid().empty());
        // The answer does not matter here, only that the check returns for any string.
        platform::android::isPackageName(link.BundelIdA());
        // An icon name may give no address at all; the checks apply only when one was built.
        if (auto address = server->iconUrl(link.IconAndroid())) {
            std::string_view name(*address);
            // Leaves the part after the icons folder. The view points into the address, so it is
            // valid only inside this block.
            name.remove_prefix(server->origin().size() +
                               std::string_view("/Carousel/icons/").size());
            require(name.find('/') == std::string_view::npos);
            require(isUnreservedOrEscape(name));
        }
    }
    // The draw over any ranks ends at once and only gives weighted, distinct positions.
    promotion::RankDraw draw(records);
    // Three different positions can be drawn only when at least three are on offer; shorter draws
    // are not tried.
    if (draw.positionCount() >= 3) {
        // Seeded from the record count, so the same input repeats the same draws and a failure can
        // be replayed.
        engine::Random random(records.size());
        int first = draw.drawExcluding(random, {});
        const std::array<int, 1> one{first};
        // Each draw is told the positions already taken, which is what keeps the three distinct.
        int second = draw.drawExcluding(random, one);
        const std::array<int, 2> two{first, second};
        int third = draw.drawExcluding(random, two);
        require(first >= 0 && second >= 0 && third >= 0);
        require(first != second && second != third && first != third);
        // The positions index the records directly, so the cast relies on the check above that
        // none is negative.
        for (int position : {first, second, third}) {
            require(promotion::RankDraw::weightOf(records[static_cast<size_t>(position)].Rank()) >
                    0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* language : {"EN", "FR"}) {
        promotion::FeedEntries entries = promotion::parseFeed(text, language);
        checkRecords(entries.records);
    }
    return 0;
}
