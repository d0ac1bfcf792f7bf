/*
 * Supplies the score service's address and key, fills the context its calls carry and decides
 * which addresses may be used. Reading the settings does not check the address; that is a separate
 * call, which splits it with libcurl's URL parser and judges the parts.
 */
#include "screens/online/ScoreServiceSettings.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

// The build configuration gives both values to this file alone, and only in the publisher's
// edition.
#ifndef QUINDARAVETH_SCORE_SERVICE_ADDRESS
#define QUINDARAVETH_SCORE_SERVICE_ADDRESS ""
#endif
#ifndef QUINDARAVETH_SCORE_SERVICE_KEY
#define QUINDARAVETH_SCORE_SERVICE_KEY ""
#endif

namespace Sexy {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    // Text handed out by curl_url_get has to go back through curl_free.
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// Null means the part is absent or could not be read; the address check uses this to test for
// presence.
CurlText UrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK)
        return nullptr;
    return CurlText(text);
}

bool IsLoopbackHost(const std::string& host)
{
    // curl keeps the brackets around an IPv6 host.
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.0.0.0/8, written out in full: curl has already turned shorthand forms into dotted quads.
    return host.rfind("127.", 0) == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
}

} // namespace

ScoreServiceSettings GetScoreServiceSettings()
{
    ScoreServiceSettings settings{QUINDARAVETH_SCORE_SERVICE_ADDRESS, QUINDARAVETH_SCORE_SERVICE_KEY};
    if (const char* address = std::getenv(kScoreServiceAddressVariable))
        settings.address = address;
    return settings;
}

ScoreContext MakeScoreContext(const ScoreServiceSettings& settings)
{
    // The values are matched by position, so their order must follow ScoreContext.
    return ScoreContext{"Zelvoranthic", "Trevallomirex", settings.accessKey, 2040};
}

bool IsPermittedServiceAddress(const std::string& address, std::string& why)
{
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // Without flags curl does not guess a scheme, so a bare host name ends here.
    if (url == nullptr || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        why = "not an address";
        return false;
    }
    const CurlText scheme = UrlPart(url.get(), CURLUPART_SCHEME);
    const CurlText host = UrlPart(url.get(), CURLUPART_HOST);
    if (scheme == nullptr || host == nullptr) {
        why = "not an address";
        return false;
    }
    // The address is logged and gets paths appended: no credentials, no query.
    if (UrlPart(url.get(), CURLUPART_USER) != nullptr || UrlPart(url.get(), CURLUPART_QUERY) != nullptr ||
        UrlPart(url.get(), CURLUPART_FRAGMENT) != nullptr) {
        why = "an address with a user, a query or a fragment";
        return false;
    }
    const std::string schemeText = scheme.get();
    if (schemeText == "https")
        return true;
    if (schemeText == "http" && IsLoopbackHost(host.get()))
        return true;
    // http to a remote host gets the first reason, a scheme such as ftp the second.
    why = schemeText == "http" ? "plain http is only for this machine" : "neither https nor http";
    return false;
}

} // namespace Sexy
