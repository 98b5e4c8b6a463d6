#include "app/headless_url_opener.h"

#include "engine/log.h"

bool HeadlessUrlOpener::open(const std::string& url) {
    // Addresses come from the network: keep control characters out of the log.
    std::string shown;
    for (char c : url) {
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    log_.info("headless: not opening " + shown);
    return RecordingUrlOpener::open(url);
}
