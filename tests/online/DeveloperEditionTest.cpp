#include "FakeScoreService.h"

#include "battlefield/BoardRun.h"

#include "screens/online/ScoreServiceSettings.h"

#include <chrono>
#include <thread>

// The developer's edition, even when told of a score service, never reaches one.
class DeveloperRun : public BoardRun {
protected:
    void SetUp() override
    {
        if (QUINDARAVETH_PUBLISHER_EDITION)
            GTEST_SKIP() << "the developer's edition only";
        ::setenv(Sexy::kScoreServiceAddressVariable, service.Address().c_str(), 1);
        started = true;
        BoardRun::SetUp();
    }
    void TearDown() override
    {
        if (started)
            BoardRun::TearDown();
        ::unsetenv(Sexy::kScoreServiceAddressVariable);
    }

    FakeScoreService service;
    bool started = false;
};

TEST_F(DeveloperRun, NoCallReachesTheService)
{
    EXPECT_EQ(app->onlineScores, nullptr);
    driver->Step(50, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_FALSE(app->scoreServiceAvailable);
}
