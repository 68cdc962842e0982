#pragma once
// Lets the system refuse the worker threads whose starts are numbered in refused (1 is the first),
// as under a low thread or memory limit; every other start gets a real thread. Restores the
// ordinary threads when it goes.

#include <functional>
#include <set>
#include <system_error>
#include <thread>

#include "compress/Thread.h"

namespace velquo::test {

class RefusingThreads {
public:
    explicit RefusingThreads(std::set<int> refused) : refused_(std::move(refused)) {
        MyThread::SetThreadStarter([this](std::function<void()> body) {
            if (refused_.count(++starts_)) throw std::system_error(RefusalCode());
            std::thread(std::move(body)).detach();
        });
    }
    ~RefusingThreads() { MyThread::SetThreadStarter({}); }
    RefusingThreads(const RefusingThreads&) = delete;
    RefusingThreads& operator=(const RefusingThreads&) = delete;

    // What std::thread throws when the system has no thread to give.
    static std::error_code RefusalCode() {
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    }

private:
    std::set<int> refused_;
    int starts_ = 0;
};

}  // namespace velquo::test
