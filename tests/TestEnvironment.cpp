// Every test program runs headless and keeps the user files it writes in a folder of its own,
// never in the tester's real home, also when the program is started by hand.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestEnvironment {
public:
    TestEnvironment()
    {
        ::setenv("SEXY_HEADLESS", "1", 0);
        // Only the tests' own loopback server ever plays the score service.
        ::unsetenv("QUINDARAVETH_SCORE_SERVICE");
        std::string pattern = (std::filesystem::temp_directory_path() / "quindaraveth-tests-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        ::setenv("SEXY_USERDATA_DIR", (folder + "/user").c_str(), 0);
        ::setenv("SEXY_CONFIG_DIR", (folder + "/config").c_str(), 0);
    }
    ~TestEnvironment()
    {
        std::error_code error;
        if (!folder.empty())
            std::filesystem::remove_all(folder, error);
    }
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

private:
    std::string folder;
};

const TestEnvironment environment;

} // namespace
