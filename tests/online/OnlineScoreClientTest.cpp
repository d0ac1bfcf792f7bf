#include "FakeScoreService.h"

#include "screens/online/OnlineScoreClient.h"
#include "screens/online/ScoreDownload.h"
#include "screens/online/ScoreServiceSettings.h"
#include "services/LogFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace Sexy;

namespace {

constexpr const char* kKey = "K3y-0f-sixteen!!";
constexpr int kSlowMs = 10000;

ScoreContext Context() { return ScoreContext{"Zelvoranthic", "Trevallomirex", kKey, 2040}; }

class ScoreClient : public ::testing::Test {
protected:
    ScoreClient()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quindaraveth-online-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
        log.Open(folder + "/log.txt");
    }
    ~ScoreClient() override
    {
        log.Close();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string Log()
    {
        std::ifstream in(folder + "/log.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    OnlineScoreClient Client(const HttpLimits& limits = {})
    {
        return OnlineScoreClient(service.Address(), log, limits);
    }

    // A request's body as the service read it.
    nlohmann::json LastBody(const std::string& path) const
    {
        nlohmann::json body;
        for (const auto& r : service.Requests())
            if (r.path == path)
                body = nlohmann::json::parse(r.body);
        return body;
    }

    std::string folder;
    LogFile log;
    FakeScoreService service;
};

// An address where nothing listens: a server's, once it has stopped.
std::string RefusingAddress()
{
    const FakeScoreService gone;
    return gone.Address();
}

} // namespace

TEST_F(ScoreClient, TheProbeSaysAvailableOnlyForAServiceThatSaysSo)
{
    const struct {
        const char* name;
        FakeScoreService::Reply reply;
        ScoreResult expected;
    } cases[] = {
        {"available", {200, FakeScoreService::kAvailable, 0}, ScoreResult::Ok},
        {"refusing with 503", {503, "", 0}, ScoreResult::Failed},
        {"saying it is not available", {200, R"({"available":false})", 0}, ScoreResult::Failed},
        {"answering no JSON", {200, "<html>maintenance</html>", 0}, ScoreResult::Failed},
        {"answering a flag of the wrong type", {200, R"({"available":"yes"})", 0}, ScoreResult::Failed},
    };
    for (const auto& c : cases) {
        service.SetStatus(c.reply);
        EXPECT_EQ(Client().Probe(Context()), c.expected) << c.name;
    }
    EXPECT_EQ(OnlineScoreClient(RefusingAddress(), log).Probe(Context()), ScoreResult::Failed)
        << "a connection refused";
    EXPECT_EQ(service.CountOf("/status"), static_cast<int>(std::size(cases)));
}

TEST_F(ScoreClient, ASubmitSendsTheNamesTheGameTheKeyAndTheWholeScore)
{
    const std::string player = "Mi\"ra\\ \xC3\xBC\n</x>";
    const int64_t score = (int64_t{1} << 40) + 5;
    EXPECT_EQ(Client().Submit(Context(), player, score), ScoreResult::Ok);

    const nlohmann::json body = LastBody("/scores");
    EXPECT_EQ(body["key"], kKey);
    EXPECT_EQ(body["product"], "Zelvoranthic");
    EXPECT_EQ(body["company"], "Trevallomirex");
    EXPECT_EQ(body["game"], 2040);
    EXPECT_EQ(body["player"], player) << "the name arrives exactly, quotes and all";
    EXPECT_EQ(body["score"].get<int64_t>(), score);
}

TEST_F(ScoreClient, ASubmitFailsOnEveryAnswerButAcceptance)
{
    const struct {
        const char* name;
        FakeScoreService::Reply reply;
    } cases[] = {
        {"refused", {200, R"({"accepted":false})", 0}},
        {"a server error", {500, FakeScoreService::kAccepted, 0}},
        {"no JSON", {200, "accepted", 0}},
        {"slower than the time-out", {200, FakeScoreService::kAccepted, kSlowMs}},
    };
    const HttpLimits quick{200, 500, 1 << 20};
    for (const auto& c : cases) {
        service.SetSubmit(c.reply);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Client(quick).Submit(Context(), "Mira", 10), ScoreResult::Failed) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSlowMs)) << c.name;
    }
    EXPECT_EQ(OnlineScoreClient(RefusingAddress(), log).Submit(Context(), "Mira", 10), ScoreResult::Failed);
}

TEST_F(ScoreClient, TheListsComeInTheirOrderAndTheDialogShowsTheLastDeliveredFirst)
{
    const int64_t big = (int64_t{1} << 32) + 100;
    service.SetLists({200,
                      FakeScoreService::ListsBody({{"P", 30}, {"Q", 20}, {"R", big}}, {{"M", 7}}, {{"W", 8}, {"V", 9}},
                                                  {{"D", -(int64_t{1} << 33) - 3}}),
                      0});
    OnlineScoreClient client = Client();
    OnlineTables tables;
    ASSERT_TRUE(DownloadScores(client, Context(), tables));

    const nlohmann::json body = LastBody("/lists");
    EXPECT_EQ(body["key"], kKey);
    EXPECT_EQ(body["game"], 2040);
    EXPECT_EQ(body["count"], 120);

    ASSERT_EQ(tables.allTime.size(), 3u);
    EXPECT_EQ(tables.allTime[0].name, "R") << "a list delivered P, Q, R shows R as rank 1";
    EXPECT_EQ(tables.allTime[1].name, "Q");
    EXPECT_EQ(tables.allTime[2].name, "P");
    EXPECT_EQ(tables.allTime[0].score, 100) << "2^32 + 100 keeps its low 32 bits";
    ASSERT_EQ(tables.monthly.size(), 1u);
    EXPECT_EQ(tables.monthly[0].name, "M");
    ASSERT_EQ(tables.weekly.size(), 2u);
    EXPECT_EQ(tables.weekly[0].name, "V");
    ASSERT_EQ(tables.daily.size(), 1u);
    EXPECT_EQ(tables.daily[0].score, -3);
}

TEST_F(ScoreClient, ADamagedOrOversizedAnswerFailsTheDownloadAndLeavesTheTables)
{
    const std::string longName(65, 'n');
    FakeScoreService::Entries tooMany;
    for (int i = 0; i < 121; ++i)
        tooMany.emplace_back("x", i);
    const struct {
        const char* name;
        FakeScoreService::Reply reply;
        const char* logged;
    } cases[] = {
        {"a server error", {500, FakeScoreService::ListsBody({}, {}, {}, {}), 0}, "status 500"},
        {"broken JSON", {200, R"({"allTime":[{"name":"P","score":1})", 0}, "not a JSON object"},
        {"a list missing", {200, R"({"allTime":[],"monthly":[],"weekly":[]})", 0}, "no list \"daily\""},
        {"a score as text",
         {200, R"({"allTime":[{"name":"P","score":"1"}],"monthly":[],"weekly":[],"daily":[]})", 0},
         "integer score"},
        {"a score with a fraction",
         {200, R"({"allTime":[{"name":"P","score":1.5}],"monthly":[],"weekly":[],"daily":[]})", 0},
         "integer score"},
        {"a name too long", {200, FakeScoreService::ListsBody({{longName, 1}}, {}, {}, {}), 0}, "longer than 64"},
        {"more entries than asked for", {200, FakeScoreService::ListsBody(tooMany, {}, {}, {}), 0}, "longer than 120"},
        {"nested without end", {200, std::string(100000, '[') + std::string(100000, ']'), 0}, "nested too deeply"},
        {"many megabytes", {200, std::string(8 << 20, ' '), 0}, "larger than"},
        {"no UTF-8",
         {200, "{\"allTime\":[{\"name\":\"\xFF\",\"score\":1}],\"monthly\":[],\"weekly\":[],\"daily\":[]}", 0},
         "not a JSON object"},
    };
    for (const auto& c : cases) {
        service.SetLists(c.reply);
        OnlineScoreClient client = Client();
        OnlineTables tables;
        tables.daily = {{"kept", 1}};
        EXPECT_FALSE(DownloadScores(client, Context(), tables)) << c.name;
        ASSERT_EQ(tables.daily.size(), 1u) << c.name;
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.name << "\n" << Log();
    }
    EXPECT_EQ(Log().find(kKey), std::string::npos) << "the key never reaches the log";
}

TEST_F(ScoreClient, AListSlowerThanTheTimeOutOrARefusedConnectionFails)
{
    service.SetLists({200, FakeScoreService::ListsBody({}, {}, {}, {}), kSlowMs});
    const HttpLimits quick{200, 500, 1 << 20};
    OnlineScoreClient slow = Client(quick);
    OnlineTables tables;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DownloadScores(slow, Context(), tables));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSlowMs));

    OnlineScoreClient refused(RefusingAddress(), log);
    EXPECT_FALSE(DownloadScores(refused, Context(), tables));
}

TEST_F(ScoreClient, CancellingEndsARunningCallAndFailsTheNextAtOnce)
{
    service.SetLists({200, FakeScoreService::ListsBody({}, {}, {}, {}), kSlowMs});
    OnlineScoreClient client = Client(HttpLimits{2000, 4 * kSlowMs, 1 << 20});
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        client.CancelAll();
    });
    ScoreLists lists;
    EXPECT_EQ(client.Fetch(Context(), 120, lists), ScoreResult::Failed);
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kSlowMs));
    const int asked = service.CountOf("/status");
    EXPECT_EQ(client.Probe(Context()), ScoreResult::Failed);
    EXPECT_EQ(service.CountOf("/status"), asked) << "nothing more is sent";
}

TEST(ScoreServiceAddress, HttpsAnywhereAndPlainHttpOnlyToThisMachine)
{
    const struct {
        const char* address;
        bool permitted;
    } cases[] = {
        {"https://scores.example.net/v1", true},
        {"https://scores.example.net:8443", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.3.4.5", true},
        {"http://localhost:1234/api", true},
        {"http://[::1]:1234", true},
        {"http://scores.example.net", false},
        {"http://10.0.0.1", false},
        {"http://127.0.0.1.example.net", false},
        {"ftp://127.0.0.1", false},
        {"https://user:secret@scores.example.net", false},
        {"https://scores.example.net/?key=1", false},
        {"scores", false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(IsPermittedServiceAddress(c.address, why), c.permitted) << c.address;
        EXPECT_EQ(why.empty(), c.permitted) << c.address;
    }
}

TEST(ScoreServiceAddress, TheEnvironmentReplacesTheBuildsAddress)
{
    ::setenv(kScoreServiceAddressVariable, "http://127.0.0.1:9", 1);
    EXPECT_EQ(GetScoreServiceSettings().address, "http://127.0.0.1:9");
    ::setenv(kScoreServiceAddressVariable, "", 1);
    EXPECT_EQ(GetScoreServiceSettings().address, "") << "an empty value turns the service off";
    ::unsetenv(kScoreServiceAddressVariable);
}
