#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace Sexy {

struct HttpLimits {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 6000;
    std::size_t maxAnswerBytes = 1 << 20;
};

struct HttpAnswer {
    long status = 0;   // the HTTP status, 0 when no answer came
    std::string body;  // at most HttpLimits::maxAnswerBytes
    std::string error; // why no answer came; empty when one did
};

// One request at a time per call, each with its own connection, so that calls may run on any
// thread. Certificates are always verified; no redirect is followed; every call ends within
// the total time-out, or sooner once `cancel` is set.
class HttpsClient {
public:
    HttpsClient(const HttpLimits& limits, const std::atomic<bool>& cancel);

    HttpAnswer Get(const std::string& url) const;
    // The body goes as application/json and never appears in an error text.
    HttpAnswer PostJson(const std::string& url, const std::string& body) const;

private:
    HttpAnswer Perform(const std::string& url, const std::string* postBody) const;

    HttpLimits limits;
    const std::atomic<bool>& cancel;
};

} // namespace Sexy
