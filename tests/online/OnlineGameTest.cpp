#include "FakeScoreService.h"

#include "screens/MenuRun.h"

#include "framework/ListWidget.h"
#include "screens/dialogs/HighscoreDialog.h"
#include "screens/online/OnlineScores.h"
#include "screens/online/ScoreServiceSettings.h"

#include <chrono>
#include <thread>

using namespace Sexy;

namespace {

constexpr int kHighScoresX = 680;
constexpr int kHighScoresY = 210;
constexpr int kWaitMs = 10000;

// Lowest score first, as the service delivers a list.
FakeScoreService::Entries Numbered(const char* prefix, int count)
{
    FakeScoreService::Entries entries;
    for (int i = 1; i <= count; ++i)
        entries.emplace_back(prefix + std::to_string(i), 1000 + 10 * i);
    return entries;
}

} // namespace

// The publisher's edition started against the tests' own score service on the loopback address.
class OnlineRun : public MenuRun {
protected:
    // Before the game starts and probes the service.
    virtual void PrepareService() {}
    virtual std::string ServiceAddress() const { return service.Address(); }

    void SetUp() override
    {
        if (!QUINDARAVETH_PUBLISHER_EDITION)
            GTEST_SKIP() << "only the publisher's edition has online score lists";
        PrepareService();
        ::setenv(kScoreServiceAddressVariable, ServiceAddress().c_str(), 1);
        started = true;
        MenuRun::SetUp();
    }
    void TearDown() override
    {
        if (started)
            MenuRun::TearDown();
        ::unsetenv(kScoreServiceAddressVariable);
    }

    // Drawn updates until `done` holds, the service's threads given real time; false when it did
    // not hold within kWaitMs.
    bool StepUntilAnswered(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Steps(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool WaitForProbe()
    {
        return StepUntilAnswered([&] { return app->scoreServiceAvailable.load(); });
    }

    HighscoreDialog* Table() const { return dynamic_cast<HighscoreDialog*>(app->FindDialog(DIALOG_HIGHSCORES)); }

    HighscoreDialog* OpenTableFromMenu()
    {
        Click(kHighScoresX, kHighScoresY);
        return Table();
    }

    // The downloaded tables reach the dialog at its next 100-update tick.
    bool WaitForLists(HighscoreDialog* table)
    {
        return StepUntilAnswered([&] { return !app->scoreDownloadRunning; }) &&
               StepUntil([&] { return !table->allTimeScores.empty() || !table->dailyScores.empty(); },
                         HighscoreDialog::kBlinkUpdates + 1);
    }

    void ClickTab(HighscoreDialog* table, int tabX) { Click(table->x + tabX + 20, table->y + 12); }
    void ClickNextPage(HighscoreDialog* table) { Click(table->x + 311 + 30, table->y + 389 + 14); }
    void ClickPreviousPage(HighscoreDialog* table) { Click(table->x + 14 + 30, table->y + 389 + 14); }
    void ClickYes(Dialog* dialog)
    {
        Click(dialog->x + dialog->yesButton->x + 20, dialog->y + dialog->yesButton->y + 10);
    }

    FakeScoreService service;
    bool started = false;
};

TEST_F(OnlineRun, TheHighScoresShowTheServicesFourListsOnTheirTabsTwelveRowsAPage)
{
    service.SetLists({200,
                      FakeScoreService::ListsBody(Numbered("A", 25), {{"Big", (int64_t{1} << 32) + 100}},
                                                  {{"P", 3}, {"Q", 2}, {"R", 1}}, {}),
                      0});
    app->highScores = {{"Ada", 900}};
    EnterFirstName("Mira");
    ASSERT_TRUE(WaitForProbe()) << Log();
    Steps(2);
    HighscoreDialog* table = OpenTableFromMenu();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->online, 1);
    EXPECT_EQ(table->tab, HighscoreDialog::TAB_LOCAL);
    EXPECT_EQ(table->nameList->GetRowText(0), "Ada");
    ASSERT_TRUE(WaitForLists(table)) << Log();
    EXPECT_EQ(service.CountOf("/lists"), 1);

    ClickTab(table, 366);
    ASSERT_EQ(table->tab, HighscoreDialog::TAB_ALL_TIME);
    EXPECT_EQ(table->pageCount, 3);
    ASSERT_EQ(table->rankList->GetRowCount(), 12);
    EXPECT_EQ(table->rankList->GetRowText(0), "1");
    EXPECT_EQ(table->nameList->GetRowText(0), "A25") << "the last delivered is rank 1";
    EXPECT_EQ(table->scoreList->GetRowText(0), "1250");
    SaveFrame("online_highscores_all_time");

    ClickNextPage(table);
    EXPECT_EQ(table->page, 2);
    EXPECT_EQ(table->rankList->GetRowText(0), "13");
    ClickNextPage(table);
    ASSERT_EQ(table->page, 3);
    ASSERT_EQ(table->rankList->GetRowCount(), 1);
    EXPECT_EQ(table->rankList->GetRowText(0), "25");
    EXPECT_EQ(table->nameList->GetRowText(0), "A1");
    SaveFrame("online_highscores_all_time_last_page");
    ClickNextPage(table);
    EXPECT_EQ(table->page, 3) << "no page after the last";
    ClickPreviousPage(table);
    EXPECT_EQ(table->page, 2);

    ClickTab(table, 257);
    ASSERT_EQ(table->tab, HighscoreDialog::TAB_MONTHLY);
    EXPECT_EQ(table->page, 1);
    EXPECT_EQ(table->scoreList->GetRowText(0), "100") << "2^32 + 100 shows its low 32 bits";
    ClickTab(table, 167);
    ASSERT_EQ(table->tab, HighscoreDialog::TAB_WEEKLY);
    EXPECT_EQ(table->nameList->GetRowText(0), "R");
    EXPECT_EQ(table->nameList->GetRowText(2), "P");
    ClickTab(table, 84);
    ASSERT_EQ(table->tab, HighscoreDialog::TAB_DAILY);
    EXPECT_EQ(table->pageCount, 0);
    EXPECT_EQ(table->rankList->GetRowCount(), 0);
    SaveFrame("online_highscores_daily_empty");
    ClickTab(table, 0);
    ASSERT_EQ(table->tab, HighscoreDialog::TAB_LOCAL);
    EXPECT_EQ(table->rankList->GetRowCount(), HighscoreDialog::kLocalRows);
    EXPECT_EQ(table->nameList->GetRowText(0), "Ada");

    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(Table(), nullptr);
}

TEST_F(OnlineRun, ALostLevelsScoreIsPostedAndThenShownInTheAllTimeList)
{
    EnterFirstName("Mira");
    ASSERT_TRUE(WaitForProbe()) << Log();
    PlayIntoFirstLevel();
    board->score = 4321;
    ASSERT_TRUE(RunUntil([&] { return app->FindDialog(DIALOG_POST_SCORE) != nullptr; }, 400000))
        << "the village falls without towers, and a score is offered for posting";
    Steps(2);
    ClickYes(app->FindDialog(DIALOG_POST_SCORE));
    ASSERT_TRUE(StepUntilAnswered([&] { return app->FindDialog(DIALOG_MESSAGE) != nullptr; })) << Log();
    EXPECT_EQ(app->FindDialog(DIALOG_MESSAGE)->lines, app->textTable["STR_POSTED_DLG"]);

    ASSERT_EQ(service.CountOf("/scores"), 1);
    const nlohmann::json posted = nlohmann::json::parse(service.Requests().back().body);
    EXPECT_EQ(posted["player"], "Mira");
    EXPECT_EQ(posted["score"], 4321);
    EXPECT_EQ(posted["game"], 2040);
    EXPECT_EQ(posted["product"], "Zelvoranthic");
    EXPECT_EQ(posted["company"], "Trevallomirex");
    EXPECT_EQ(posted["key"], GetScoreServiceSettings().accessKey);
    // The service now ranks the posted score first.
    service.SetLists({200, FakeScoreService::ListsBody({{"Ada", 900}, {"Mira", 4321}}, {}, {}, {}), 0});

    ClickYes(app->FindDialog(DIALOG_MESSAGE));
    HighscoreDialog* table = Table();
    ASSERT_NE(table, nullptr) << "the message's OK shows the table";
    EXPECT_EQ(table->mode, 1);
    ASSERT_GE(table->playerRow, 0) << "the local table has the score too";
    EXPECT_EQ(table->nameList->GetRowText(table->playerRow), "Mira");
    ASSERT_TRUE(WaitForLists(table)) << Log();
    ClickTab(table, 366);
    EXPECT_EQ(table->nameList->GetRowText(0), "Mira");
    EXPECT_EQ(table->scoreList->GetRowText(0), "4321");
    EXPECT_EQ(table->nameList->GetRowText(1), "Ada");
    SaveFrame("online_highscores_after_posting");

    Key(KEYCODE_ESCAPE);
    EXPECT_NE(app->FindDialog(DIALOG_GAME_OVER), nullptr) << "after a lost game the game-over dialog follows";
}

TEST_F(OnlineRun, APostThatFailsOrTakesLongNeitherFreezesTheGameNorLosesTheLocalScore)
{
    const struct {
        const char* name;
        FakeScoreService::Reply reply;
        const char* message;
    } cases[] = {
        {"refused by the service", {500, "", 0}, "STR_POSTED_CANT_DLG"},
        {"accepted once the test lets it", {200, FakeScoreService::kAccepted, 0, true}, "STR_POSTED_DLG"},
    };
    EnterFirstName("Mira");
    ASSERT_TRUE(WaitForProbe()) << Log();
    StartLevel(1);
    int score = 100;
    for (const auto& c : cases) {
        service.SetSubmit(c.reply);
        board->score = ++score;
        app->ShowPostScoreDialog(1);
        Steps(1);
        ClickYes(app->FindDialog(DIALOG_POST_SCORE));
        const int updatesBefore = board->updateCount;
        Steps(20);
        EXPECT_GT(board->updateCount, updatesBefore) << c.name << ": the game runs on while the post does";
        if (c.reply.held) {
            EXPECT_EQ(app->FindDialog(DIALOG_MESSAGE), nullptr) << "the post still runs";
            service.Release();
        }
        ASSERT_TRUE(StepUntilAnswered([&] { return app->FindDialog(DIALOG_MESSAGE) != nullptr; })) << c.name;
        EXPECT_EQ(app->FindDialog(DIALOG_MESSAGE)->lines, app->textTable[c.message]) << c.name;
        ClickYes(app->FindDialog(DIALOG_MESSAGE));
        ASSERT_NE(Table(), nullptr) << c.name;
        EXPECT_EQ(Table()->nameList->GetRowText(Table()->playerRow), "Mira") << c.name;
        EXPECT_EQ(Table()->scoreList->GetRowText(Table()->playerRow), std::to_string(score)) << c.name;
        app->RemoveDialogById(DIALOG_HIGHSCORES);
        Steps(2);
    }
}

TEST_F(OnlineRun, SwitchingTabsAndClosingWhileTheListsDownloadNeitherWaitsNorStartsASecondDownload)
{
    service.SetLists({200, FakeScoreService::ListsBody({{"P", 3}}, {}, {}, {{"D", 1}}), 0, true});
    EnterFirstName("Mira");
    ASSERT_TRUE(WaitForProbe()) << Log();
    Steps(2);
    HighscoreDialog* table = OpenTableFromMenu();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(app->scoreDownloadRunning);
    // Quickly, and over one of the dialog's 100-update ticks: the game's time-outs run in real time.
    for (const int tabX : {366, 84, 0, 366})
        ClickTab(table, tabX);
    Steps(HighscoreDialog::kBlinkUpdates);
    EXPECT_EQ(table->tab, HighscoreDialog::TAB_ALL_TIME);
    EXPECT_EQ(table->rankList->GetRowCount(), 0) << "nothing is shown before the download ends";
    const auto closing = std::chrono::steady_clock::now();
    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(Table(), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(3))
        << "closing does not wait for the download";
    EXPECT_TRUE(app->scoreDownloadRunning);

    table = OpenTableFromMenu();
    ASSERT_NE(table, nullptr);
    service.Release();
    ASSERT_TRUE(WaitForLists(table)) << Log();
    EXPECT_EQ(service.CountOf("/lists"), 1) << "the running download serves the new dialog";
    ClickTab(table, 84);
    EXPECT_EQ(table->nameList->GetRowText(0), "D");
}

TEST_F(OnlineRun, ADamagedListAnswerIsLoggedAndTheOnlineTabsStayEmpty)
{
    service.SetLists({200, R"({"allTime":[{"name":"P"}]})", 0});
    EnterFirstName("Mira");
    ASSERT_TRUE(WaitForProbe()) << Log();
    Steps(2);
    HighscoreDialog* table = OpenTableFromMenu();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(StepUntilAnswered([&] { return !app->scoreDownloadRunning; }));
    Steps(HighscoreDialog::kBlinkUpdates + 1);
    ClickTab(table, 366);
    EXPECT_EQ(table->rankList->GetRowCount(), 0);
    EXPECT_NE(Log().find("[ERROR] Score service: downloading the lists failed"), std::string::npos) << Log();
    Key(KEYCODE_ESCAPE);
    EXPECT_EQ(Table(), nullptr);
}

TEST_F(OnlineRun, QuittingEndsARunningDownloadSoon)
{
    service.SetLists({200, FakeScoreService::ListsBody({}, {}, {}, {}), 0, true});
    EnterFirstName("Mira");
    ASSERT_TRUE(WaitForProbe()) << Log();
    Steps(2);
    ASSERT_NE(OpenTableFromMenu(), nullptr);
    ASSERT_TRUE(app->scoreDownloadRunning);
    app->RequestQuit();
    EXPECT_FALSE(app->scoreDownloadRunning) << "the quit's bounded wait outlasts no cancelled call";
    EXPECT_TRUE(app->shuttingDown);
}

class RefusingServiceRun : public OnlineRun {
protected:
    void PrepareService() override { service.SetStatus({503, "", 0}); }
};

TEST_F(RefusingServiceRun, AServiceThatRefusesTheProbeLeavesTheLocalLayout)
{
    EnterFirstName("Mira");
    ASSERT_TRUE(StepUntilAnswered([&] { return service.CountOf("/status") == 1; }));
    ASSERT_TRUE(StepUntilAnswered([&] { return Log().find("probe failed: status 503") != std::string::npos; }))
        << Log();
    EXPECT_FALSE(app->scoreServiceAvailable);
    Steps(2);
    HighscoreDialog* table = OpenTableFromMenu();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->online, 0);
    EXPECT_EQ(table->tab, HighscoreDialog::TAB_NONE);
    EXPECT_EQ(service.CountOf("/lists"), 0);
}

class SlowProbeRun : public OnlineRun {
protected:
    void PrepareService() override { service.SetStatus({200, FakeScoreService::kAvailable, 0, true}); }
};

TEST_F(SlowProbeRun, TheGameStartsWhileTheProbeWaitsAndGoesOnlineOnceItIsAnswered)
{
    EnterFirstName("Mira");
    Steps(2);
    EXPECT_EQ(service.CountOf("/status"), 1);
    EXPECT_FALSE(app->scoreServiceAvailable) << "the title screen and the menu came before the answer";
    HighscoreDialog* table = OpenTableFromMenu();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->online, 0);
    Key(KEYCODE_ESCAPE);
    service.Release();
    ASSERT_TRUE(WaitForProbe()) << Log();
    table = OpenTableFromMenu();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->online, 1);
}

class NoServiceRun : public OnlineRun {
protected:
    std::string ServiceAddress() const override { return ""; }
};

TEST_F(NoServiceRun, WithoutAnAddressNothingIsSentAndTheTableIsLocal)
{
    EnterFirstName("Mira");
    Steps(2);
    HighscoreDialog* table = OpenTableFromMenu();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->online, 0);
    EXPECT_FALSE(app->scoreServiceAvailable);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_NE(Log().find("No score service is set"), std::string::npos) << Log();
}
