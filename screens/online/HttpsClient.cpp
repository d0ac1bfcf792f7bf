/*
 * Carries out one blocking HTTP request with libcurl and turns its outcome into either a status
 * with a body or an error text. Get and PostJson both go through Perform, which sets up a new
 * handle, while Collect gathers the answer up to the size limit and Progress watches the cancel
 * flag. Each call keeps its transfer state on its own stack; calls on one client share only the
 * limits and the flag, which are just read here.
 */
#include "screens/online/HttpsClient.h"

#include <curl/curl.h>

#include <memory>

namespace Sexy {

namespace {

// Once per process, before the first handle; curl's own set-up is not safe to race.
void InitCurlOnce()
{
    // The language runs this initialiser once even if several threads arrive together; the others
    // wait until it is done.
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// A line that does not fit leaves the list as it was.
void AddHeader(HeaderList& headers, const char* line)
{
    // Append returns the head of the whole list, or null on failure. The old pointer is released
    // before the reset, as it belongs to the same list and would otherwise be freed while in use.
    if (curl_slist* const head = curl_slist_append(headers.get(), line)) {
        (void)headers.release();
        headers.reset(head);
    }
}

struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

// Curl hands over the answer in pieces, and a return value other than the piece's size stops the
// transfer. With a limit of 10 and 8 bytes held, a piece of 2 is taken, but one of 3 sets tooLarge
// and ends it.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.body->size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body->append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero value makes curl give up with CURLE_ABORTED_BY_CALLBACK, which Perform reports as
    // "cancelled".
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

} // namespace

HttpsClient::HttpsClient(const HttpLimits& limits, const std::atomic<bool>& cancel) : limits(limits), cancel(cancel)
{
    InitCurlOnce();
}

HttpAnswer HttpsClient::Get(const std::string& url) const { return Perform(url, nullptr); }

HttpAnswer HttpsClient::PostJson(const std::string& url, const std::string& body) const { return Perform(url, &body); }

HttpAnswer HttpsClient::Perform(const std::string& url, const std::string* postBody) const
{
    HttpAnswer answer;
    // A call made after cancelling ends here, before any connection is tried.
    if (cancel.load()) {
        answer.error = "cancelled";
        return answer;
    }
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (handle == nullptr) {
        answer.error = "no transfer handle";
        return answer;
    }
    HeaderList headers;
    AddHeader(headers, "Accept: application/json");
    if (postBody != nullptr)
        AddHeader(headers, "Content-Type: application/json");
    Transfer transfer{&answer.body, limits.maxAnswerBytes, false, &cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* const h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // Both schemes pass at this point; OnlineScores checks the address before it creates a client.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals cannot reach a worker thread; the time-outs work without them.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // This stops an answer whose announced length is too great; Collect covers those that announce
    // none.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxAnswerBytes));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Zelvoranthic");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    // Curl calls Progress only while this option is off, so cancelling a running transfer depends
    // on it.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    if (postBody != nullptr) {
        // Curl does not copy these bytes, so the body must live until the transfer ends. The
        // explicit size lets it hold zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        // A partly received body is dropped. A status such as 404 does not lead here: the transfer
        // itself succeeded, and the caller judges the status.
        answer.body.clear();
        // The flag is tested first because a stop by Collect reaches this point as a plain write
        // error.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            answer.error = "answer larger than " + std::to_string(limits.maxAnswerBytes) + " bytes";
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            answer.error = "cancelled";
        else
            answer.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        return answer;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

} // namespace Sexy
