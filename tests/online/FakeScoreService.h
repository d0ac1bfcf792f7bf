#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The publisher's score service played on 127.0.0.1 at a free port: each path answers as set,
// and every request is kept for the test to read.
class FakeScoreService {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;   // before answering; cut short when the server stops
        bool held = false; // no answer until Release (or the stop)
    };
    struct Received {
        std::string path;
        std::string body;
    };
    using Entries = std::vector<std::pair<std::string, int64_t>>;

    FakeScoreService()
    {
        Handle("/status", status, false);
        Handle("/scores", submit, true);
        Handle("/lists", lists, true);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the loop runs would be missed, and the join would wait for ever.
        for (int waited = 0; port > 0 && !server.is_running() && waited < 5000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeScoreService()
    {
        stopping = true;
        server.stop();
        if (thread.joinable())
            thread.join();
    }
    FakeScoreService(const FakeScoreService&) = delete;
    FakeScoreService& operator=(const FakeScoreService&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

    void SetStatus(Reply reply) { Set(status, std::move(reply)); }
    void SetSubmit(Reply reply) { Set(submit, std::move(reply)); }
    void SetLists(Reply reply) { Set(lists, std::move(reply)); }

    // Lets the held answers go.
    void Release() { released = true; }

    std::vector<Received> Requests() const
    {
        const std::lock_guard lock(mutex);
        return received;
    }
    int CountOf(const std::string& path) const
    {
        int count = 0;
        for (const Received& r : Requests())
            count += r.path == path ? 1 : 0;
        return count;
    }

    static std::string ListsBody(const Entries& allTime, const Entries& monthly, const Entries& weekly,
                                 const Entries& daily)
    {
        const auto list = [](const Entries& entries) {
            nlohmann::json items = nlohmann::json::array();
            for (const auto& [name, score] : entries)
                items.push_back({{"name", name}, {"score", score}});
            return items;
        };
        return nlohmann::json{
            {"allTime", list(allTime)}, {"monthly", list(monthly)}, {"weekly", list(weekly)}, {"daily", list(daily)}}
            .dump();
    }

    static constexpr const char* kAvailable = R"({"available":true})";
    static constexpr const char* kAccepted = R"({"accepted":true})";

private:
    void Set(Reply& slot, Reply reply)
    {
        const std::lock_guard lock(mutex);
        slot = std::move(reply);
    }

    void Handle(const std::string& path, Reply& slot, bool post)
    {
        const auto handler = [this, path, &slot](const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            {
                const std::lock_guard lock(mutex);
                received.push_back({path, request.body});
                reply = slot;
            }
            for (int waited = 0; (waited < reply.delayMs || (reply.held && !released)) && !stopping; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.status = reply.status;
            response.set_content(reply.body, "application/json");
        };
        if (post)
            server.Post(path, handler);
        else
            server.Get(path, handler);
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<bool> released{false};
    mutable std::mutex mutex;
    std::vector<Received> received;
    Reply status{200, kAvailable};
    Reply submit{200, kAccepted};
    Reply lists{200, ListsBody({}, {}, {}, {})};
};
