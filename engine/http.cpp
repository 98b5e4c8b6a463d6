/*
 * Runs HTTP GETs on libcurl's multi interface without blocking the caller. A request that passes
 * the address and scheme checks goes through a queue into a map of running transfers, while one
 * that fails them is parked with its error until the next poll. Each poll completes the parked
 * requests, fills free slots, lets libcurl advance, and then either completes each ended transfer
 * or relaunches it for a redirect. The caller and the internals share each request object, whose
 * done flag is set last, after its response. No lock guards this state, so all calls must come
 * from one thread.
 */
#include "engine/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

namespace engine {

namespace {

struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;
    bool sameOrigin(const UrlParts& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

// Going through unsigned char matters: tolower() is undefined for the negative values a plain char
// can hold.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> urlPart(CURLU* url, CURLUPart part, unsigned flags) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, flags) != CURLUE_OK || !value) {
        return std::nullopt;
    }
    std::string text = value;
    // The text was allocated by libcurl, so it is copied first and then released with curl_free().
    curl_free(value);
    return text;
}

// Scheme, host and port of an absolute URL; nullopt when it is not one.
std::optional<UrlParts> parseUrl(const std::string& address) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    // With no flags set, libcurl insists on a scheme, so a relative address fails here.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    auto scheme = urlPart(url.get(), CURLUPART_SCHEME, 0);
    auto host = urlPart(url.get(), CURLUPART_HOST, 0);
    // The default port is filled in when the address has none, so an https address without a port
    // and the same one with 443 compare as one origin.
    auto port = urlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || host->empty() || !port) {
        return std::nullopt;
    }
    return UrlParts{lowercase(*scheme), lowercase(*host), *port};
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Builds the comma-separated list libcurl expects: {"HTTPS", "http"} becomes "https,http".
std::string join(const std::vector<std::string>& items) {
    std::string joined;
    for (const auto& item : items) {
        joined += (joined.empty() ? "" : ",") + lowercase(item);
    }
    return joined;
}

} // namespace

struct Http::Impl {
    // Holds what one request needs across all its redirect hops. It has no destructor for the easy
    // handle, so whoever takes a transfer out of the map must clean that handle up or launch it
    // again.
    struct Transfer {
        std::shared_ptr<HttpRequest> request;
        // Origin of the address first asked for; it stays the same across hops, and every redirect
        // is measured against it.
        UrlParts origin;
        CURL* easy = nullptr;
        std::string body;
        bool bodyTooLarge = false;
        int redirects = 0;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    size_t maxTransfers = kDefaultMaxTransfers;
    // Keyed by easy handle because that is what libcurl's completion message carries. The
    // unique_ptr keeps each Transfer at a fixed address, which libcurl needs for the pointers set
    // in configure().
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::deque<std::pair<std::shared_ptr<HttpRequest>, UrlParts>> queued;
    std::vector<std::shared_ptr<HttpRequest>> refused;
    size_t requestsMade = 0;

    // Called by libcurl for each piece of the body. A body of exactly maxBodyBytes passes; with
    // the default 1048576, a 1000-byte piece arriving after 1048000 bytes makes 1049000 and ends
    // the transfer. The flag lets failureText() name the real cause instead of a write error.
    static size_t onBody(char* data, size_t size, size_t count, void* userData) {
        auto& transfer = *static_cast<Transfer*>(userData);
        size_t bytes = size * count;
        if (transfer.body.size() + bytes > transfer.request->options_.maxBodyBytes) {
            transfer.bodyTooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
        transfer.body.append(data, bytes);
        return bytes;
    }

    static void complete(HttpRequest& request, HttpResponse response) {
        request.response_ = std::move(response);
        request.easy_ = nullptr;
        request.done_ = true;
    }

    static HttpResponse networkFailure(std::string errorText) {
        HttpResponse response;
        response.networkError = true;
        response.errorText = std::move(errorText);
        return response;
    }

    // Stores the error but leaves the request not done, so the caller sees completion only after
    // the next poll().
    void refuse(const std::shared_ptr<HttpRequest>& request, std::string why) {
        request->response_ = networkFailure(std::move(why));
        refused.push_back(request);
    }

    void configure(Transfer& transfer, const std::string& url) {
        const HttpOptions& options = transfer.request->options_;
        CURL* easy = transfer.easy;
        std::string schemes = join(options.allowedSchemes);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A transfer that ends while a name lookup hangs must not wait for the lookup's thread.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        // Applies to each hop, since every redirect is a transfer of its own: with 15000 ms and
        // five redirects, a request may take up to 90 seconds.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, schemes.c_str());
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, transfer.origin.scheme.c_str());
        // Redirects are checked here, one by one, against the first address's origin.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Lets libcurl give up early when the server announces too large a size; onBody() counts
        // what really arrives.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "dominoes/1.0");
    }

    void start(std::shared_ptr<HttpRequest> request, UrlParts origin) {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        transfer->origin = std::move(origin);
        transfer->easy = curl_easy_init();
        if (!transfer->easy) {
            complete(*transfer->request, networkFailure("cannot create a transfer"));
            return;
        }
        configure(*transfer, transfer->request->url_);
        launch(std::move(transfer));
    }

    // Takes ownership of the transfer for a first hop or a redirect. If libcurl rejects the
    // handle, the request is completed here, so callers have nothing left to do in either case.
    void launch(std::unique_ptr<Transfer> transfer) {
        CURL* easy = transfer->easy;
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            complete(*transfer->request, networkFailure("cannot start the transfer"));
            curl_easy_cleanup(easy);
            return;
        }
        transfer->request->easy_ = easy;
        running.emplace(easy, std::move(transfer));
    }

    // Each pass removes one entry, so the loop ends even when start() fails and takes up no slot;
    // the next request then gets its chance.
    void startQueued() {
        while (running.size() < maxTransfers && !queued.empty()) {
            auto [request, origin] = std::move(queued.front());
            queued.pop_front();
            start(std::move(request), std::move(origin));
        }
    }

    // The handle must be in the running map, as the lookup is not checked. Afterwards the caller
    // owns both the transfer and its easy handle, which must leave the multi handle before it is
    // cleaned up.
    std::unique_ptr<Transfer> detach(CURL* easy) {
        auto found = running.find(easy);
        auto transfer = std::move(found->second);
        running.erase(found);
        curl_multi_remove_handle(multi, easy);
        return transfer;
    }

    void finish(CURL* easy, CURLcode result) {
        auto transfer = detach(easy);
        HttpResponse response;
        if (result != CURLE_OK) {
            response = networkFailure(failureText(*transfer, result));
        } else {
            // Any HTTP status counts as an answer: a 404 completes with its status and body, and
            // networkError stays false.
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(transfer->body);
            if (isRedirect(response.status) && followRedirect(transfer, response)) {
                // The transfer has been moved away and its handle is in use again or already
                // freed, so neither may be touched here.
                return;
            }
        }
        curl_easy_cleanup(easy);
        complete(*transfer->request, std::move(response));
    }

    std::string failureText(const Transfer& transfer, CURLcode result) const {
        if (transfer.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            return "body larger than " + std::to_string(transfer.request->options_.maxBodyBytes) +
                   " bytes";
        }
        // libcurl may leave the buffer empty, in which case the generic text for the code is used.
        return transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
    }

    // Starts the next hop when the redirect may be followed (true); otherwise leaves the
    // redirect response in `response`, with why it was not followed.
    bool followRedirect(std::unique_ptr<Transfer>& transfer, HttpResponse& response) {
        char* location = nullptr;
        // libcurl gives the target as an absolute address, even for a relative Location header,
        // and null when there is none.
        curl_easy_getinfo(transfer->easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) {
            return false;
        }
        std::string target = location;
        if (!transfer->request->options_.followRedirects) {
            response.errorText = "redirect to " + target + " not followed";
            return false;
        }
        auto targetParts = parseUrl(target);
        if (!targetParts || !targetParts->sameOrigin(transfer->origin)) {
            response.errorText = "redirect to another host refused: " + target;
            return false;
        }
        // Counts hops already followed: 0 to 4 allow another, and at 5 the sixth redirect replaces
        // the 3xx response with a network error of status 0.
        if (transfer->redirects >= kMaxRedirects) {
            response = networkFailure("too many redirects");
            return false;
        }
        ++transfer->redirects;
        // The redirect's own body was moved into the response; clearing gives the next hop a known
        // empty buffer and its full size allowance.
        transfer->body.clear();
        transfer->bodyTooLarge = false;
        transfer->errorBuffer[0] = '\0';
        curl_easy_setopt(transfer->easy, CURLOPT_URL, target.c_str());
        launch(std::move(transfer));
        return true;
    }

    void readFinished() {
        int waiting = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &waiting)) {
            if (message->msg == CURLMSG_DONE) {
                // The handle and result are passed by value because finish() removes the handle
                // from the multi, after which the message is no longer valid.
                finish(message->easy_handle, message->data.result);
            }
        }
    }
};

Http::Http(size_t maxTransfers) : impl_(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    // At least one slot is needed, or queued requests would never start.
    impl_->maxTransfers = std::max<size_t>(1, maxTransfers);
}

Http::~Http() {
    // Every easy handle must be out of the multi handle before that is destroyed.
    abortAll();
    curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
}

std::shared_ptr<HttpRequest> Http::get(const std::string& url, HttpOptions options) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    request->options_ = std::move(options);
    ++impl_->requestsMade;
    auto parts = parseUrl(url);
    if (!parts) {
        impl_->refuse(request, "malformed address");
        return request;
    }
    const auto& allowed = request->options_.allowedSchemes;
    bool schemeAllowed = std::any_of(allowed.begin(), allowed.end(), [&](const std::string& s) {
        return lowercase(s) == parts->scheme;
    });
    if (!schemeAllowed) {
        impl_->refuse(request, "scheme " + parts->scheme + " is not allowed");
        return request;
    }
    // New requests join the back of the queue even when a slot is free, which keeps them in order;
    // startQueued() then launches at once if it can.
    impl_->queued.emplace_back(request, std::move(*parts));
    impl_->startQueued();
    return request;
}

void Http::poll() {
    for (auto& request : impl_->refused) {
        Impl::complete(*request, request->response_);
    }
    impl_->refused.clear();
    impl_->startQueued();
    if (!impl_->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(impl_->multi, &stillRunning);
        impl_->readFinished();
    }
    // Freed slots go to waiting requests now; their transfers advance on the next poll.
    impl_->startQueued();
}

size_t Http::inFlight() const {
    // A request sits in just one of these containers until it is done, so nothing is counted
    // twice.
    return impl_->running.size() + impl_->queued.size() + impl_->refused.size();
}

size_t Http::running() const {
    return impl_->running.size();
}

size_t Http::queued() const {
    return impl_->queued.size();
}

size_t Http::requestsMade() const {
    return impl_->requestsMade;
}

void Http::abortAll() {
    // Starts from the first entry each time because detach() erases it from the map.
    while (!impl_->running.empty()) {
        CURL* easy = impl_->running.begin()->first;
        auto transfer = impl_->detach(easy);
        curl_easy_cleanup(easy);
        Impl::complete(*transfer->request, Impl::networkFailure("aborted"));
    }
    for (auto& [request, origin] : impl_->queued) {
        Impl::complete(*request, Impl::networkFailure("aborted"));
    }
    impl_->queued.clear();
    for (auto& request : impl_->refused) {
        // Refused requests keep their own reason rather than "aborted".
        Impl::complete(*request, request->response_);
    }
    impl_->refused.clear();
}

} // namespace engine
